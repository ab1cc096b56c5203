// The page at /bills, the bill form and the occurrence editor as the client draws and answers
// them.
#include "client/core/json_access.h"
#include "tests/web/web_fixture.h"

namespace quorrel::web::testing {
namespace {

// Drives the bills page, the bill form and the occurrence editor through whole requests and looks
// for fragments of text in the HTML or headers that come back. A test usually creates its data
// through the JSON API, then reads pages with get or posts a form body whose panel and intent
// fields say what is being done. Later requests in a test build on what earlier ones stored, so
// their order matters. The expected dates and day counts hold for a today of 2026-12-15.
bool has(std::string_view html, std::string_view text) {
  return html.find(text) != std::string::npos;
}

class BillsPageTest : public WebClientTest {
protected:
  // GoogleTest builds a new fixture object for each test, so these settings are in place before
  // every test body runs.
  BillsPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }

  // Creates a bill and returns its id, cut from the text after the first "id":" in the answer up
  // to the next quote. The marker includes the opening quote of the key, so a key such as billId
  // does not match. The status check is non-fatal because a fatal one needs a function returning
  // void.
  std::string billId(std::string_view json) {
    const Response created = post("/api/bills", json);
    EXPECT_EQ(created.status, 200) << created.body;
    const std::string marker = R"("id":")";
    const std::size_t at = created.body.find(marker) + marker.size();
    return created.body.substr(at, created.body.find('"', at) - at);
  }

  // The body is sent as given, so callers must pass it already url-encoded. Repeated keys keep
  // their order, which the rows of amount changes depend on.
  Response form(std::string_view body) {
    Request request = requestFor("POST", "/bills");
    request.body = std::string(body);
    request.headers.emplace_back("HX-Request", "true");
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return client().handle(request);
  }
};

TEST_F(BillsPageTest, EmptyStates) {
  EXPECT_TRUE(has(get("/bills").body, "Nothing scheduled yet."));
  billId(
      R"({"op":"create","name":"Old","amount":5,"startDate":"2026-01-05","endDate":"2026-03-05"})");
  const std::string page = get("/bills").body;
  // A bill that ended in March gives a different message from having no bills at all, while a
  // month inside its run still lists it.
  EXPECT_TRUE(has(page, "Nothing scheduled from this month on."));
  EXPECT_TRUE(has(get("/bills?month=2026-02").body, "Old"));
}

TEST_F(BillsPageTest, BandBlocksAndLateLists) {
  const std::string rent = billId(
      R"({"op":"create","name":"Rent","amount":900,"startDate":"2026-01-05","category":"rent"})");
  billId(
      R"({"op":"create","name":"Gym","amount":10,"frequency":"weekly","startDate":"2026-12-01","category":"fitness"})");
  billId(
      R"({"op":"create","name":"Pay","direction":"in","amount":3000,"startDate":"2026-01-10","category":"salary"})");
  // The id returned for the rent is needed here, since a skip is stored per bill and occurrence
  // date.
  mutate("/api/bills", R"({"op":"setOccurrence","billId":")" + rent +
                           R"(","occurrenceDate":"2026-12-05","skipped":true})");
  const std::string page = get("/bills?month=2026-12").body;
  EXPECT_TRUE(has(page, R"(id="bills-coming-in">$3,000.00<)"));
  // The skipped rent adds nothing; five gym weeks do.
  EXPECT_TRUE(has(page, R"(id="bills-going-out">$50.00<)"));
  EXPECT_TRUE(has(page, "<span class=\"bill-block-total\">$50.00</span> this month"));
  EXPECT_TRUE(has(page, "1 line item · expense"));
  // Overdue lists the gym's weeks before today, not the skipped rent.
  EXPECT_TRUE(has(page, "14 days late"));
  EXPECT_TRUE(has(page, "7 days late"));
  // The rent was due on 5 December, 10 days before today, so this text would appear if a skipped
  // occurrence were still listed as late.
  EXPECT_FALSE(has(page, "10 days late"));
  // The pay due on 10 December is income, and its age is worded as days ago, not days late.
  EXPECT_TRUE(has(page, "5 days ago"));
  EXPECT_TRUE(has(page, "status-skipped"));
}

