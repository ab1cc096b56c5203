// The budgets and spending reports: the same figures the pages read, written as JSON.
#include "client/money/budgets/figures/budget_report.h"

#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/money/budgets/figures/typical_month.h"

#include <cmath>

namespace quorrel::budgets {
namespace {

// Writes a month's budget rows, or its spending sums, as JSON text. Both reports build a currency
// converter from the finance data, then a ledger on top of it, and draw their figures from that
// ledger; bills are worked out separately and also depend on `today`. Amounts are rounded to two
// decimals only as they are written, so the calculations run on unrounded values.
double cents(double amount) {
  const double rounded = std::round(amount * 100) / 100;
  return rounded == 0 ? 0 : rounded; // never -0
}

display::CurrencyConverter converterOf(const operations::FinanceData& data) {
  // Without a document the converter is built from this empty object, so a report can still be
  // made.
  static const json::Value empty(rapidjson::kObjectType);
  return display::CurrencyConverter(
      display::householdMoneyOf(data.document() ? *data.document() : empty));
}

// The allocator has to be that of the report the object will be added to, since the object is
// moved in and not copied.
json::Value sumsJson(const Sums& sums, json::Allocator& allocator) {
  json::Value object(rapidjson::kObjectType);
  // Each sum is rounded by itself, so the written parts need not add up to the written total:
  // three sums of 0.004 are each written as 0, while their total of 0.012 is written as 0.01.
  for (const auto& [name, amount] : sums)
    json::setMember(object, name, cents(amount), allocator);
  return object;
}

const json::Value& groupsOf(const json::Value& settings) {
  // The fallback is static because the function returns a reference, which must stay valid after
  // the call.
  static const json::Value empty(rapidjson::kObjectType);
  const json::Value* groups = json::objectMember(settings, "categoryGroups");
  return groups ? *groups : empty;
}

} // namespace

std::string budgetsReportJson(const operations::FinanceData& data, std::string_view month,
                              std::string_view today) {
  const display::CurrencyConverter converter = converterOf(data);
  const Ledger ledger(data, converter);
  const Sums bills = billsByCategory(data, converter, month, today);
  json::Document report(rapidjson::kObjectType);
  json::Allocator& allocator = report.GetAllocator();
  json::setMember(report, "month", month, allocator);
  json::Value rows(rapidjson::kArrayType);
  // The month must already be a valid month key, as the parsed number is used without a check.
  for (const BudgetRow& row : budgetRows(ledger, data.settings(), bills, *monthKeyNumber(month))) {
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "category", row.category, allocator);
    json::setMember(item, "expected", cents(row.expected), allocator);
    json::setMember(item, "actual", cents(row.actual), allocator);
    json::setMember(item, "bill", cents(row.bill), allocator);
    json::setMember(item, "budget", cents(row.budget), allocator);
    json::setMemberBool(item, "budgeted", row.budgeted, allocator);
    json::setMember(item, "typical", cents(row.typical), allocator);
    json::setMember(item, "kind", rowKindName(row.kind), allocator);
    json::setMember(item, "carryover", cents(row.carryover), allocator);
    json::setMember(item, "effective", cents(row.effective), allocator);
    // PushBack moves the item into the array and leaves it null, which is why each row builds a
    // new one.
    rows.PushBack(item, allocator);
  }
  // This also moves, so the array has to be complete before it is added.
  report.AddMember("rows", rows, allocator);
  return json::stringify(report);
}

std::string spendingReportJson(const operations::FinanceData& data, std::string_view month,
                               std::string_view today) {
  const display::CurrencyConverter converter = converterOf(data);
  const Ledger ledger(data, converter);
  // The same precondition holds here: `month` has to parse as a month key.
  const int number = *monthKeyNumber(month);
  const MonthSums sums = monthSums(ledger, number, groupsOf(data.settings()), data.accounts());
  json::Document report(rapidjson::kObjectType);
  json::Allocator& allocator = report.GetAllocator();
  json::setMember(report, "month", month, allocator);
  json::setMember(report, "total", cents(sums.total), allocator);
  report.AddMember("byCategory", sumsJson(sums.byCategory, allocator), allocator);
  report.AddMember("byGroup", sumsJson(sums.byGroup, allocator), allocator);
  report.AddMember("byTag", sumsJson(sums.byTag, allocator), allocator);
  report.AddMember("byMethod", sumsJson(sums.byMethod, allocator), allocator);
  report.AddMember("byAccount", sumsJson(sums.byAccount, allocator), allocator);
  // This covers every category the ledger lists as ever spent, so a category can have a typical
  // amount here while missing from byCategory for the month.
  Sums typical;
  for (const auto& [category, amount] : ledger.everSpent())
    typical[category] = typicalMonth(ledger, category, number);
  report.AddMember("typical", sumsJson(typical, allocator), allocator);
  // Bills serve only the expected total in this report; the sums above do not use them.
  const Sums bills = billsByCategory(data, converter, month, today);
  json::setMember(report, "expected",
                  cents(expectedCost(ledger, data.settings(), bills, number).total), allocator);
  return json::stringify(report);
}

} // namespace quorrel::budgets
