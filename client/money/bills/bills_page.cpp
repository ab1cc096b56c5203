// Answering /bills: the page, the bill form and the occurrence editor, reading posted forms and
// running the operations.
#include "client/money/bills/bills_page.h"

#include "client/core/bills/frequency.h"
#include "client/core/bills/occurrence_counting.h"
#include "client/core/bills/payment_index.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/bill_form.h"
#include "client/money/bills/bill_panels.h"
#include "client/money/bills/bills_view.h"
#include "client/money/bills/figures/recurring_detection.h"
#include "client/money/entry/entry_household.h"
#include "client/web/app_client.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quorrel::bills {
namespace {

// Answers GET and POST on /bills by drawing either the whole page or one panel. A GET goes to the
// page, the bill form or the occurrence editor; a POST reads its fields into an input struct,
// checks them, builds a payload and passes it to run, the one place that calls the mutations.
// Panels travel back as a Reply, which panelAnswer turns into HTML plus an HX-Trigger header. One
// BillsPages object keeps the currency converter and the detected charges between requests, keyed
// by the household document they were built from. After an operation the handlers read the
// household again before they draw.
constexpr std::string_view kPageTemplate = "money/bills/bills_page.html";

// The first value of a parameter; empty when it is missing.
std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  // The result is a view into the parameters, so they must outlive it. A missing parameter and one
  // sent empty look the same to the callers. When a name is repeated the first value wins;
  // valuesOf collects them all.
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// Collects repeated fields in the order they were posted. postedBill depends on that order to pair
// the dates of amount changes with their amounts.
std::vector<std::string> valuesOf(const web::Parameters& parameters, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : parameters)
    if (key == name) values.push_back(value);
  return values;
}

bool isHtmx(const web::Request& request) {
  return request.header("HX-Request").has_value();
}

// `{"quorrel:toast":…}` and, when the form is done, `"quorrel:entry-done":{"next":""}`.
std::string triggerHeader(const std::optional<web::Toast>& toast, bool done) {
  std::string header = toast ? web::toastTrigger(*toast) : std::string("{}");
  if (!done) return header;
  // Drops the closing brace so another member can be added. Without a toast "{}" becomes "{",
  // whose length of 1 means no comma is needed; with a toast there is already a member, so a comma
  // goes first. The text appended below ends with the brace that closes the whole object again.
  header.pop_back();
  if (header.size() > 1) header += ",";
  return header + R"("quorrel:entry-done":{"next":""}})";
}

// Builds the body of a bills operation: "op", then "id" unless it is empty, then the members of
// the draft side by side with them. A delete passes no draft and a create passes no id.
json::Document payloadWith(std::string_view op, std::string_view id, const json::Value* draft) {
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", op, allocator);
  if (!id.empty()) json::setMember(payload, "id", id, allocator);
  // Member values are deep-copied into the payload's own allocator, because a rapidjson value
  // otherwise keeps pointing at memory of the draft's document, and the payload must stand without
  // it.
  if (draft)
    for (const auto& member : draft->GetObject())
      json::setMember(payload, json::asStringView(member.name),
                      json::deepCopy(member.value, allocator), allocator);
  return payload;
}

// Returns a pointer into the given array, so it is good only while that household data lives. An
// empty id gives null at once, so a bill stored without an id cannot match a form that sent none.
const json::Value* billById(const json::Value& bills, std::string_view id) {
  if (id.empty() || !bills.IsArray()) return nullptr;
  for (const json::Value& bill : bills.GetArray())
    if (json::stringMember(bill, "id") == id) return &bill;
  return nullptr;
}

// Copies the posted text as typed, without checking it; submitBill does the checking later. That
// lets a refused form be drawn again with exactly what was entered. Switches count as on only when
// they post "1", so a switch that posts nothing reads as off.
BillInput postedBill(const web::Parameters& fields) {
  BillInput input;
  auto text = [&](std::string_view name) { return std::string(parameterOf(fields, name)); };
  input.name = text("name");
  input.income = text("direction") == "in";
  input.accountId = text("accountId");
  // A form that sends no schedule starts as monthly, so the later steps do not meet an empty
  // schedule.
  input.schedule = text("schedule").empty() ? "monthly" : text("schedule");
  input.startDate = text("startDate");
  input.endDate = text("endDate");
  input.dueDate = text("dueDate");
  input.amount = text("amount");
  input.category = text("category");
  input.description = text("description");
  input.group = text("group");
  input.note = text("note");
  input.changesOverTime = text("changesOverTime") == "1";
  input.estimate = text("estimate") == "1";
  input.autoCount = text("autoCount") == "1";
  input.shownStartForDueDay = text("dueDayStart");
  const std::vector<std::string> dates = valuesOf(fields, "changeDate");
  const std::vector<std::string> amounts = valuesOf(fields, "changeAmount");
  // Dates and amounts are paired by position. With dates [A, B] and amounts [10], the rows become
  // (A, 10) and (B, empty); amounts beyond the last date are dropped.
  for (std::size_t index = 0; index < dates.size(); ++index)
    input.changes.push_back({dates[index], index < amounts.size() ? amounts[index] : ""});
  return input;
}

