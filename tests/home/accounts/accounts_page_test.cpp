// The accounts page as the client draws it: the tabs and their addresses, totals and cards, an
// account's history view, the account sheet's panels, and the forms they post.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/web/app_client.h"
#include "tests/web/web_fixture.h"

namespace quorrel::web::testing {
namespace {

// Drives the accounts page through the web client, by GET for pages and sheets, JSON posts for
// setup and form posts for the panels, then searches the returned HTML and headers for exact
// fragments. Tests create accounts first and use the returned ids in later addresses and forms. In
// the form posts, `intent=refresh` redraws a panel for the values typed and `intent=save` carries
// it out. Saves are then checked against a fresh copy of the stored household. Expected dates rest
// on a clock standing in December 2026.
bool has(std::string_view html, std::string_view text) {
  return html.find(text) != std::string::npos;
}

// The base class is constructed first, so the constructor can already send a request; each test
// then starts with setup complete.
class AccountsPageTest : public WebClientTest {
protected:
  AccountsPageTest() { mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})"); }

  // Creates an account and cuts its id out of the reply as text. It takes the first "id" string in
  // the body, written without spaces, so the new account's id has to come before other ids there.
  std::string accountId(std::string_view json) {
    const Response created = post("/api/accounts", json);
    EXPECT_EQ(created.status, 200) << created.body;
    const std::string marker = R"("id":")";
    const std::size_t at = created.body.find(marker) + marker.size();
    return created.body.substr(at, created.body.find('"', at) - at);
  }

  // The stored household as the pages read it.
  json::Document household() {
    // Without the refresh the copy could lack what a request has just stored.
    client().refreshHousehold();
    json::Document copy;
    // The copy is built in the returned document's own allocator, so a test can keep it while the
    // client goes on to load another household.
    copy.CopyFrom(*client().services().household.data().document(), copy.GetAllocator());
    return copy;
  }

  // The result points into the document passed in, so the caller must keep that document in a
  // variable while using it. An unknown id gives null, which callers must check before reading
  // members.
  const json::Value* storedAccount(const json::Document& document, std::string_view id) {
    for (const json::Value& account : document["accounts"].GetArray())
      if (json::stringMember(account, "id") == id) return &account;
    return nullptr;
  }
};

TEST_F(AccountsPageTest, TabsAndTheirAddresses) {
  const Response page = get("/accounts");
  ASSERT_EQ(page.status, 200);
  EXPECT_TRUE(has(page.body, "<title>Accounts · Quorrel</title>"));
  EXPECT_TRUE(has(page.body, R"(<dd class="summary-amount" id="summary-liquid">$0.00</dd>)"));
  EXPECT_TRUE(
      has(page.body, "Add an account and a breakdown of where your money sits will show here."));
  EXPECT_TRUE(has(page.body, R"(href="/accounts" aria-current="page">All Accounts</a>)"));

  // All Accounts has one address: naming its tab in the query redirects permanently to the plain
  // path.
  const Response overview = get("/accounts?tab=overview");
  EXPECT_EQ(overview.status, 308);
  EXPECT_EQ(overview.header("Location"), "/accounts");

  const Response portfolio = get("/accounts?tab=portfolio");
  EXPECT_TRUE(has(portfolio.body, "Portfolio is coming soon"));
  EXPECT_TRUE(
      has(portfolio.body, R"(href="/accounts?tab=portfolio" aria-current="page">Portfolio</a>)"));
  // The totals belong to All Accounts alone, so their id tells the two tabs apart here and in the
  // next check.
  EXPECT_FALSE(has(portfolio.body, "summary-liquid"));

  // Any other tab shows All Accounts.
  EXPECT_TRUE(has(get("/accounts?tab=else").body, "summary-liquid"));
}