TEST_F(BillsPageTest, TheFormKeepsWhatWasTypedAndSaves) {
  const std::string fields =
      "panel=bill&sheet=1&shownIncome=0&shownChanges=0&direction=out&accountId=sys-cash-USD"
      "&schedule=monthly&startDate=2026-12-01&amount=60&category=utilities&options=1";
  // A refused save draws the form again with the typed amount still in it and points the focus at
  // the field that failed.
  Response refused = form(fields + "&name=&intent=save");
  EXPECT_TRUE(has(refused.body, "A name is required."));
  EXPECT_TRUE(has(refused.body, "Required Fields Need Input"));
  EXPECT_TRUE(has(refused.body, R"(value="60")"));
  EXPECT_TRUE(has(refused.body, R"(data-focus="bill-name")"));
  // Typing the name clears the message when the checks rerun.
  Response fixed = form(fields + "&failed=1&name=Internet&intent=refresh");
  // The message paragraph stays in the page with no text once the name is valid, so the check is
  // for the empty element and not for its absence.
  EXPECT_TRUE(has(fixed.body, R"(<p class="field-error" id="bill-name-error" data-live></p>)"))
      << fixed.body;
  EXPECT_TRUE(has(fixed.body, R"(value="Internet")"));

  Response saved = form(fields + "&name=Internet&intent=save");
  EXPECT_TRUE(has(*saved.header("HX-Trigger"), "Bill added."));
  // Besides the toast, a successful save sends an event in the same header.
  EXPECT_TRUE(has(*saved.header("HX-Trigger"), R"("quorrel:entry-done":{"next":""})"));
  EXPECT_TRUE(has(get("/bills").body, "Internet"));
}

TEST_F(BillsPageTest, AmountChangesStartWithOneRowAndTheLastRemovedMovesItsAmountBack) {
  // The plain amount of 900 is posted in each request below, even where change rows are shown. The
  // last step therefore proves that 975 comes from the removed row and not from this field.
  const std::string fields =
      "panel=bill&sheet=1&shownIncome=0&direction=out&accountId=sys-cash-USD&name=Rent"
      "&schedule=monthly&startDate=2026-01-01&amount=900&category=rent&options=1";
  // shownChanges=0 with changesOverTime=1 is a form whose switch was just turned on. The first row
  // is then filled from the bill itself: its start date and its amount of 900.
  Response on = form(fields + "&shownChanges=0&changesOverTime=1&intent=refresh");
  EXPECT_TRUE(has(on.body, "Set below — amount changes over time."));
  EXPECT_TRUE(has(on.body, R"(name="changeDate" type="date" value="2026-01-01")"));
  EXPECT_TRUE(has(on.body, "In effect today: $900.00"));
  Response added = form(fields + "&shownChanges=1&changesOverTime=1&changeDate=2026-01-01"
                                 "&changeAmount=900&intent=addChange");
  // An added row is dated today, not the bill's start.
  EXPECT_TRUE(has(added.body, R"(name="changeDate" type="date" value="2026-12-15")"));
  // The keys changeDate and changeAmount repeat once per row and pair up by position. The second
  // row has 950 but no date, so the save is refused.
  Response invalid = form(fields + "&shownChanges=1&changesOverTime=1&changeDate=2026-01-01"
                                   "&changeAmount=900&changeDate=&changeAmount=950&intent=save");
  EXPECT_TRUE(has(invalid.body, "Each amount change needs a date and a positive amount."));
  // The number after removeChange: is the row's index from 0. Removing the only row also turns the
  // changes off, and its 975 becomes the plain amount.
  Response off = form(fields + "&shownChanges=1&changesOverTime=1&changeDate=2026-06-01"
                               "&changeAmount=975&intent=removeChange:0");
  EXPECT_FALSE(has(off.body, "Set below"));
  EXPECT_TRUE(has(off.body, R"(autocomplete="off" value="975")"));
}

// A bill on the 31st without a start: the form shows a start on the 28th of this month, and a save
// that leaves it so keeps the bill on its due day with its earlier occurrences.
TEST_F(BillsPageTest, ADueDayBillSavedUnchangedKeepsItsDueDay) {
  const std::string id = billId(R"({"op":"create","name":"Card","amount":50,"dueDay":31})");
  const std::string panel = get("/bills?sheet=1&id=" + id).body;
  EXPECT_TRUE(has(panel, R"(name="startDate" type="date" value="2026-12-28")"));
  // dueDayStart carries the start date the form displayed. A startDate equal to it means the user
  // left the date alone, and a different one is taken as a real start.
  const std::string fields = "panel=bill&sheet=1&id=" + id +
                             "&shownIncome=0&shownChanges=0&direction=out&accountId=sys-cash-USD"
                             "&name=Card&schedule=monthly&amount=50&category=utilities&options=1"
                             "&dueDayStart=2026-12-28";
  Response kept = form(fields + "&startDate=2026-12-28&intent=save");
  ASSERT_TRUE(has(*kept.header("HX-Trigger"), "Bill updated."));
  std::string page = get("/bills?month=2026-11").body;
  // November has 30 days, so a due day of 31 falls on the 30th. Had the displayed 28 December been
  // stored as the start, November would show no occurrence.
  EXPECT_TRUE(has(page, "Monthly · Nov 30"));
  Response moved = form(fields + "&startDate=2026-12-20&intent=save");
  ASSERT_TRUE(has(*moved.header("HX-Trigger"), "Bill updated."));
  // With a start of 20 December now stored, November lies before the bill begins.
  EXPECT_FALSE(has(get("/bills?month=2026-11").body, "Monthly · Nov"));
}