OccurrenceInput postedOccurrence(const web::Parameters& fields) {
  OccurrenceInput input;
  input.amount = std::string(parameterOf(fields, "amount"));
  input.paid = parameterOf(fields, "paid") == "1";
  input.paidDate = std::string(parameterOf(fields, "paidDate"));
  input.skipped = parameterOf(fields, "skipped") == "1";
  input.transactionId = std::string(parameterOf(fields, "transactionId"));
  return input;
}

// What run reports to its callers: error describes the refusal when ok is false, and its field
// tells them which input to mark.
struct Outcome {
  bool ok = false;
  operations::MutationError error;
};

// Holds the handlers together with what is costly to work out. Both registered handlers share one
// object, so a POST can reuse what a GET built.
class BillsPages {
public:
  // Without mutations the pages only draw; their forms' operations are not available.
  explicit BillsPages(operations::Mutations* mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page);
  web::PageResult post(const web::PageRequest& page);

private:
  // A drawn panel before it becomes a response. The post handlers fill toast and done after
  // drawing, since both depend on how the operation ended.
  struct Reply {
    web::Html panel;
    std::optional<web::Toast> toast;
    // True once the operation has succeeded; it makes panelAnswer add the entry-done event.
    bool done = false;
  };

  const display::CurrencyConverter& converterFor(const operations::FinanceData& data);
  const std::vector<RecurringCandidate>& candidatesFor(const operations::FinanceData& data,
                                                       const std::string& today);
  std::string monthOf(const web::PageRequest& page, std::string_view asked);
  web::Html pageContent(const web::PageRequest& page, const std::string& month);
  web::PageResult panelAnswer(Reply reply);
  Outcome run(const web::PageRequest& page, std::string_view resource, const json::Value& payload,
              std::optional<web::Toast>& toast);

  Reply billPanel(const web::PageRequest& page, const BillInput& input, const json::Value* editing,
                  const entry::FormErrors& errors, bool failed, std::string focus = {},
                  bool optionsOpen = false);
  Reply billEntryPoint(const web::PageRequest& page, const web::Parameters& parameters);
  Reply postBill(const web::PageRequest& page, const web::Parameters& fields);
  Reply occurrence(const web::PageRequest& page, std::string_view billId, std::string_view date,
                   const OccurrenceInput* typed = nullptr, const entry::FormErrors& errors = {});
  Reply postOccurrence(const web::PageRequest& page, const web::Parameters& fields);
  web::PageResult postPage(const web::PageRequest& page, const web::Parameters& fields);

  // Not owned, and null for the reading-only handler. run throws when it is null.
  operations::Mutations* mutations_;
  // The document converter_ was built from. Holding a shared pointer keeps it alive, so a new
  // document cannot take the same address and be mistaken for it.
  std::shared_ptr<const json::Document> converterOf_;
  std::unique_ptr<display::CurrencyConverter> converter_;
  // The document and the day that candidates_ belongs to; a change of either one makes the result
  // stale.
  std::shared_ptr<const json::Document> candidatesOf_;
  std::string candidatesOn_;
  std::vector<RecurringCandidate> candidates_;
};

// The converter reads every transaction for the rate timeline: it is built once per household.
const display::CurrencyConverter& BillsPages::converterFor(const operations::FinanceData& data) {
  // Compares document identity, not contents: a different document object rebuilds the converter
  // even if its figures are equal. The returned reference lasts until a call with another document
  // replaces the converter.
  if (!converter_ || converterOf_ != data.document()) {
    converterOf_ = data.document();
    converter_ = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
        converterOf_ ? static_cast<const json::Value&>(*converterOf_) : json::emptyObject()));
  }
  return *converter_;
}

