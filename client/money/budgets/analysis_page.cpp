// Filling /analysis from the budget figures: one ledger read per request, then the chosen tab.
#include "client/money/budgets/analysis_page.h"

#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/rules/categories.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/home/display/money_format.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/household_figures.h"
#include "client/money/budgets/figures/month_lead.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/money/budgets/figures/typical_month.h"
#include "client/money/budgets/month_columns.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quorrel::budgets {
namespace {

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

std::string_view field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

std::string address(std::string_view tab, std::string_view month) {
  std::string href = "/analysis?";
  if (tab != "month") href += "tab=" + std::string(tab) + "&";
  return href + "month=" + std::string(month);
}

struct Look {
  display::MoneyFormat format;
  std::string home;
  std::string money(double amount) const { return format.format(amount, home); }
};

std::vector<Column> monthColumns(const Ledger& ledger, int month, const Look& look, bool net) {
  std::vector<Column> columns;
  for (int back = 11; back >= 0; --back) {
    const int each = month - back;
    const double value =
        net ? ledger.incomeInMonth(each) - ledger.spendInMonth(each) : ledger.spendInMonth(each);
    columns.push_back({std::string(kMonthNames[each % 12]).substr(0, 3), look.money(value), value});
  }
  return columns;
}

web::ViewData monthTab(const Ledger& ledger, const operations::FinanceData& data,
                       const display::CurrencyConverter& converter, std::string_view month,
                       std::string_view today, const Look& look) {
  const int number = *monthKeyNumber(month);
  const int current = *monthKeyNumber(today.substr(0, 7));
  const Sums bills = billsByCategory(data, converter, month, today);
  const ExpectedCost cost = expectedCost(ledger, data.settings(), bills, number);
  const double spent = ledger.spendInMonth(number);
  const AverageMonth usual = averageMonth(ledger, number);

  MonthLeadInput input;
  input.tense = number < current    ? MonthTense::Past
                : number == current ? MonthTense::Current
                                    : MonthTense::Future;
  input.monthName = kMonthNames[number % 12];
  input.spent = spent;
  input.projected = cost.total;
  if (input.tense == MonthTense::Current) {
    const int day = std::stoi(std::string(today.substr(8, 2)));
    input.shareGone = static_cast<double>(day) / daysInMonth(number / 12, number % 12 + 1);
  }
  input.historyMonths = usual.historyMonths;
  input.usual = usual.spend;
  const MonthLead lead = monthLead(input);

  web::ViewData view;
  view.set("badge", lead.badge);
  view.set("headline", lead.headline);
  view.set("detail", lead.detail);
  view.set("spent", look.money(spent));
  view.set("projected", look.money(cost.total));
  view.set("toCome", look.money(std::max(0.0, cost.total - spent)));
  if (comparesWithUsual(input)) {
    const double basis = input.tense == MonthTense::Past ? spent : cost.total;
    const double difference = basis - usual.spend;
    view.set("versusUsual", look.money(std::fabs(difference)) + " " +
                                (input.tense == MonthTense::Past ? "" : "projected ") +
                                (difference >= 0 ? "above usual" : "below usual"));
  } else {
    view.set("versusUsual", usual.historyMonths == 0
                                ? std::string("No earlier months to compare with")
                                : "Not enough history to compare (" +
                                      std::to_string(usual.historyMonths) + " mo)");
  }

  const MonthSums sums = monthSums(ledger, number, json::emptyObject(), data.accounts());
  std::vector<std::pair<std::string, double>> categories(sums.byCategory.begin(),
                                                         sums.byCategory.end());
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  const double largest = categories.empty() ? 1 : std::max(categories.front().second, 1e-9);
  web::ViewData list = web::ViewData::list();
  for (std::size_t index = 0; index < categories.size() && index < 5; ++index) {
    const auto& [category, amount] = categories[index];
    web::ViewData item;
    item.set("category", category);
    item.set("href",
             "/analysis?month=" + std::string(month) + "&category=" + web::percentEncode(category));
    item.set("amount", look.money(amount));
    item.set("share",
             std::to_string(sums.total > 0 ? std::lround(amount / sums.total * 100) : 0) + "%");
    item.set("width", std::to_string(std::lround(amount / largest * 100)) + "%");
    list.push(std::move(item));
  }
  view.set("categories", std::move(list));
  view.set("noSpend", categories.empty());
  return view;
}

web::ViewData flowTab(const Ledger& ledger, std::string_view month, const Look& look) {
  const int number = *monthKeyNumber(month);
  const std::string name = kMonthNames[number % 12];
  const double in = ledger.incomeInMonth(number);
  const double spent = ledger.spendInMonth(number);
  const double net = in - spent;
  web::ViewData view;
  view.set("moneyIn", look.money(in));
  view.set("spent", look.money(spent));
  view.set("net", look.money(net));
  if (in <= 0) {
    view.set("headline", "No income logged yet");
    view.set("detail", "Log income to see how " + name + " nets out.");
  } else if (net > 0) {
    const double kept = net / in;
    view.set("headline",
             "You kept " + std::to_string(std::lround(kept * 100)) + "% of what came in");
    view.set("detail", kept >= 0.30   ? std::string("A strong month for setting money aside.")
                       : kept >= 0.10 ? std::string("Income comfortably covered spending.")
                                      : "Income edged out spending this " + name + ".");
  } else if (net < 0) {
    view.set("headline", "Spending outran income");
    view.set("detail", "You dipped into savings this " + name + ".");
  } else {
    view.set("headline", "Income and spending broke even");
    view.set("detail", "Nothing left over, nothing overspent.");
  }
  view.set("chart", columnChartSvg(monthColumns(ledger, number, look, true),
                                   "Net cash flow, last 12 months"));
  return view;
}

web::ViewData trendsTab(const Ledger& ledger, std::string_view month, const Look& look) {
  const int number = *monthKeyNumber(month);
  web::ViewData view;
  view.set("chart", columnChartSvg(monthColumns(ledger, number, look, false),
                                   "Spending each month, last 12 months"));
  double earned = 0, spent = 0;
  for (int each = number - number % 12; each <= number; ++each) {
    earned += ledger.incomeInMonth(each);
    spent += ledger.spendInMonth(each);
  }
  view.set("year", std::to_string(number / 12));
  view.set("earned", look.money(earned));
  view.set("yearSpent", look.money(spent));
  return view;
}

// "Category detail": the month against the category's typical, its trend and its payments.
web::ViewData categoryDetail(const Ledger& ledger, std::string_view category,
                             std::string_view month, std::string_view today, const Look& look) {
  const int number = *monthKeyNumber(month);
  const bool current = month == today.substr(0, 7);
  const double share = current ? static_cast<double>(std::stoi(std::string(today.substr(8, 2)))) /
                                     daysInMonth(number / 12, number % 12 + 1)
                               : 1.0;
  const double spent = ledger.categorySpend(category, number);
  const double typical = typicalMonth(ledger, category, number) * share;
  const double difference = spent - typical;
  web::ViewData view;
  view.set("category", category);
  view.set("spent", look.money(spent));
  view.set("typicalLabel", share < 1 ? "Typical so far" : "Typical");
  view.set("typical", look.money(typical));
  view.set("difference", (difference > 0   ? "+"
                          : difference < 0 ? "−"
                                           : "") +
                             look.money(std::fabs(difference)));
  view.set("tone", difference > 0.5 ? "outflow" : difference < -0.5 ? "inflow" : "muted");
  std::vector<Column> columns;
  for (int back = 5; back >= 0; --back) {
    const double value = ledger.categorySpend(category, number - back);
    columns.push_back(
        {std::string(kMonthNames[(number - back) % 12]).substr(0, 3), look.money(value), value});
  }
  view.set("chart", columnChartSvg(columns, "Spending trend of " + std::string(category)));
  web::ViewData payments = web::ViewData::list();
  int count = 0;
  for (const LedgerEntry& entry : ledger.spendingIn(number))
    for (const SpendPart& part : entry.parts)
      if (part.category == category) {
        web::ViewData item;
        item.set("date", entry.date);
        item.set("amount", look.money(part.home));
        payments.push(std::move(item));
        ++count;
      }
  view.set("title", capitalizeLabel(category) + " transactions (" + std::to_string(count) + ")");
  view.set("payments", std::move(payments));
  view.set("none", count == 0);
  return view;
}

} // namespace