TEST_F(BillsPageTest, TheOccurrenceEditorMarksPaidAndSkips) {
  const std::string rent = billId(
      R"({"op":"create","name":"Rent","amount":900,"startDate":"2026-01-05","category":"rent"})");
  // The editor opens for one bill and date. Nothing is recorded yet, so the amount offered is the
  // bill's own 900, and the date is before today and unpaid, hence overdue.
  const std::string panel =
      get("/bills?sheet=1&panel=occurrence&billId=" + rent + "&date=2026-12-05").body;
  EXPECT_TRUE(has(panel, "Occurrence on Dec 5"));
  EXPECT_TRUE(has(panel, "Overdue."));
  EXPECT_TRUE(has(panel, R"(value="900.00")"));

  const std::string occurrence = "panel=occurrence&sheet=1&billId=" + rent + "&date=2026-12-05";
  Response paid = form(occurrence + "&amount=950.5&paid=1&paidDate=2026-12-06&intent=save");
  EXPECT_TRUE(has(*paid.header("HX-Trigger"), "Occurrence updated."));
  std::string household = get("/bills?month=2026-12").body;
  EXPECT_TRUE(has(household, "status-paid"));
  // The lower bound is 0 and not a positive number, unlike the amounts in the change rows of the
  // bill form.
  Response refused = form(occurrence + "&amount=-3&intent=save");
  EXPECT_TRUE(has(refused.body, "Enter the actual amount as a number of 0 or more."));
  Response skipped =
      form("panel=occurrence&sheet=1&billId=" + rent + "&date=2027-01-05&skipped=1&intent=save");
  EXPECT_TRUE(has(*skipped.header("HX-Trigger"), "Occurrence skipped."));
  // Undo names the 5 December occurrence, the one marked paid above. The skip was put on January,
  // so it cannot affect what the December page shows.
  Response undone = form(occurrence + "&intent=undo");
  EXPECT_TRUE(has(*undone.header("HX-Trigger"), "Occurrence updated."));
  EXPECT_FALSE(has(get("/bills?month=2026-12").body, "status-paid"));
}

TEST_F(BillsPageTest, DetectedChargesAreAcceptedOrDismissed) {
  // Three payments a month apart are enough for a suggestion; no bill exists in this test until
  // one is accepted.
  for (const char* date : {"2026-09-03", "2026-10-03", "2026-11-03"})
    mutate("/api/transactions",
           std::string(R"({"op":"create","type":"payment","method":"card",)") +
               R"("amount":9.99,"payee":"Netflix","category":"subscriptions",)" + R"("date":")" +
               date + "\"}");
  const std::string page = get("/bills").body;
  EXPECT_TRUE(has(page, "Potential subscriptions"));
  EXPECT_TRUE(has(page, "3 charges · most recent 11/03/26 · Monthly"));
  EXPECT_TRUE(has(page, "~$9.99"));
  // The fingerprint joins the payee in lower case and the frequency with two colons, and
  // identifies the suggestion in both intents.
  Response dismissed = form("panel=page&fingerprint=netflix::monthly&intent=dismiss");
  EXPECT_TRUE(has(*dismissed.header("HX-Trigger"), "Suggestion dismissed."));
  EXPECT_FALSE(has(dismissed.body, "Potential subscriptions"));
  // Dismissing is remembered in this settings list, so emptying it brings the suggestion back for
  // the accept step.
  mutate("/api/settings", R"({"dismissedRecurring":[]})");
  Response accepted = form("panel=page&fingerprint=netflix::monthly&intent=accept");
  EXPECT_TRUE(has(*accepted.header("HX-Trigger"), "Bill added."));
  // Once accepted, the charge has an active bill of the same name, which keeps it out of the
  // suggestions.
  EXPECT_FALSE(has(accepted.body, "Potential subscriptions"));
  EXPECT_TRUE(has(accepted.body, "Netflix"));
}

} // namespace
} // namespace quorrel::web::testing
