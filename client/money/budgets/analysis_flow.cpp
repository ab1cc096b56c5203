// The "Income & Net" tab: money in (income and received incoming bills) against money out, the
// month's headline, where income came from, fees and interest, and the last 12 months' net.
#include "client/core/bills/occurrences.h"
#include "client/core/rules/categories.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/budgets/analysis_view.h"
#include "client/money/budgets/bar_chart.h"
#include "client/money/budgets/figures/income_review.h"
#include "client/money/budgets/month_columns.h"

#include <cmath>

namespace quorrel::budgets {
namespace {

constexpr int kNetMonths = 12;

ReceivedIncome receivedBetween(const AnalysisContext& context, int first, int last) {
  const display::CurrencyConverter& converter = context.figures.converter;
  const bills::MonthFigures figures = bills::rangeFigures(
      context.data().bills(), context.data().billPayments(), converter, monthKeyOf(first) + "-01",
      bills::lastDayOf(monthKeyOf(last)), context.today);
  return receivedIncome(figures.occurrences, [&](const bills::Occurrence& occurrence) {
    return bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
  });
}

double receivedIn(const ReceivedIncome& received, int month) {
  const auto found = received.byMonth.find(month);
  return found == received.byMonth.end() ? 0 : found->second;
}

} // namespace

web::ViewData flowTab(const AnalysisContext& context, std::string_view window) {
  (void)window;
  const Ledger& ledger = context.ledger();
  const int number = context.number;
  const ReceivedIncome year = receivedBetween(context, number - kNetMonths + 1, number);
  const ReceivedIncome month = receivedBetween(context, number, number);
  const double received = receivedIn(year, number);
  const double moneyIn = ledger.incomeInMonth(number) + received;
  const double spent = ledger.spendInMonth(number);
  const FlowHeadline headline = flowHeadline(moneyIn, spent, monthName(number));

  web::ViewData view;
  view.set("headline", headline.headline);
  view.set("detail", headline.detail);
  view.set("moneyIn", context.money(moneyIn));
  view.set("spent", context.money(spent));
  view.set("net", context.money(moneyIn - spent));
  view.set("netTone", moneyIn - spent > 0.005    ? "inflow"
                      : moneyIn - spent < -0.005 ? "outflow"
                                                 : "muted");
  if (received > 0) view.set("received", context.money(received));

  std::vector<Bar> sources;
  for (const auto& [category, amount] : incomeSources(ledger, number, month.byCategory))
    sources.push_back({capitalizeLabel(category),
                       context.money(amount) + " · " +
                           std::to_string(std::lround(moneyIn > 0 ? amount / moneyIn * 100 : 0)) +
                           "%",
                       amount, BarTone::Income});
  if (!sources.empty()) view.set("sourcesChart", barChartSvg(sources, "Income sources"));
  view.set("noSources", sources.empty());

  const FeesAndInterest paid = feesAndInterest(context.data(), context.figures.converter, number);
  view.set("fees", context.money(paid.fees.month));
  view.set("feesYear", context.money(paid.fees.yearToDate));
  view.set("interest", context.money(paid.interest.month));
  view.set("interestYear", context.money(paid.interest.yearToDate));

  std::vector<Column> columns;
  for (int back = kNetMonths - 1; back >= 0; --back) {
    const int each = number - back;
    const double net =
        ledger.incomeInMonth(each) + receivedIn(year, each) - ledger.spendInMonth(each);
    columns.push_back({shortMonthName(each), context.money(net), net});
  }
  view.set("chart", columnChartSvg(columns, "Net cash flow, last 12 months"));
  return view;
}

} // namespace quorrel::budgets
