// Building the occurrence list of a range.
#include "client/money/bills/figures/occurrence_list.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/occurrences.h"
#include "client/core/json_access.h"

#include <unordered_set>

namespace quorrel::bills {
namespace {

// Pairs each date of the bills' schedules with its payment record and works out how the pair
// counts. occurrencesBetween filters the bills, looks each date up in the payment index and passes
// both to occurrenceOf, which asks the counting rules for amount, currency and paid state. The ids
// gathered here serve only as a filter during that call. The returned entries point into the bill
// and payment records instead of copying them, so those documents must outlive the list.
std::unordered_set<std::string_view> inactiveAccounts(const json::Value& accounts) {
  std::unordered_set<std::string_view> inactive;
  if (!accounts.IsArray()) return inactive;
  for (const json::Value& account : accounts.GetArray())
    if (account.IsObject() && !isActive(account))
      inactive.insert(json::stringMember(account, "id"));
  return inactive;
}

} // namespace

Occurrence occurrenceOf(const json::Value& bill, const json::Value* payment, std::string date,
                        std::string_view today) {
  Occurrence occurrence;
  occurrence.bill = &bill;
  occurrence.payment = payment;
  occurrence.amount = occurrenceAmount(bill, payment, date);
  occurrence.currency = occurrenceCurrency(bill, payment);
  occurrence.income = json::stringMember(bill, "direction") == "in";
  occurrence.skipped = isSkipped(payment);
  occurrence.shownPaid = shownAsPaid(bill, payment, date, today);
  occurrence.countsPaid = countsAsPaid(bill, payment, date, today);
  occurrence.status = displayStatus(bill, payment, date, today);
  // Moved last, because the amount, paid and status calls above still read the date.
  occurrence.date = std::move(date);
  return occurrence;
}

std::vector<Occurrence> occurrencesBetween(const json::Value& bills, const PaymentIndex& payments,
                                           const json::Value& accounts,
                                           const OccurrenceQuery& query) {
  std::vector<Occurrence> list;
  if (!bills.IsArray()) return list;
  // Under AnyAccount the set stays empty, so the account test below drops no bill.
  const std::unordered_set<std::string_view> inactive =
      query.accounts == AccountRule::ActiveAccountOnly ? inactiveAccounts(accounts)
                                                       : std::unordered_set<std::string_view>();
  for (const json::Value& bill : bills.GetArray()) {
    if (!bill.IsObject() || !isActive(bill)) continue;
    const std::string_view accountId = json::stringMember(bill, "accountId");
    // Only listed inactive accounts are in the set, so a bill that names no account, or one
    // missing from the list, is kept.
    if (!accountId.empty() && inactive.contains(accountId)) continue;
    const std::string_view billId = json::stringMember(bill, "id");
    for (std::string& date : occurrences(bill, query.from, query.to)) {
      // The lookup must come before the next statement, which moves the date away.
      const json::Value* payment = payments.find(billId, date);
      list.push_back(occurrenceOf(bill, payment, std::move(date), query.today));
    }
  }
  return list;
}

} // namespace quorrel::bills