// Detection reads the whole history: its result is kept while the household and the day stay.
const std::vector<RecurringCandidate>&
BillsPages::candidatesFor(const operations::FinanceData& data, const std::string& today) {
  // The last test matters when there is no document: two null pointers compare equal, so without
  // it an empty result could be kept for a household that is not there. In that case detection
  // runs on every call.
  if (candidatesOf_ != data.document() || candidatesOn_ != today || !candidatesOf_) {
    candidates_ = detectRecurring(
        {data.transactions(), data.bills(), data.settings(), converterFor(data), today});
    // The keys are stored only after detection has finished, so if it throws, the next call tries
    // again instead of taking the old list for the new household.
    candidatesOf_ = data.document();
    candidatesOn_ = today;
  }
  return candidates_;
}

// A valid asked month also becomes the selected month, so later visits without a month open on it.
// An invalid or missing one leaves the selection alone, and if the selection is not valid either,
// the current local month is used without being stored.
std::string BillsPages::monthOf(const web::PageRequest& page, std::string_view asked) {
  display::DisplayState& display = page.services.display;
  if (isValidMonth(asked)) display.setSelectedMonth(asked);
  const std::string& selected = display.selectedMonth();
  return isValidMonth(selected) ? selected : localMonth();
}

web::Html BillsPages::pageContent(const web::PageRequest& page, const std::string& month) {
  const operations::FinanceData data = page.services.household.data();
  const std::string today = localToday();
  // Both cached references come from the same data. candidatesFor calls converterFor again, but
  // with the same document, so the converter taken one line earlier is not replaced while the view
  // is being filled.
  const PageInputs inputs{data,
                          converterFor(data),
                          candidatesFor(data, today),
                          month,
                          today,
                          page.services.display.masking() == display::Masking::On};
  return page.services.templates.render(kPageTemplate, billsPageView(inputs));
}

// Refused forms are answered with status 200 as well: the errors are part of the drawn panel, and
// the toast and the done event go in the header. With neither of those, no header is set.
web::PageResult BillsPages::panelAnswer(Reply reply) {
  web::Response response = web::htmlResponse(200, reply.panel.markup());
  if (reply.toast || reply.done)
    response.setHeader("HX-Trigger", triggerHeader(reply.toast, reply.done));
  web::PageResult result;
  result.answer = std::move(response);
  return result;
}

Outcome BillsPages::run(const web::PageRequest& page, std::string_view resource,
                        const json::Value& payload, std::optional<web::Toast>& toast) {
  // Taken before the operation runs, because successMessage needs the state as it was and the
  // household may be different afterwards.
  const web::MutationBefore before =
      web::mutationBefore(resource, payload, page.services.household.data().transactions());
  if (!mutations_) throw std::logic_error("The bills pages were made without mutations.");
  operations::MutationOutcome outcome =
      mutations_->postMutation("/api/" + std::string(resource), payload);
  // The error is moved out of outcome here, so the message below has to be read from result;
  // outcome.ok is a plain flag and stays readable.
  Outcome result{outcome.ok, std::move(outcome.error)};
  if (!outcome.ok) {
    toast = web::Toast{web::ToastTone::Error, result.error.message};
    return result;
  }
  // An operation can succeed without a message; toast then keeps whatever the caller had in it.
  if (auto message = web::successMessage(resource, payload, outcome.result, before))
    toast = web::Toast{web::ToastTone::Success, std::move(*message)};
  return result;
}

BillsPages::Reply BillsPages::billPanel(const web::PageRequest& page, const BillInput& input,
                                        const json::Value* editing, const entry::FormErrors& errors,
                                        bool failed, std::string focus, bool optionsOpen) {
  // Reads the household anew instead of taking it from the caller, so a panel drawn after an
  // operation is built from the accounts and settings as they are then. The reply starts without
  // toast and not done; callers set those.
  const operations::FinanceData data = page.services.household.data();
  const entry::EntryHousehold household = entry::entryHousehold(data);
  const BillPanel panel{input, editing, errors, failed, std::move(focus), optionsOpen};
  return {
      billFormPanel(page.services.templates, household, converterFor(data), panel, localToday()),
      std::nullopt, false};
}

