// Validation of bills: scheduled payments and expected income, one-off or recurring.
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <algorithm>
#include <array>
#include <map>

namespace quorrel {
namespace {

using namespace validation;

// Checks a draft of a scheduled payment or expected income and builds the JSON record for it,
// stopping through fail() at the first broken rule. validateBill reads the draft step by step into
// local values and fills the record from them near the end, after the dates, amount, category,
// account and amount schedule have been checked. A recurring bill and a one-off bill take separate
// branches for their dates, yet both end with a due day. Dates stay YYYY-MM-DD text throughout, so
// plain text comparison and map order are also calendar order.
constexpr std::array<std::string_view, 6> kFrequencies = {"weekly",    "biweekly",   "monthly",
                                                          "quarterly", "semiannual", "yearly"};

// The match is exact, including case. validateBill does not refuse a frequency that fails here but
// replaces it with monthly.
bool isKnownFrequency(std::string_view frequency) {
  return std::find(kFrequencies.begin(), kFrequencies.end(), frequency) != kFrequencies.end();
}

// Income bills may use `interest`; payments may use no reserved category.
bool isReservedFor(std::string_view category, bool income) {
  if (income) return category == "atm" || category == "untracked";
  return isReservedCategory(category);
}

// The effective date is not held here because it is the key of the schedule map.
struct ScheduledAmount {
  double amount;
  std::string note;
};

// One amount change per date, the later one in the draft winning, in date order.
std::map<std::string, ScheduledAmount> readAmountSchedule(const json::Value& draft) {
  std::map<std::string, ScheduledAmount> schedule;
  const json::Value* entries = json::arrayMember(draft, "amountSchedule");
  // A draft without a schedule yields an empty map, which makes validateBill leave the field out
  // of the record.
  if (entries == nullptr) return schedule;
  for (const json::Value& change : entries->GetArray()) {
    // One malformed entry refuses the whole draft instead of being skipped.
    if (!change.IsObject()) fail("Each amount change needs a date and amount.", "amountSchedule");
    std::string date = draftText(change, "effectiveDate");
    if (!isValidDate(date))
      fail("Each amount change needs a valid date (YYYY-MM-DD).", "amountSchedule");
    const double amount = draftNumber(change, "amount");
    // Written as a negation so that NaN, which compares false with everything, is refused along
    // with zero and negatives.
    if (!(amount > 0)) fail("Each amount change must be a positive number.", "amountSchedule");
    checkCeiling(amount, "amountSchedule", "One of the amounts looks too large — double-check it.");
    // Assigning through the key replaces the earlier entry as a whole. With 50 and then 60 for
    // 2024-03-01, the result is 60 with the second entry's note, even if that note is empty.
    schedule[std::move(date)] = {amount,
                                 freeText(change, "note", "note", kNoteLength, "amountSchedule")};
  }
  return schedule;
}

// The date must already have passed isValidDate, because the result of parseDate is dereferenced
// without a check.
int dayOfMonth(std::string_view validDate) {
  return parseDate(validDate)->day;
}

} // namespace

json::Value validateBill(const json::Value& draft, const json::Value& settings,
                         const json::Value& accounts, json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  requireFormValue(draft, "name", kNameRequired);
  const std::string name = freeText(draft, "name", "name", kNameLength);
  // This looks at the text that will be stored, so a name that freeText leaves empty is refused
  // too.
  if (name.empty()) fail(kNameRequired, "name");
  const bool income = draftText(draft, "direction") == "in";
  const json::Value* recurringFlag = json::member(draft, "recurring");
  // Just an explicit false makes a one-off bill. A missing flag or a value of another type counts
  // as recurring.
  const bool recurring = recurringFlag == nullptr || !recurringFlag->IsFalse();

  std::string frequency;
  std::string startDate;
  std::string endDate;
  std::string dueDate;
  double dueDay = 0;
  if (recurring) {
    frequency = draftText(draft, "frequency");
    // This fallback runs before the start date rule below, so an unknown frequency without a start
    // date is treated as monthly and needs a due day.
    if (!isKnownFrequency(frequency)) frequency = "monthly";
    if (draftGiven(draft, "startDate")) {
      startDate = draftText(draft, "startDate");
      if (!isValidDate(startDate))
        fail("A valid start date (YYYY-MM-DD) is required.", "startDate");
      // The start date decides the due day: 2024-05-17 gives 17, and a dueDay in the draft is not
      // read.
      dueDay = dayOfMonth(startDate);
    } else {
      // A day of the month is enough to place a monthly bill, but a weekly or yearly one also
      // needs a date to count from.
      if (frequency != "monthly") fail("A start date is required for this frequency.", "startDate");
      dueDay = draftNumber(draft, "dueDay");
      // The value is a double, so 15.5 has to be refused explicitly. Day 31 is accepted here
      // without regard to shorter months.
      if (!isWholeNumber(dueDay) || dueDay < 1 || dueDay > 31)
        fail("Due day must be a whole number between 1 and 31.", "dueDay");
    }
    if (draftGiven(draft, "endDate")) {
      endDate = draftText(draft, "endDate");
      if (!isValidDate(endDate)) fail("A valid end date (YYYY-MM-DD) is required.", "endDate");
      // Equal dates pass. A monthly bill given by due day alone has no start date to compare with,
      // so its end date just has to be valid.
      if (!startDate.empty() && endDate < startDate)
        fail("The end date must be on or after the start date.", "endDate");
    }
  } else {
    // Frequency, start date and end date stay empty for a one-off bill, whatever the draft holds
    // for them.
    dueDate = draftText(draft, "dueDate");
    if (!isValidDate(dueDate)) fail("A valid due date (YYYY-MM-DD) is required.", "dueDate");
    dueDay = dayOfMonth(dueDate);
  }

  const double amount = draftNumber(draft, "amount");
  if (!(amount > 0)) fail("Expected amount must be a positive number.", "amount");
  checkCeiling(amount, "amount");

  std::string category = freeText(draft, "category", "category", kNameLength);
  // The default is filled in before the reserved check, so that check sees the category that will
  // be stored.
  if (category.empty()) category = income ? "other" : "utilities";
  if (isReservedFor(category, income))
    fail("That category is reserved — pick another for this entry.", "category");

  // The account message names no field: the bill form shows it on its own.
  if (!draftHoldsFormValue(draft, "accountId")) fail(kNoSuchAccount);
  const std::string accountId = draftText(draft, "accountId");
  // Without a known account list the id is accepted as given. With one, the account must exist and
  // be active.
  if (!accountId.empty() && Accounts(accounts).known()) {
    const json::Value* account = Accounts(accounts).find(accountId);
    if (account == nullptr || !Accounts::isActive(*account)) fail(kNoSuchAccount);
  }
  const std::string note = freeText(draft, "note", "note", kNoteLength);
  requireFormValue(draft, "holdingId", "That holding does not exist.");
  // Lower-casing makes group names that differ just in case end up as the same group.
  const std::string group = jsLowerCase(freeText(draft, "group", "group", kNameLength));

  const std::map<std::string, ScheduledAmount> schedule = readAmountSchedule(draft);

  // The record is marked active whatever the draft says about it, while autoPay and estimate need
  // an explicit true in the draft.
  RecordBuilder record(allocator);
  record.text("name", name)
      .text("direction", income ? "in" : "out")
      .flag("recurring", recurring)
      .optionalText("frequency", frequency)
      .number("dueDay", dueDay)
      .optionalText("dueDate", dueDate)
      .optionalText("startDate", startDate)
      .optionalText("endDate", endDate)
      .number("amount", amount)
      .text("currency", draftCurrency(draft, "currency", household.home))
      .text("category", category)
      .flag("active", true)
      .flag("autoPay", json::isTrue(draft, "autoPay"))
      .flag("estimate", json::isTrue(draft, "estimate"))
      .optionalText("note", note)
      .optionalText("accountId", accountId)
      .optionalText("holdingId", draftText(draft, "holdingId"));
  if (!schedule.empty()) {
    json::Value changes(rapidjson::kArrayType);
    // The map iterates by ascending date, so the stored array is sorted even if the draft was not.
    for (const auto& [date, change] : schedule) {
      RecordBuilder entry(allocator);
      entry.text("effectiveDate", date).number("amount", change.amount);
      entry.optionalText("note", change.note);
      changes.PushBack(entry.take(), allocator);
    }
    record.value("amountSchedule", std::move(changes));
  }
  record.optionalText("group", group);
  return record.take();
}

} // namespace quorrel
