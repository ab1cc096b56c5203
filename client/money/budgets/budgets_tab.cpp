// Filling the Budgets tab from the budget figures: the month's summary, its bar, and one row per
// category with its budget, spend, what is left and its state.
#include "client/money/budgets/budgets_tab.h"

#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/home/display/money_format.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/household_figures.h"
#include "client/money/planning/planning_page.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quorrel::budgets {
namespace {

std::string percent(double share) {
  return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100))) + "%";
}

std::string_view field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// The budget as typed back into its field: plain digits, no grouping, cents only when present.
std::string plainAmount(double amount) {
  const double cents = std::round(amount * 100) / 100;
  return json::numberToString(cents);
}

std::string monthLabel(std::string_view month) {
  static constexpr const char* kNames[] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
  const int number = *monthKeyNumber(month);
  return std::string(kNames[number % 12]) + " " + std::to_string(number / 12);
}

} // namespace

web::Html budgetsTab(const web::PageRequest& request) {
  const operations::FinanceData data = request.services.household.data();
  const json::Value& settings = data.settings();
  const std::shared_ptr<const HouseholdFigures> figures = householdFigures(data);
  const display::CurrencyConverter& converter = figures->converter;
  const std::string today = localToday();
  std::string month(field(request.request.parameters, "month"));
  if (!isValidMonth(month)) month = monthOf(today);
  const std::string_view locale = json::stringMember(settings, "locale");
  const std::string_view homeText = json::stringMember(settings, "homeCurrency");
  const std::string home(homeText.empty() ? "USD" : homeText);
  const display::MoneyFormat format(locale.empty() ? "en-US" : locale);

  const Ledger& ledger = figures->ledger;
  const int number = *monthKeyNumber(month);
  const Sums bills = billsByCategory(data, converter, month, today);
  const std::vector<BudgetRow> rows = budgetRows(ledger, settings, bills, number);

  double expected = 0;
  for (const BudgetRow& row : rows)
    expected += row.expected;
  const double spent = ledger.spendInMonth(number);
  const double scale = std::max({expected, spent, 1.0});

  web::ViewData view;
  view.set("month", month);
  view.set("monthLabel", monthLabel(month));
  view.set("previous", monthKeyOf(number - 1));
  view.set("next", monthKeyOf(number + 1));
  view.set("spent", format.format(spent, home));
  view.set("expected", format.format(expected, home));
  view.set("left", format.format(std::max(0.0, expected - spent), home));
  view.set("used",
           expected > 0
               ? std::to_string(static_cast<int>(std::lround(spent / expected * 100))) + "% used"
               : std::string("nothing expected"));
  view.set("filled", percent(std::min(spent, expected) / scale));
  view.set("overflow", spent > expected ? percent((spent - expected) / scale) : "0%");
  view.set("over", spent > expected);

  web::ViewData list = web::ViewData::list();
  for (const BudgetRow& row : rows) {
    web::ViewData item;
    item.set("category", row.category);
    item.set("kind", rowKindName(row.kind));
    item.set("spent", format.format(row.actual, home));
    item.set("budgeted", row.budgeted);
    item.set("budgetText", row.budgeted ? format.format(row.budget, home) : "Set budget");
    item.set("budgetValue", row.budgeted ? plainAmount(row.budget) : "");
    const double ceiling = row.carryover == 0 ? row.budget : std::max(0.0, row.effective);
    std::string stripe = "flat";
    if (row.budgeted) {
      const double remaining = ceiling - row.actual;
      item.set("left", format.format(remaining, home));
      if (ceiling > 0) {
        const long used = std::lround(row.actual / ceiling * 100);
        item.set("percent", std::to_string(used) + "%");
        stripe = row.actual > ceiling ? "over" : used >= 85 ? "warn" : "good";
      } else {
        stripe = row.actual > ceiling ? "over" : "good";
      }
      item.set("fill", percent(ceiling > 0 ? row.actual / ceiling : row.actual > 0 ? 1 : 0));
    } else {
      item.set("left", "");
      item.set("fill", percent(row.expected > 0 ? row.actual / row.expected : 0));
      if (row.typical > 0) item.set("typical", "Typical " + format.format(row.typical, home));
    }
    if (row.bill > 0) item.set("bill", "Bill " + format.format(row.bill, home));
    if (row.carryover != 0)
      item.set("rollover", std::string("Rollover carried in: ") + (row.carryover > 0 ? "+" : "−") +
                               format.format(std::fabs(row.carryover), home) +
                               ". This month's effective limit is " +
                               format.format(std::max(0.0, row.effective), home) + ".");
    item.set("stripe", stripe);
    list.push(std::move(item));
  }
  view.set("rows", std::move(list));
  view.set("empty", rows.empty());
  return request.services.templates.render("money/budgets/budgets_tab.html", view);
}

void registerBudgetsTab(planning::PlanningPage& page) {
  page.setTab("budgets", budgetsTab);
}

} // namespace quorrel::budgets