TEST_F(AccountsPageTest, CardsGroupsTotalsAndMasking) {
  accountId(
      R"({"op":"create","kind":"bank","name":"Checking","openingBalance":1500,"currency":"USD","institutionName":"Chase"})");
  // The institution has other capitals and spaces around it, but must still join the bank's group.
  // The 250 is debt, although it is posted as a positive number.
  accountId(
      R"({"op":"create","kind":"card","name":"Sapphire","openingBalance":250,"currency":"USD","institutionName":" CHASE ","creditLimit":1000})");
  // The angle brackets in the name show whether the page escapes it, both in text and inside an
  // attribute.
  const std::string closed = accountId(
      R"({"op":"create","kind":"savings","name":"Old <Savings>","openingBalance":0,"currency":"USD"})");
  mutate("/api/accounts", R"({"op":"archive","id":")" + closed + R"("})");

  const std::string html = get("/accounts").body;
  EXPECT_TRUE(has(html, R"(id="summary-liquid">$1,500.00</dd>)"));
  EXPECT_TRUE(has(html, R"(id="summary-liabilities">$250.00</dd>)"));
  // The subtotal nets the debt against the bank: 1,500 - 250 = 1,250. The heading keeps the
  // spelling Chase, without the second account's capitals and spaces.
  EXPECT_TRUE(has(
      html,
      R"(<h3 class="group-title" dir="auto">Chase</h3><p class="group-subtotal">$1,250.00</p>)"));
  // Use is what is owed over the credit limit: 250 / 1000 = 25%.
  EXPECT_TRUE(has(html, ">25% used<"));
  EXPECT_TRUE(has(html, R"(<span class="account-balance negative">($250.00)</span>)"));
  EXPECT_TRUE(has(html, R"(aria-label="View Sapphire history")"));
  // The archived account, escaped, with its restore and delete.
  EXPECT_TRUE(has(html, R"(<span>Archived accounts</span><span class="archived-count">1</span>)"));
  EXPECT_TRUE(has(html, "Old &lt;Savings&gt;"));
  // This is the day of the archive request above, so it follows the clock the tests run under.
  EXPECT_TRUE(has(html, "Archived · Dec 15, 2026"));
  EXPECT_TRUE(has(html, R"(aria-label="Restore Old &lt;Savings&gt;")"));
  // The breakdown: the bank is the only slice above 0; cards are left out.
  EXPECT_TRUE(has(html, R"(data-label="Bank" data-amount="$1,500.00" data-percent="100%")"));
  EXPECT_EQ(occurrences(html, "data-slice-index="), 1u);

  // Masking is display state held by the client, so it is switched on directly and the same
  // address is drawn again.
  client().services().display.setMaskAmounts(true);
  const std::string masked = get("/accounts").body;
  EXPECT_TRUE(has(masked, R"(id="summary-liquid">••••</dd>)"));
  // The search covers the whole page because the amount also stood in the breakdown's data-amount
  // attribute, where it would stay readable if only the totals were masked.
  EXPECT_FALSE(has(masked, "$1,500.00"));
}

TEST_F(AccountsPageTest, TheHistoryViewOfACardAndOfAnAccountThatIsGone) {
  // The API takes the APR as a fraction, 0.2199, while the page and its fields show the percentage
  // 21.99.
  const std::string card = accountId(
      R"({"op":"create","kind":"card","name":"Sapphire","openingBalance":250,"currency":"USD","creditLimit":1000,"apr":0.2199,"statementDay":21})");
  const std::string html = get("/accounts?account=" + card).body;
  EXPECT_TRUE(has(html, R"(id="history-balance">($250.00)</p>)"));
  EXPECT_TRUE(has(html, "$1,000.00 limit · 25% used · 21.99% APR · statement closes day 21"));
  // Seven actions: three shown, the rest in the menu.
  EXPECT_EQ(occurrences(html, "history-action\" data-sheet"), 3u);
  EXPECT_TRUE(has(html, ">Payment reminder</button>"));
  // The query sits in an HTML attribute, so its ampersands appear as `&amp;` and the spaces of the
  // label as `%20`.
  EXPECT_TRUE(has(html, R"(data-sheet-query="sheet=1&amp;mode=new&amp;account=)" + card +
                            R"(&amp;lock=1&amp;label=Charges%20on%20this%20card">Log purchase)"));
  // Its statement import goes into this card without asking which account.
  EXPECT_TRUE(has(html, R"(data-sheet="import" data-sheet-query="sheet=1&amp;account=)" + card));
  EXPECT_TRUE(has(get("/import?sheet=1&account=" + card).body, "Import into Sapphire"));
  EXPECT_TRUE(has(html, R"(value="21.99")"));
  // The APR is known from the card but no payment has been entered, so the panel asks for input in
  // place of a projection.
  EXPECT_TRUE(
      has(html, "Enter the APR and a monthly payment to see how the $250.00 owed plays out."));
  EXPECT_TRUE(has(html, "No activity in this account yet."));

  // An active bill on the card: no reminder to offer.
  mutate("/api/bills",
         R"({"op":"create","name":"Card","amount":50,"currency":"USD","dueDay":3,"accountId":")" +
             card + R"("})");
  // The page is fetched again because the earlier HTML was drawn before the bill existed.
  EXPECT_FALSE(has(get("/accounts?account=" + card).body, ">Payment reminder</button>"));

  // The payoff panel's result alone, for the fields as typed.
  const Response payoff = get("/accounts?account=" + card + "&payoff=1&apr=0&payment=25");
  // A full page would start with a doctype; its absence shows that only a fragment came back, fit
  // to be put into the open page.
  EXPECT_EQ(payoff.body.find("<!doctype"), std::string::npos);
  // The typed APR of 0 wins over the stored 21.99%: 250 / 25 = 10 months without interest, counted
  // from December 2026 to October 2027.
  EXPECT_TRUE(has(payoff.body, "At this payment: debt-free Oct 2027 · 10 mo · $0.00 interest"));

  const Response gone = get("/accounts?account=nope");
  // An unknown account gets a 404 status together with a readable page, not an empty reply.
  EXPECT_EQ(gone.status, 404);
  EXPECT_TRUE(has(gone.body, "This account is no longer here"));
}