BillsPages::Reply BillsPages::billEntryPoint(const web::PageRequest& page,
                                             const web::Parameters& parameters) {
  const operations::FinanceData data = page.services.household.data();
  const entry::EntryHousehold household = entry::entryHousehold(data);
  const std::string today = localToday();
  const std::string_view id = parameterOf(parameters, "id");
  if (!id.empty()) {
    const json::Value* bill = billById(data.bills(), id);
    // A bill can vanish or stop being active between drawing the page and opening the sheet. The
    // answer is then a panel with the same id and a short text, not an error status.
    if (!bill || !isActive(*bill)) {
      Reply gone{web::Html("<div class=\"entry-panel\" id=\"entry-panel\"><p class=\"entry-empty\">"
                           "This scheduled entry is no longer here.</p></div>"),
                 std::nullopt, false};
      return gone;
    }
    return billPanel(page, loadBillInput(*bill, household, today), bill, {}, false);
  }
  const std::string_view date = parameterOf(parameters, "date");
  // A date that is missing or invalid falls back to today as the start of the new entry.
  return billPanel(page, newBillInput(household, isValidDate(date) ? date : today), nullptr, {},
                   false);
}

// Handles each intent of the bill form in a fixed order: read the fields, apply the changes that
// come from switching or from buttons, then delete, redraw or save. The form keeps no state on the
// server, so the hidden "shown" fields carry what the last drawing looked like and are compared
// with what is posted now.
BillsPages::Reply BillsPages::postBill(const web::PageRequest& page,
                                       const web::Parameters& fields) {
  const operations::FinanceData data = page.services.household.data();
  const entry::EntryHousehold household = entry::entryHousehold(data);
  const std::string today = localToday();
  const std::string id(parameterOf(fields, "id"));
  // Null means a new entry, and it decides below between an update and a create.
  const json::Value* editing = billById(data.bills(), id);
  const std::string intent(parameterOf(fields, "intent").empty() ? std::string_view("refresh")
                                                                 : parameterOf(fields, "intent"));
  bool failed = parameterOf(fields, "failed") == "1";
  BillInput input = postedBill(fields);
  // The Options switches are read only once the form has drawn them.
  if (parameterOf(fields, "options").empty()) input.autoCount = true;

  // Switching the type clears the category; switching changes on starts them with one row.
  if (parameterOf(fields, "shownIncome") != (input.income ? "1" : "0")) {
    input.category.clear();
    input.description.clear();
    input.group.clear();
  }
  // The first row is added only on the request where the switch turns on. Once the form has been
  // drawn with changes it posts shownChanges "1", so later refreshes add nothing.
  if (input.changesOverTime && parameterOf(fields, "shownChanges") != "1")
    startAmountChanges(input, today);
  bool optionsOpen = false;
  if (intent == "addChange") addAmountChange(input, household.locale, today);
  if (intent.starts_with("removeChange:")) {
    // "removeChange:" is 13 characters long, so "removeChange:2" leaves "2" and the row with index
    // 2 is removed. The index refers to the rows as posted, in the order postedBill built them.
    removeAmountChange(input, std::strtoul(intent.substr(13).c_str(), nullptr, 10));
    optionsOpen = true;
  }
  if (intent == "otherBack") {
    input.category.clear();
    input.description.clear();
  }

  std::optional<web::Toast> toast;
  // Needs a stored bill; a delete without one falls through to the plain redraw below. The panel
  // is drawn from the bill looked up before the operation, and done is set only if the delete went
  // through.
  if (intent == "delete" && editing) {
    const Outcome outcome = run(page, "bills", payloadWith("delete", id, nullptr), toast);
    Reply reply = billPanel(page, input, editing, {}, false);
    reply.toast = toast;
    reply.done = outcome.ok;
    return reply;
  }
  if (intent != "save") {
    entry::FormErrors errors;
    // Runs the same checks as a save but uses only the errors, so nothing is stored. Before the
    // first refusal failed is false and a half-filled form shows no errors; afterwards each
    // refresh updates them.
    if (failed) errors = submitBill(input, household, editing, today).errors;
    return billPanel(page, input, editing, errors, failed, {}, optionsOpen);
  }

  BillSubmission submission = submitBill(input, household, editing, today);
  // The checks failed, so no operation is sent. Passing failed as true makes the form post it
  // back, which keeps the checks running on later refreshes, and the first field with an error
  // gets the focus.
  if (!submission.ok()) {
    const std::string focus = submission.errors.fields().empty()
                                  ? std::string()
                                  : billInputId(submission.errors.fields().front().first);
    return billPanel(page, input, editing, submission.errors, true, focus);
  }
  const json::Document payload = editing ? payloadWith("update", id, &submission.draft)
                                         : payloadWith("create", {}, &submission.draft);
  const Outcome outcome = run(page, "bills", payload, toast);
  if (!outcome.ok) {
    // What was typed stays; a refusal with a field shows under it too.
    entry::FormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    Reply reply =
        billPanel(page, input, editing, errors, true,
                  outcome.error.field.empty() ? std::string() : billInputId(outcome.error.field));
    reply.toast = toast;
    return reply;
  }
  Reply reply = billPanel(page, input, editing, {}, false);
  reply.toast = toast;
  reply.done = true;
  return reply;
}

