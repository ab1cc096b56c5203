// The bill form as plain functions: what a new or edited scheduled entry starts with, the checks
// it runs and the draft it sends.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::entry {
struct EntryHousehold;
}

namespace quorrel::bills {

// The schedule field's value for a one-time entry; the others are the frequency values.
inline constexpr std::string_view kOneTime = "once";

struct AmountChangeRow {
  std::string date;   // YYYY-MM-DD, or empty
  std::string amount; // as typed
};

// What the form holds, as typed.
struct BillInput {
  std::string name;
  bool income = false;
  std::string accountId;
  std::string schedule = "monthly"; // a frequency value or kOneTime
  std::string startDate;
  std::string endDate;
  std::string dueDate;
  std::string amount;
  std::string category;    // a choice of the picker, "other", or empty
  std::string description; // the "Other" text
  std::string group;
  std::string note;
  bool changesOverTime = false;
  bool estimate = false;
  bool autoCount = true;
  std::vector<AmountChangeRow> changes;
  // For a stored monthly bill that falls on a due day and has no start: the start date the form
  // shows for it. Saved unchanged, the bill keeps its due day and its whole history.
  std::string shownStartForDueDay;

  bool recurring() const { return schedule != kOneTime; }
};

// A new entry: an expense, monthly, starting (and due) today, Auto-count on, not an estimate, on
// the active home-currency cash account, else the first active account that is not a manual
// asset.
BillInput newBillInput(const entry::EntryHousehold& household, std::string_view today);

// The form of a stored bill. A bill with only a due day starts this month on min(due day, 28).
BillInput loadBillInput(const json::Value& bill, const entry::EntryHousehold& household,
                        std::string_view today);

// A detected recurring charge accepted as an entry: an outgoing recurring estimate named after
// the payee, in the home currency, starting on the next date.
BillInput candidateBillInput(std::string_view payee, std::string_view category,
                             std::string_view frequency, double amount, std::string_view nextDate,
                             const entry::EntryHousehold& household);

// "Amount changes over time" switched on: one row of the start date (else today) and the amount.
void startAmountChanges(BillInput& input, std::string_view today);
// "Add a change": a row dated today with the amount in effect today, else the entered amount.
void addAmountChange(BillInput& input, std::string_view localeTag, std::string_view today);
// "Remove this amount"; removing the last row switches the feature off and moves that row's
// amount into the expected amount.
void removeAmountChange(BillInput& input, std::size_t index);

// The amount of the latest valid row dated today or earlier, else of the first valid row;
// nothing without a valid row.
std::optional<double> amountInEffect(const BillInput& input, std::string_view localeTag,
                                     std::string_view today);

struct BillSubmission {
  entry::FormErrors errors;
  json::Document draft{rapidjson::kObjectType};
  bool ok() const { return errors.empty(); }
};

// The form's checks, then the record's own (validateBill), whose amount messages sit on the
// amount changes while they are on. Any failure without a general message adds "Required Fields
// Need Input". `editing` is the stored bill when editing.
BillSubmission submitBill(const BillInput& input, const entry::EntryHousehold& household,
                          const json::Value* editing, std::string_view today);

} // namespace quorrel::bills