web::PageResult analysisPage(const web::PageRequest& request) {
  const web::Parameters& query = request.request.parameters;
  std::string tab(field(query, "tab"));
  if (tab != "flow" && tab != "trends") tab = "month";
  const std::string today = localToday();
  std::string month(field(query, "month"));
  if (!isValidMonth(month)) month = monthOf(today);

  const operations::FinanceData data = request.services.household.data();
  const json::Value& settings = data.settings();
  const std::shared_ptr<const HouseholdFigures> figures = householdFigures(data);
  const display::CurrencyConverter& converter = figures->converter;
  const std::string_view locale = json::stringMember(settings, "locale");
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  const Look look{display::MoneyFormat(locale.empty() ? "en-US" : locale),
                  std::string(home.empty() ? "USD" : home)};
  const Ledger& ledger = figures->ledger;
  const int number = *monthKeyNumber(month);

  web::ViewData view;
  view.set("monthLabel", std::string(kMonthNames[number % 12]) + " " + std::to_string(number / 12));
  view.set("previous", address(tab, monthKeyOf(number - 1)));
  view.set("next", address(tab, monthKeyOf(number + 1)));
  web::ViewData tabs = web::ViewData::list();
  for (auto [id, label] : {std::pair{"month", "This month"}, std::pair{"flow", "Income & Net"},
                           std::pair{"trends", "Trends"}}) {
    web::ViewData item;
    item.set("href", address(id, month));
    item.set("label", label);
    item.set("current", tab == id);
    tabs.push(std::move(item));
  }
  view.set("tabs", std::move(tabs));
  view.set("empty", !ledger.firstMonth().has_value());
  if (const std::string_view category = field(query, "category"); !category.empty()) {
    web::ViewData detail = categoryDetail(ledger, category, month, today, look);
    detail.set("back", address(tab, month));
    view.set("detail", std::move(detail));
  } else if (tab == "month")
    view.set("month", monthTab(ledger, data, converter, month, today, look));
  else if (tab == "flow")
    view.set("flow", flowTab(ledger, month, look));
  else if (tab == "trends")
    view.set("trends", trendsTab(ledger, month, look));
  web::PageResult result;
  result.content = request.services.templates.render("money/budgets/analysis_page.html", view);
  return result;
}

void registerAnalysis(web::AppClient& client) {
  client.setPage("/analysis", analysisPage);
}

} // namespace quorrel::budgets