TEST_F(AccountsPageTest, TheAccountFormStepsAndEveryMessageAtItsField) {
  // The sheet address returns a fragment without the page around it, opening at the first of two
  // steps when no kind is given.
  const std::string first = get("/accounts?sheet=1").body;
  EXPECT_EQ(first.find("<!doctype"), std::string::npos);
  EXPECT_TRUE(has(first, "New account · 1 of 2"));
  EXPECT_TRUE(has(first, R"(<option value="EUR">EUR · Euro</option>)"));
  // Picking another currency says what it becomes.
  const Response euro =
      postForm("/accounts", "panel=form&step=kindCurrency&kind=bank&currency=EUR&intent=refresh");
  EXPECT_TRUE(has(euro.body, "EUR becomes your foreign currency."));

  // A kind in the address answers the first step, so the form opens at the second with wording
  // made for a loan.
  const Response preset = get("/accounts?sheet=1&kind=loan");
  EXPECT_TRUE(has(preset.body, "New account · 2 of 2"));
  EXPECT_TRUE(has(preset.body, "Amount currently owed"));
  EXPECT_TRUE(has(preset.body, "BMW Finance, mortgage…"));

  // The `+` decodes to a space, so a name of blanks must count as missing. An empty balance is
  // refused although 0 would do, and a term of 0 falls below the range of 1 to 1200. All three
  // errors must come back in one reply.
  const Response refused = postForm(
      "/accounts",
      "panel=form&step=details&kind=loan&currency=USD&name=+&balance=&termMonths=0&intent=save");
  EXPECT_TRUE(has(refused.body, R"(id="account-name-error" data-live>A name is required.</p>)"));
  EXPECT_TRUE(
      has(refused.body,
          R"(id="account-balance-error" data-live>Enter a starting balance (0 is fine).</p>)"));
  EXPECT_TRUE(has(
      refused.body,
      R"(id="account-termMonths-error" data-live>The term must be a whole number of months (1–1200).</p>)"));
  EXPECT_TRUE(has(refused.body, R"(role="alert">Please fill in the required fields.</p>)"));
  // With several fields at fault, the focus goes to the name, the first of them.
  EXPECT_TRUE(has(refused.body, R"(data-focus="account-name")"));
  // The message also travels in the HX-Trigger header, which htmx turns into events in the
  // browser.
  EXPECT_TRUE(has(*refused.header("HX-Trigger"), "Please fill in the required fields."));
  // The one account is the dollar cash account present from the start; neither the refresh nor the
  // refused save has added another.
  EXPECT_EQ(household()["accounts"].Size(), 1u);

  // `%2C` is a comma, so the balance typed is 9,400 with a thousands separator, which the form
  // must accept.
  const Response saved = postForm("/accounts", "panel=form&step=details&kind=loan&currency=USD&"
                                               "name=Car&balance=9%2C400&apr=6.4&intent=save");
  EXPECT_TRUE(has(*saved.header("HX-Trigger"), R"("message":"Account added.")"));
  // A successful save sends this event beside the message, so the page can react to the finished
  // form without reading the text.
  EXPECT_TRUE(has(*saved.header("HX-Trigger"), R"("quorrel:account-done":{})"));
  // The copy must outlive the reference to the loan taken from it on the next line.
  const json::Document after = household();
  const json::Value& loan = after["accounts"][1];
  // The amount owed is typed as a positive number and stored as a negative balance; the typed 6.4
  // percent is stored as the fraction 0.064.
  EXPECT_EQ(json::numberMember(loan, "openingBalance"), -9400);
  EXPECT_EQ(json::numberMember(loan, "apr"), 0.064);
}