// Draws the editor for one bill on one date. Without typed input it loads the stored values; with
// it, what the user entered is shown again, which the refusal paths need.
BillsPages::Reply BillsPages::occurrence(const web::PageRequest& page, std::string_view billId,
                                         std::string_view date, const OccurrenceInput* typed,
                                         const entry::FormErrors& errors) {
  const operations::FinanceData data = page.services.household.data();
  const entry::EntryHousehold household = entry::entryHousehold(data);
  const json::Value* bill = billById(data.bills(), billId);
  // An invalid date is treated like a missing bill, so the panel shows the occurrence as gone and
  // neither the payment lookup nor the loading sees a bad date.
  if (bill && !isValidDate(date)) bill = nullptr;
  const PaymentIndex payments(data.billPayments());
  const json::Value* payment = bill ? payments.find(billId, date) : nullptr;
  const OccurrenceInput input =
      typed ? *typed
            : (bill ? loadOccurrenceInput(*bill, payment, date, household.locale)
                    : OccurrenceInput{});
  std::string focus;
  // An error on "amount" gives the focus id "occurrence-amount".
  if (!errors.fields().empty()) focus = "occurrence-" + errors.fields().front().first;
  const OccurrencePanel panel{bill, payment, std::string(date), input, errors, focus};
  return {occurrencePanel(page.services.templates, household, panel, localToday()), std::nullopt,
          false};
}

BillsPages::Reply BillsPages::postOccurrence(const web::PageRequest& page,
                                             const web::Parameters& fields) {
  const std::string billId(parameterOf(fields, "billId"));
  const std::string date(parameterOf(fields, "date"));
  const operations::FinanceData data = page.services.household.data();
  const json::Value* bill = billById(data.bills(), billId);
  const OccurrenceInput input = postedOccurrence(fields);
  // With the bill gone there is nothing to save or undo, so the editor is drawn in its gone state
  // before any payload is made.
  if (!bill) return occurrence(page, billId, date);
  std::optional<web::Toast> toast;
  if (parameterOf(fields, "intent") == "undo") {
    const Outcome outcome = run(page, "bills", clearOccurrence(billId, date), toast);
    // No typed input is passed, so the editor shows what is stored after the undo, or the
    // unchanged values if it was refused.
    Reply reply = occurrence(page, billId, date);
    reply.toast = toast;
    reply.done = outcome.ok;
    return reply;
  }
  const OccurrenceSave save =
      saveOccurrence(*bill, date, input, entry::entryHousehold(data).locale);
  if (!save.ok()) return occurrence(page, billId, date, &input, save.errors);
  const Outcome outcome = run(page, "bills", save.payload, toast);
  if (!outcome.ok) {
    entry::FormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    Reply reply = occurrence(page, billId, date, &input, errors);
    reply.toast = toast;
    return reply;
  }
  // Replaces the message run chose. It stands after the refusal branch so that a failed skip keeps
  // its error toast.
  if (input.skipped) toast = web::Toast{web::ToastTone::Success, "Occurrence skipped."};
  Reply reply = occurrence(page, billId, date);
  reply.toast = toast;
  reply.done = true;
  return reply;
}

