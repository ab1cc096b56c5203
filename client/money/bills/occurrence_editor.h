// The occurrence editor as plain functions: what it starts with, its status line, the entries it
// can link, and the operation a save sends.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::bills {

struct OccurrenceInput {
  std::string amount; // as typed
  bool paid = false;
  std::string paidDate;
  bool skipped = false;
  std::string transactionId; // the entry that paid it; empty for none
};

// The payment's state, its amount or else the occurrence's scheduled amount (in the locale's
// number format), and the occurrence date as the paid date when none is recorded.
OccurrenceInput loadOccurrenceInput(const json::Value& bill, const json::Value* payment,
                                    std::string_view date, std::string_view localeTag);

// For an occurrence neither skipped nor counted as paid on or before today: "Not received yet."
// or "Expected today." for income, "Overdue." or "Due today." for an expense; else empty.
std::string_view occurrenceStatusLine(const json::Value& bill, const json::Value* payment,
                                      std::string_view date, std::string_view today);

// Entries that may have paid the occurrence: payments (or incomes, for an incoming bill) within
// two weeks of the date, on the bill's account when it has one, nearest first, at most 20.
std::vector<const json::Value*>
linkableEntries(const json::Value& bill, const json::Value& transactions, std::string_view date);

struct OccurrenceSave {
  entry::FormErrors errors;
  json::Document payload{rapidjson::kObjectType};
  bool ok() const { return errors.empty(); }
};

// `setOccurrence` with the amount (none when skipping), `skipped`, `paid` and `paidDate` (none for
// an auto-counted bill) and the linked entry (`transactionId`, empty to unlink). An amount that is
// not a number of 0 or more (and within the ceiling) is refused under `amount`.
OccurrenceSave saveOccurrence(const json::Value& bill, std::string_view date,
                              const OccurrenceInput& input, std::string_view localeTag);

// `setOccurrence` with no state: the occurrence goes back to its schedule.
json::Document clearOccurrence(std::string_view billId, std::string_view date);

} // namespace quorrel::bills
