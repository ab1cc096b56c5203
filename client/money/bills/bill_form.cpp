// Defaults, amount changes, checks and the draft of the bill form.
#include "client/money/bills/bill_form.h"

#include "client/core/bills/frequency.h"
#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/validation_error.h"
#include "client/core/validators/validators.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/entry_household.h"

#include <algorithm>
#include <array>

namespace quorrel::bills {
namespace {

// Each month has a 28th, so a start date made from today's month and a due day capped here exists
// in any month, February included.
constexpr int kLatestSafeDueDay = 28;
// The names by which submitBill sorts its messages. A message under a name that is not listed here
// moves into the general message, so a new field with its own message needs an entry, at the place
// the form gives it.
constexpr std::array<std::string_view, 12> kFieldOrder = {
    "name",   "accountId", "frequency", "startDate", "endDate",        "dueDate",
    "dueDay", "amount",    "category",  "group",     "amountSchedule", "note"};

// Writes a stored number as the text an amount field holds. It uses the household's locale because
// submitBill reads the text back with that same locale; a mismatch could confuse the decimal and
// grouping marks.
std::string amountText(double amount, std::string_view currency,
                       const entry::EntryHousehold& household) {
  return display::typedAmountText(amount, currency, household.locale);
}

// Keeps unreadable text apart from a typed 0. Callers that need a number either way fall back to 0
// themselves.
std::optional<double> typed(std::string_view text, std::string_view localeTag) {
  const display::TypedNumber number = display::readTypedNumber(text, localeTag);
  if (!number.readable()) return std::nullopt;
  return number.value;
}

// A row counts only with a real date and an amount above zero. amountInEffect skips rows that fail
// this, while submitBill reports them.
bool validRow(const AmountChangeRow& row, std::string_view localeTag) {
  const std::optional<double> amount = typed(row.amount, localeTag);
  return isValidDate(row.date) && amount && *amount > 0;
}

// The caller does not own the result and copies the id out of it. Null means no account suits,
// which leaves accountId empty, and submitBill then asks for one.
const json::Value* defaultAccount(const entry::EntryHousehold& household) {
  if (const json::Value* cash = household.homeCashAccount()) return cash;
  if (!household.accounts.IsArray()) return nullptr;
  for (const json::Value& account : household.accounts.GetArray())
    if (entry::isActiveAccount(account) && json::stringMember(account, "kind") != "asset")
      return &account;
  return nullptr;
}

// Undoes what composedCategory does on submit: a custom category becomes the choice "other" plus
// its text, and anything else, an empty category included, goes into the choice unchanged.
void splitStoredCategory(BillInput& input, const entry::EntryHousehold& household,
                         std::string_view stored) {
  if (isOtherCategory(stored)) {
    input.category = "other";
    input.description = customCategoryText(stored);
    return;
  }
  input.category = std::string(stored);
  // A category the picker does not list still shows: it is kept as it is.
  (void)household;
}

} // namespace

// Both dates are filled because the schedule can still switch between one-time and repeating;
// submitBill writes only the date that fits the schedule.
BillInput newBillInput(const entry::EntryHousehold& household, std::string_view today) {
  BillInput input;
  input.startDate = std::string(today);
  input.dueDate = std::string(today);
  if (const json::Value* account = defaultAccount(household))
    input.accountId = std::string(json::stringMember(*account, "id"));
  return input;
}

BillInput loadBillInput(const json::Value& bill, const entry::EntryHousehold& household,
                        std::string_view today) {
  BillInput input;
  input.name = std::string(json::stringMember(bill, "name"));
  input.income = json::stringMember(bill, "direction") == "in";
  input.accountId = std::string(json::stringMember(bill, "accountId"));
  // A one-time bill gets the form's own value, since recurring() compares the schedule with
  // kOneTime and nothing else.
  const Frequency frequency = frequencyOf(bill);
  input.schedule = frequency == Frequency::OneTime ? std::string(kOneTime)
                                                   : std::string(frequencyValue(frequency));
  input.startDate = std::string(json::stringMember(bill, "startDate"));
  // A missing due day counts as 1 and one outside 1 to 31 is clamped. The first eight characters
  // of today are the year and month with both dashes, so in March due day 5 gives the 5th of
  // March, padded to "05", and due day 31 gives the 28th.
  if (input.startDate.empty()) {
    const int dueDay =
        static_cast<int>(std::clamp(json::numberMember(bill, "dueDay").value_or(1), 1.0, 31.0));
    input.startDate = std::string(today.substr(0, 8)) + (dueDay < 10 ? "0" : "") +
                      std::to_string(std::min(dueDay, kLatestSafeDueDay));
    // Remembers the made-up date so that submitBill can tell a start left as shown from one the
    // user chose.
    input.shownStartForDueDay = input.startDate;
  }
  input.endDate = std::string(json::stringMember(bill, "endDate"));
  input.dueDate = std::string(json::stringMember(bill, "dueDate"));
  if (input.dueDate.empty()) input.dueDate = std::string(today);
  const std::string_view currency = json::stringMember(bill, "currency");
  // The amounts are written in the bill's own stored currency, not that of its account.
  input.amount = amountText(json::numberMember(bill, "amount").value_or(0), currency, household);
  splitStoredCategory(input, household, json::stringMember(bill, "category"));
  input.group = std::string(json::stringMember(bill, "group"));
  input.note = std::string(json::stringMember(bill, "note"));
  input.estimate = json::isTrue(bill, "estimate");
  input.autoCount = json::isTrue(bill, "autoPay");
  if (const json::Value* schedule = json::arrayMember(bill, "amountSchedule"))
    for (const json::Value& change : schedule->GetArray())
      input.changes.push_back(
          {std::string(json::stringMember(change, "effectiveDate")),
           amountText(json::numberMember(change, "amount").value_or(0), currency, household)});
  // The rows stay in the input even for a one-time bill; only the switch is off, so they are
  // neither checked nor sent.
  input.changesOverTime = !input.changes.empty() && input.recurring();
  return input;
}

BillInput candidateBillInput(std::string_view payee, std::string_view category,
                             std::string_view frequency, double amount, std::string_view nextDate,
                             const entry::EntryHousehold& household) {
  // The next date stands in for today, so it becomes both the start and the due date. The account
  // is the default one, and income keeps its default of false.
  BillInput input = newBillInput(household, nextDate);
  input.name = std::string(payee);
  input.schedule = std::string(frequency);
  splitStoredCategory(input, household, category);
  input.amount = amountText(amount, household.home, household);
  input.estimate = true;
  return input;
}

void startAmountChanges(BillInput& input, std::string_view today) {
  input.changesOverTime = true;
  // Rows left from an earlier use are kept, so switching the feature off and on again loses
  // nothing.
  if (!input.changes.empty()) return;
  input.changes.push_back(
      {isValidDate(input.startDate) ? input.startDate : std::string(today), input.amount});
}

void addAmountChange(BillInput& input, std::string_view localeTag, std::string_view today) {
  std::string amount = input.amount;
  // The amount in effect is a number, but the new row should hold text as the user typed it. The
  // search therefore looks for a valid row that reads as the same number and copies its text: with
  // 12.5 in effect, a row typed "12.50" gives "12.50". Exact comparison works because both numbers
  // come from reading the same text.
  if (const std::optional<double> inEffect = amountInEffect(input, localeTag, today)) {
    for (auto row = input.changes.rbegin(); row != input.changes.rend(); ++row)
      if (validRow(*row, localeTag) && typed(row->amount, localeTag) == inEffect) {
        amount = row->amount;
        break;
      }
  }
  input.changes.push_back({std::string(today), amount});
}

void removeAmountChange(BillInput& input, std::size_t index) {
  // An index past the end, such as one from a form drawn before another removal, changes nothing.
  if (index >= input.changes.size()) return;
  if (input.changes.size() == 1) {
    input.amount = input.changes.front().amount;
    input.changes.clear();
    input.changesOverTime = false;
    return;
  }
  input.changes.erase(input.changes.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<double> amountInEffect(const BillInput& input, std::string_view localeTag,
                                     std::string_view today) {
  // The rows may be in any order. Dates compare correctly as text because they are YYYY-MM-DD, and
  // the empty latestDate lets the first past row in. With 10 from January, 12 from March and 15
  // from June, April gives 12. Before January it gives 10, the first valid row in the list rather
  // than the earliest by date.
  std::optional<double> first, latest;
  std::string latestDate;
  for (const AmountChangeRow& row : input.changes) {
    if (!validRow(row, localeTag)) continue;
    const double amount = *typed(row.amount, localeTag);
    if (!first) first = amount;
    // With two rows on the same date the later one in the list wins, because the comparison
    // accepts equal dates.
    if (row.date <= today && row.date >= latestDate) {
      latest = amount;
      latestDate = row.date;
    }
  }
  return latest ? latest : first;
}

BillSubmission submitBill(const BillInput& input, const entry::EntryHousehold& household,
                          const json::Value* editing, std::string_view today) {
  // Checks collect messages without stopping, and the draft is built even when some have failed,
  // so one submission can report the form's problems together with one found by validateBill. The
  // draft is meant for use only when ok() is true.
  BillSubmission submission;
  entry::FormErrors errors;
  const std::string_view locale = household.locale;
  const json::Value* account = household.account(input.accountId);
  if (input.accountId.empty()) errors.add("accountId", "Pick an account.");

  const std::string category = entry::composedCategory(input.category, input.description);
  if (input.category.empty())
    errors.add("category", "Choose a category.");
  else if (input.category == entry::kOtherChoice && jsTrim(input.description).empty())
    errors.add("category", "Describe the \"Other\" category.");
  // The groups depend on the category, so a group picked for an earlier category fails the check
  // once the new category does not offer it. With fewer than two groups there is nothing to
  // choose, and no group is checked or written.
  const std::vector<entry::Choice> groups = entry::groupChoices(household, category);
  const bool pickGroup = groups.size() >= 2;
  if (pickGroup && std::none_of(groups.begin(), groups.end(), [&](const entry::Choice& group) {
        return group.value == input.group;
      }))
    errors.add("group", "Choose a group.");

  // A one-time entry ignores its change rows, whatever the switch says.
  const bool schedule = input.changesOverTime && input.recurring();
  if (schedule) {
    // No valid row, an empty list included, gets the first message. One good row beside an
    // unfinished one gets the second.
    const bool anyValid = std::any_of(input.changes.begin(), input.changes.end(),
                                      [&](const auto& row) { return validRow(row, locale); });
    if (!anyValid)
      errors.add("amountSchedule", "Add at least one dated amount.");
    else if (!std::all_of(input.changes.begin(), input.changes.end(),
                          [&](const auto& row) { return validRow(row, locale); }))
      errors.add("amountSchedule", "Each amount change needs a date and a positive amount.");
  }

  json::Document& draft = submission.draft;
  auto& allocator = draft.GetAllocator();
  json::setMember(draft, "name", jsTrim(input.name), allocator);
  json::setMember(draft, "direction", input.income ? "in" : "out", allocator);
  json::setMember(draft, "category", category, allocator);
  if (pickGroup && !input.group.empty()) json::setMember(draft, "group", input.group, allocator);
  json::setMemberBool(draft, "active", true, allocator);
  // The chosen account decides the currency. The stored bill's is used when the account is not
  // found or has none, then the home currency.
  std::string currency = account ? entry::currencyOf(*account, household) : std::string();
  if (currency.empty() && editing) currency = std::string(json::stringMember(*editing, "currency"));
  if (currency.empty()) currency = household.home;
  json::setMember(draft, "currency", currency, allocator);
  // With changes on, the single amount is the one in effect today and the typed amount is ignored.
  // Unreadable text becomes 0 here, which leaves it to validateBill to judge.
  const double amount = schedule ? amountInEffect(input, locale, today).value_or(0)
                                 : typed(input.amount, locale).value_or(0);
  json::setMember(draft, "amount", amount, allocator);
  json::setMemberBool(draft, "autoPay", input.autoCount, allocator);
  json::setMemberBool(draft, "recurring", input.recurring(), allocator);
  json::setMemberBool(draft, "estimate", input.estimate, allocator);
  json::setMember(draft, "note", input.note, allocator);
  if (!input.accountId.empty()) json::setMember(draft, "accountId", input.accountId, allocator);
  // The form has no field for the holding, so it is carried over from the stored bill.
  if (editing && !json::stringMember(*editing, "holdingId").empty())
    json::setMember(draft, "holdingId", json::stringMember(*editing, "holdingId"), allocator);
  if (schedule) {
    json::Value rows(rapidjson::kArrayType);
    for (const AmountChangeRow& row : input.changes) {
      json::Value change(rapidjson::kObjectType);
      json::setMember(change, "effectiveDate", row.date, allocator);
      json::setMember(change, "amount", typed(row.amount, locale).value_or(0), allocator);
      // RapidJSON moves the value into the array and leaves the source null, so each pass builds a
      // new object.
      rows.PushBack(change, allocator);
    }
    json::setMember(draft, "amountSchedule", std::move(rows), allocator);
  }
  // A due-day bill saved with the start the form made up for it stays a due-day bill: a start of
  // this month would drop its earlier occurrences, and one on the 28th would move a later day.
  const bool keepsDueDay = editing && input.schedule == "monthly" &&
                           !input.shownStartForDueDay.empty() &&
                           input.startDate == input.shownStartForDueDay;
  if (keepsDueDay) {
    json::setMember(draft, "frequency", input.schedule, allocator);
    // The day comes from the stored bill, not from the shown start: due day 31 was shown as the
    // 28th and is still written as 31. No startDate is written.
    json::setMember(draft, "dueDay", json::numberMember(*editing, "dueDay").value_or(1), allocator);
    if (!input.endDate.empty()) json::setMember(draft, "endDate", input.endDate, allocator);
  } else if (input.recurring()) {
    json::setMember(draft, "frequency", input.schedule, allocator);
    json::setMember(draft, "startDate", input.startDate, allocator);
    if (!input.endDate.empty()) json::setMember(draft, "endDate", input.endDate, allocator);
  } else {
    json::setMember(draft, "dueDate", input.dueDate, allocator);
  }

  try {
    // Only the exception matters here. What validation allocates goes into this scratch document
    // and is dropped with it, not into the draft.
    json::Document scratch;
    validateBill(draft, household.settings, household.accounts, scratch.GetAllocator());
  } catch (const ValidationError& error) {
    // While changes are on, the amount is worked out from the rows, so a message about it belongs
    // to the rows.
    const bool onSchedule = schedule && error.field() == "amount";
    errors.add(onSchedule ? "amountSchedule" : error.field(), error.what());
  }
  // Messages in the order the form lists its fields, so the first one is where focus goes.
  for (std::string_view field : kFieldOrder)
    if (const std::string* message = errors.of(field)) submission.errors.add(field, *message);
  // These messages have no place in the form, so they join the general message instead of being
  // lost.
  for (const auto& [field, message] : errors.fields())
    if (std::find(kFieldOrder.begin(), kFieldOrder.end(), field) == kFieldOrder.end())
      submission.errors.add({}, message);
  if (!errors.general().empty()) submission.errors.add({}, errors.general());
  if (!submission.errors.empty()) submission.errors.closeWithGeneral();
  return submission;
}

} // namespace quorrel::bills
