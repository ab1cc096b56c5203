// Payment lookups, amounts and counting of bill occurrences.
#include "client/home/dashboard/figures/bill_states.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/bill_occurrences.h"
#include "client/core/operations/operation_support.h"
#include "client/home/dashboard/figures/entry_fields.h"

namespace quorrel::dashboard {
namespace {

std::string occurrenceKey(std::string_view billId, std::string_view date) {
  return std::string(billId).append(1, '\n').append(date);
}

} // namespace

BillPayments::BillPayments(const json::Value& payments, std::string_view month) {
  if (!payments.IsArray()) return;
  for (const json::Value& payment : payments.GetArray()) {
    const std::string_view date = json::stringMember(payment, "occurrenceDate");
    if (!month.empty() && date.substr(0, 7) != month) continue;
    byOccurrence_.emplace(occurrenceKey(json::stringMember(payment, "billId"), date), &payment);
  }
}

const json::Value* BillPayments::find(std::string_view billId, std::string_view date) const {
  const auto found = byOccurrence_.find(occurrenceKey(billId, date));
  return found == byOccurrence_.end() ? nullptr : found->second;
}

double scheduledAmount(const json::Value& bill, std::string_view date) {
  const json::Value* schedule = json::arrayMember(bill, "amountSchedule");
  if (!schedule || schedule->Empty()) return json::numberMember(bill, "amount").value_or(0);
  double amount = json::numberMember((*schedule)[0], "amount").value_or(0);
  for (json::SizeType index = 1; index < schedule->Size(); ++index) {
    if (json::stringMember((*schedule)[index], "effectiveDate") > date) break;
    amount = json::numberMember((*schedule)[index], "amount").value_or(0);
  }
  return amount;
}

bool countsAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                  std::string_view today) {
  if (payment && json::isTrue(*payment, "skipped")) return false;
  if (payment && json::isTrue(*payment, "paid")) return true;
  return json::isTrue(bill, "autoPay") && !json::isTrue(bill, "estimate") && date <= today;
}

bool shownAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                 std::string_view today) {
  if (payment && json::isTrue(*payment, "skipped")) return false;
  if (json::isTrue(bill, "autoPay") && date <= today) return true;
  return payment && json::isTrue(*payment, "paid");
}

std::vector<DatedEffect> countedBillEffects(const json::Value& bills, const BillPayments& payments,
                                            const json::Value& account, std::string_view today,
                                            double defaultRate) {
  std::vector<DatedEffect> effects;
  if (!isActiveAccount(account) || !bills.IsArray()) return effects;
  const std::string_view accountId = json::stringMember(account, "id");
  const std::string_view accountCurrency = json::stringMember(account, "currency");
  const std::string_view reconciledOn = json::stringMember(account, "reconciledOn");
  const std::string from = isValidDate(reconciledOn) ? addDays(reconciledOn, 1) : "1970-01-01";
  for (const json::Value& bill : bills.GetArray()) {
    if (!operations::isActiveRecord(bill) || json::stringMember(bill, "accountId") != accountId)
      continue;
    const std::string_view billId = json::stringMember(bill, "id");
    for (std::string& date : operations::accounts::billOccurrences(bill, from, today)) {
      const json::Value* payment = payments.find(billId, date);
      if (!countsAsPaid(bill, payment, date, today)) continue;
      if (payment && !json::stringMember(*payment, "transactionId").empty()) continue;
      const std::optional<double> paid =
          payment ? json::numberMember(*payment, "amount") : std::nullopt;
      EntryFields entry;
      entry.type = json::stringMember(bill, "direction") == "in" ? "income" : "payment";
      entry.amount = paid ? *paid : scheduledAmount(bill, date);
      entry.currency = payment ? json::stringMember(*payment, "currency") : std::string_view();
      if (entry.currency.empty()) entry.currency = json::stringMember(bill, "currency");
      const double effect = effectOnAccount(entry, accountCurrency, defaultRate);
      effects.push_back({std::move(date), effect});
    }
  }
  return effects;
}

} // namespace quorrel::dashboard
