// The state of bill occurrences as the dashboard reads it: payment records found by occurrence,
// scheduled amounts, whether an occurrence counts or shows as paid, and what counted occurrences
// add to an account's balance.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel::dashboard {

// The household's payment records by bill and occurrence date, looked up in constant time (the
// first record of an occurrence wins). With a month (YYYY-MM), only that month's are kept.
class BillPayments {
public:
  explicit BillPayments(const json::Value& payments, std::string_view month = {});
  const json::Value* find(std::string_view billId, std::string_view date) const;

private:
  std::unordered_map<std::string, const json::Value*> byOccurrence_;
};

// The first scheduled amount, then each later one in force on the date; the bill's `amount`
// without a schedule.
double scheduledAmount(const json::Value& bill, std::string_view date);

// For balances and statuses: skipped no; marked paid yes; an auto-counted bill that is not an
// estimate once its date has come.
bool countsAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                  std::string_view today);
// For lists: skipped no; an auto-counted bill once its date has come, estimate or not; else the
// paid mark.
bool shownAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                 std::string_view today);

struct DatedEffect {
  std::string date;
  double effect = 0; // in the account's currency
};

// What counted occurrences add to an active account, as the account balances count them
// (billEntriesForAccount): each active bill on the account, from the day after its last
// reconciliation to today, every occurrence that counts as paid and has no entry of its own, as
// income for a bill of direction `in`, else as a payment, of the recorded amount (else the
// scheduled one) in the recorded currency (else the bill's). The payments are looked up through
// the index, so a household with years of payment records stays fast.
std::vector<DatedEffect> countedBillEffects(const json::Value& bills, const BillPayments& payments,
                                            const json::Value& account, std::string_view today,
                                            double defaultRate);

} // namespace quorrel::dashboard
