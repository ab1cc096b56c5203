// Linked loans and monthly bill estimates.
#include "client/home/accounts/figures/account_facts.h"

#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>

namespace quorrel::accounts {
namespace {

// Derives an account's card facts from the bill records and the account rows already built. A
// monthly estimate takes a bill's amount in force today, converts it to the home currency and
// scales it by this yearly count. Loan debts come straight from the rows, whose balances are
// already in the home currency.
double periodsPerYear(std::string_view frequency) {
  if (frequency == "weekly") return 52;
  if (frequency == "biweekly") return 26;
  if (frequency == "quarterly") return 4;
  if (frequency == "semiannual") return 2;
  if (frequency == "yearly") return 1;
  // Monthly, missing and unknown frequencies all count as 12, which leaves the amount unchanged
  // after the division by 12.
  return 12;
}

// The first scheduled amount, then each later one in force on the date.
double amountOn(const json::Value& bill, std::string_view date) {
  const json::Value* schedule = json::arrayMember(bill, "amountSchedule");
  if (!schedule || schedule->Empty()) return json::numberMember(bill, "amount").value_or(0);
  // The first scheduled amount applies even when its own date is still ahead.
  double amount = json::numberMember((*schedule)[0], "amount").value_or(0);
  for (json::SizeType index = 1; index < schedule->Size(); ++index) {
    const json::Value& change = (*schedule)[index];
    // Stopping here relies on the schedule being in date order. With 100 first, 120 from March and
    // 150 from June, a date in April gives 120; a change dated on the day itself already applies.
    if (json::stringMember(change, "effectiveDate") > date) break;
    amount = json::numberMember(change, "amount").value_or(0);
  }
  return amount;
}

bool isRecurring(const json::Value& bill) {
  const json::Value* recurring = json::member(bill, "recurring");
  // Only an explicit false makes a bill one-off; a missing field counts as recurring.
  return !(recurring && recurring->IsFalse());
}

} // namespace

double owedOnLinkedLoans(std::string_view assetId, std::span<const AccountRow> rows) {
  // A loan with a positive balance adds 0, so an overpaid loan does not reduce what the others
  // owe.
  double owed = 0;
  for (const AccountRow& row : rows)
    if (row.active && row.kind == "loan" &&
        json::stringMember(*row.account, "linkedAssetId") == assetId)
      owed += std::max(0.0, -row.balance);
  return owed;
}

MonthlyBills monthlyBills(const json::Value& bills, std::string_view accountId,
                          const display::CurrencyConverter& converter, std::string_view today) {
  MonthlyBills monthly;
  if (!bills.IsArray()) return monthly;
  for (const json::Value& bill : bills.GetArray()) {
    if (!bill.IsObject() || !operations::isActiveRecord(bill) || !isRecurring(bill) ||
        json::stringMember(bill, "accountId") != accountId)
      continue;
    const double home =
        converter.toHome({amountOn(bill, today), json::stringMember(bill, "currency"), 0, today})
            .amount;
    // A weekly bill of 120 comes to 120 × 52 / 12 = 520 a month.
    const double perMonth = home * periodsPerYear(json::stringMember(bill, "frequency")) / 12;
    (json::stringMember(bill, "direction") == "in" ? monthly.income : monthly.bills) += perMonth;
  }
  return monthly;
}

// Unlike the monthly estimate, this counts one-off bills as well, so it can be true while the
// estimate is zero.
bool hasActiveBill(const json::Value& bills, std::string_view accountId) {
  if (!bills.IsArray()) return false;
  return std::any_of(bills.GetArray().begin(), bills.GetArray().end(),
                     [&](const json::Value& bill) {
                       return bill.IsObject() && operations::isActiveRecord(bill) &&
                              json::stringMember(bill, "accountId") == accountId;
                     });
}

} // namespace quorrel::accounts