// Accepting a detected charge makes the entry it describes; dismissing it remembers its
// fingerprint so it is not offered again.
web::PageResult BillsPages::postPage(const web::PageRequest& page, const web::Parameters& fields) {
  const std::string month = monthOf(page, parameterOf(fields, "month"));
  const std::string_view intent = parameterOf(fields, "intent");
  const std::string_view fingerprint = parameterOf(fields, "fingerprint");
  const operations::FinanceData data = page.services.household.data();
  std::optional<web::Toast> toast;
  const std::vector<RecurringCandidate>& candidates = candidatesFor(data, localToday());
  // A fingerprint that is no longer among the candidates, such as one from a page drawn earlier,
  // matches neither branch, and the page is only drawn again. The iterator points into the cached
  // list, which pageContent may replace, so it must not be used after that call.
  const auto candidate =
      std::find_if(candidates.begin(), candidates.end(),
                   [&](const RecurringCandidate& each) { return each.fingerprint == fingerprint; });
  if (candidate != candidates.end() && intent == "accept") {
    const entry::EntryHousehold household = entry::entryHousehold(data);
    json::Document draft(rapidjson::kObjectType);
    auto& allocator = draft.GetAllocator();
    json::setMember(draft, "name", candidate->payee, allocator);
    json::setMember(draft, "direction", "out", allocator);
    json::setMemberBool(draft, "recurring", true, allocator);
    json::setMember(draft, "frequency", frequencyValue(candidate->frequency), allocator);
    // The entry starts at the next expected charge, not at the last one found, so charges already
    // made are not scheduled again. The amount goes in with the home currency and is marked as an
    // estimate.
    json::setMember(draft, "startDate", candidate->nextDate, allocator);
    json::setMember(draft, "amount", candidate->amount, allocator);
    json::setMember(draft, "currency", household.home, allocator);
    json::setMember(draft, "category", candidate->category, allocator);
    json::setMemberBool(draft, "estimate", true, allocator);
    run(page, "bills", payloadWith("create", {}, &draft), toast);
  } else if (candidate != candidates.end() && intent == "dismiss") {
    json::Document patch(rapidjson::kObjectType);
    auto& allocator = patch.GetAllocator();
    json::Value dismissed(rapidjson::kArrayType);
    // The patch carries the complete list: the stored fingerprints are copied first and the new
    // one is added last, so [a, b] and c are sent as [a, b, c].
    if (const json::Value* stored = json::arrayMember(data.settings(), "dismissedRecurring"))
      for (const json::Value& each : stored->GetArray())
        dismissed.PushBack(json::deepCopy(each, allocator), allocator);
    dismissed.PushBack(json::makeString(fingerprint, allocator), allocator);
    json::setMember(patch, "dismissedRecurring", std::move(dismissed), allocator);
    if (run(page, "settings", patch, toast).ok)
      toast = web::Toast{web::ToastTone::Success, "Suggestion dismissed."};
  }
  // Drawn after the operation: a changed household is a different document, so the caches are
  // rebuilt and the suggestions reflect what was just done.
  web::Html content = pageContent(page, month);
  web::PageResult result;
  // An htmx request gets the content alone, with the toast in the header. Any other request
  // returns it as page content, like a GET.
  if (isHtmx(page.request)) {
    web::Response response = web::htmlResponse(200, content.markup());
    if (toast) response.setHeader("HX-Trigger", triggerHeader(toast, false));
    result.answer = std::move(response);
    return result;
  }
  result.content = std::move(content);
  return result;
}

web::PageResult BillsPages::get(const web::PageRequest& page) {
  const web::Parameters& parameters = page.request.parameters;
  // Panels are answered before monthOf is reached, so opening a sheet leaves the selected month as
  // it is.
  if (parameterOf(parameters, "sheet") == "1") {
    if (parameterOf(parameters, "panel") == "occurrence")
      return panelAnswer(
          occurrence(page, parameterOf(parameters, "billId"), parameterOf(parameters, "date")));
    return panelAnswer(billEntryPoint(page, parameters));
  }
  web::PageResult result;
  result.content = pageContent(page, monthOf(page, parameterOf(parameters, "month")));
  return result;
}

web::PageResult BillsPages::post(const web::PageRequest& page) {
  // The fields are parsed from the body, not from the address. They must stay alive through the
  // handlers, which read views into them.
  const web::Parameters fields = web::parseQuery(page.request.body);
  const std::string_view panel = parameterOf(fields, "panel");
  if (panel == "bill") return panelAnswer(postBill(page, fields));
  if (panel == "occurrence") return panelAnswer(postOccurrence(page, fields));
  return postPage(page, fields);
}

} // namespace

void registerBillsPages(web::AppClient& client) {
  // The handlers share ownership of one object, and with it the caches. It keeps a plain pointer
  // to the client's mutations, which therefore have to outlive the handlers.
  auto pages = std::make_shared<BillsPages>(&client.mutations());
  client.setPage("/bills", [pages](const web::PageRequest& page) { return pages->get(page); });
  client.setPageAction("/bills",
                       [pages](const web::PageRequest& page) { return pages->post(page); });
}

web::PageHandler billsPageReader() {
  // Null is enough here because get does not lead to run.
  auto pages = std::make_shared<BillsPages>(nullptr);
  return [pages](const web::PageRequest& page) { return pages->get(page); };
}

} // namespace quorrel::bills