TEST_F(AccountsPageTest, EditingKeepsAnArchivedAccountArchived) {
  const std::string id = accountId(
      R"({"op":"create","kind":"asset","name":"Boat","openingBalance":9000,"currency":"USD","growthRate":-0.05})");
  mutate("/api/accounts", R"({"op":"archive","id":")" + id + R"("})");
  const std::string form = get("/accounts?sheet=1&form=edit&id=" + id).body;
  EXPECT_TRUE(has(form, "Edit account"));
  // The stored rate of -0.05 must fill the field as -5, the same unit the save below posts back.
  // Otherwise an unchanged edit would alter the rate.
  EXPECT_TRUE(has(
      form, R"(name="growthRate" type="text" inputmode="decimal" autocomplete="off" value="-5")"));
  // The form posts nothing about the account being archived, so the save has to carry that state
  // over from the stored account.
  const Response saved = postForm(
      "/accounts", "panel=form&step=details&editing=" + id +
                       "&kind=asset&currency=USD&name=Sailboat&balance=8000"
                       "&growthRate=-5&projectionsShown=1&countInProjections=1&intent=save");
  EXPECT_TRUE(has(*saved.header("HX-Trigger"), "Account updated."));
  const json::Document after = household();
  const json::Value* boat = storedAccount(after, id);
  // Stops the test here if the account is missing, since the next lines dereference the pointer.
  ASSERT_TRUE(boat);
  EXPECT_EQ(json::stringMember(*boat, "name"), "Sailboat");
  EXPECT_FALSE(json::isTrue(*boat, "active"));
}

TEST_F(AccountsPageTest, TheArchiveDialogOffersOnlyTheLooseEndsThatExist) {
  // 0.004 is less than half a cent, so the dialog treats the account as empty and offers no choice
  // for its balance.
  const std::string tiny = accountId(
      R"({"op":"create","kind":"bank","name":"Tiny","openingBalance":0.004,"currency":"USD"})");
  const std::string tinyDialog = get("/accounts?sheet=1&dialog=archive&id=" + tiny).body;
  EXPECT_TRUE(has(tinyDialog,
                  "Nothing to tie up — this account has no balance, positions, or pinned bills."));
  EXPECT_FALSE(has(tinyDialog, "balanceChoice"));

  const std::string card = accountId(
      R"({"op":"create","kind":"card","name":"Card","openingBalance":120,"currency":"USD"})");
  const std::string bank = accountId(
      R"({"op":"create","kind":"bank","name":"Bank","openingBalance":500,"currency":"USD"})");
  const std::string dialog = get("/accounts?sheet=1&dialog=archive&id=" + card).body;
  // A card holds debt, so moving its balance is worded as paying it off from another account.
  EXPECT_TRUE(has(dialog, "<span>Pay it off from</span>"));
  EXPECT_TRUE(has(dialog, "<span>Write it off</span>"));
  // A target that is no longer listed gives way to the first one.
  const Response stale =
      postForm("/accounts", "panel=archive&id=" + card +
                                "&balanceChoice=move&balanceTarget=gone&intent=refresh");
  EXPECT_TRUE(has(stale.body, R"(<option value="sys-cash-USD" selected>)"));

  // Moving the card's -120 to the bank means a transfer that pays the debt, so the amount stored
  // is the positive 120.
  const Response archived =
      postForm("/accounts", "panel=archive&id=" + card +
                                "&balanceChoice=move&balanceTarget=" + bank + "&intent=save");
  EXPECT_TRUE(has(*archived.header("HX-Trigger"), "Account archived."));
  const json::Document after = household();
  // Asserted, not just expected, because the lines below index the first transfer.
  ASSERT_EQ(after["transfers"].Size(), 1u);
  EXPECT_EQ(json::stringMember(after["transfers"][0], "note"), "Paid off Card");
  EXPECT_EQ(json::numberMember(after["transfers"][0], "amount"), 120);
}

