// Every occurrence of the household's active bills in a range, with how each one counts.
#pragma once

#include "client/core/bills/occurrence_counting.h"
#include "client/core/bills/payment_index.h"
#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::bills {

struct Occurrence {
  const json::Value* bill = nullptr;
  const json::Value* payment = nullptr; // null when the occurrence has no record
  std::string date;
  double amount = 0;         // 0 when skipped; the recorded amount; else the one in force
  std::string_view currency; // the payment's, else the bill's
  bool income = false;       // a bill of direction `in`
  bool skipped = false;
  bool shownPaid = false;  // shownAsPaid
  bool countsPaid = false; // countsAsPaid
  DisplayStatus status = DisplayStatus::Recurring;
};

// Which bills take part: every active bill, or (as the calendar shows them) only those whose
// account, when they name one that exists, is active.
enum class AccountRule { AnyAccount, ActiveAccountOnly };

struct OccurrenceQuery {
  std::string_view from;
  std::string_view to;
  std::string_view today;
  AccountRule accounts = AccountRule::AnyAccount;
};

// The occurrences bill by bill in list order, each bill's in date order, skipped ones included
// (marked). `accounts` is read only for AccountRule::ActiveAccountOnly.
std::vector<Occurrence> occurrencesBetween(const json::Value& bills, const PaymentIndex& payments,
                                           const json::Value& accounts,
                                           const OccurrenceQuery& query);

// One occurrence of one bill on a date, counted on `today`.
Occurrence occurrenceOf(const json::Value& bill, const json::Value* payment, std::string date,
                        std::string_view today);

} // namespace quorrel::bills