TEST_F(AccountsPageTest, DeleteCountsAndTheReconcileDialogs) {
  const std::string a = accountId(
      R"({"op":"create","kind":"bank","name":"A","openingBalance":100,"currency":"USD"})");
  const std::string b = accountId(
      R"({"op":"create","kind":"savings","name":"B","openingBalance":0,"currency":"USD"})");
  // The transfer of 20 and the payment of 5 leave A with 100 - 20 - 5 = 75, the figure the
  // reconcile check below relies on.
  mutate("/api/accounts", R"({"op":"addTransfer","fromAccountId":")" + a + R"(","toAccountId":")" +
                              b + R"(","amount":20,"date":"2026-12-01"})");
  mutate(
      "/api/transactions",
      R"({"op":"create","type":"payment","method":"card","date":"2026-12-02","amount":5,"category":"dining","accountId":")" +
          a + R"("})");
  const std::string remove = get("/accounts?sheet=1&dialog=delete&id=" + a).body;
  EXPECT_TRUE(has(remove, "Delete A?"));
  EXPECT_TRUE(has(remove, "1 transaction will be deleted"));
  // The other side of the transfer, B, is kept, so deleting A must not remove the transfer and
  // change B's balance. The apostrophes are matched in their escaped form.
  EXPECT_TRUE(has(remove,
                  "1 transfer with another account you&#39;re keeping stays — that account&#39;s "
                  "balance is preserved."));

  // 75 equals the tracked balance, so there is no difference to book.
  const Response matches =
      postForm("/accounts", "panel=reconcile&id=" + a + "&amount=75&intent=refresh");
  EXPECT_TRUE(has(matches.body,
                  "That already matches the tracked balance, so there&#39;s nothing to change."));
  const Response refused =
      postForm("/accounts", "panel=reconcile&id=" + a + "&amount=-3&intent=save");
  EXPECT_TRUE(has(refused.body, "Enter the balance your statement shows."));
  EXPECT_TRUE(has(refused.body, R"(<div class="field has-error">)"));
  // A dialog as it opens says nothing is wrong.
  EXPECT_FALSE(has(get("/accounts?sheet=1&dialog=cash&id=sys-cash-USD").body, "has-error"));

  // The cash account is tracked at 0, as the payment above was charged to A, so counting 0 leaves
  // nothing to book.
  const Response shortfall =
      postForm("/accounts", "panel=cash&id=sys-cash-USD&amount=0&intent=refresh");
  EXPECT_TRUE(has(shortfall.body, "That matches the ledger — nothing to reconcile."));
  // Refreshing only previews: 12.50 counted against 0 tracked would be booked as income. The save
  // that follows does the booking.
  const Response counted =
      postForm("/accounts", "panel=cash&id=sys-cash-USD&amount=12.50&intent=refresh");
  EXPECT_TRUE(
      has(counted.body,
          "Books $12.50 of untracked income — money on hand the ledger didn&#39;t know about."));
  const Response booked =
      postForm("/accounts", "panel=cash&id=sys-cash-USD&amount=12.50&intent=save");
  EXPECT_TRUE(has(*booked.header("HX-Trigger"), "Cash reconciled."));

  const Response deleted = postForm("/accounts", "panel=delete&id=" + a + "&intent=save");
  // The header names the deleted account's own history address, which has nothing left to show, so
  // a client standing there knows to go elsewhere.
  EXPECT_TRUE(has(*deleted.header("HX-Trigger"), R"("leave":"/accounts?account=)" + a + "\""));
  const json::Document after = household();
  // B and the dollar cash account remain.
  EXPECT_EQ(after["accounts"].Size(), 2u);
}

} // namespace
} // namespace quorrel::web::testing
