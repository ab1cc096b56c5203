// The "This month" tab: the month's lead and review tiles, its categories against a typical
// month, where the money went, how it kept to its budgets, its forecast and how it was paid.
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/budgets/analysis_view.h"
#include "client/money/budgets/bar_chart.h"
#include "client/money/budgets/figures/month_lead.h"
#include "client/money/budgets/figures/month_review.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/money/budgets/figures/typical_month.h"
#include "client/money/budgets/figures/worth_trend.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {
namespace {

// monthTab works out the month's figures and hands them to small builders, which return the data
// or chart for one part of the page. The tense, found by comparing the month's number with the
// current one, decides which tiles appear and which amount is held against the usual month. Bills
// come in two ways: monthFigures gives single occurrences for the tiles, billsByCategory the sums
// behind the expected cost and the budget rows. A chart builder with no bars returns empty markup,
// which monthTab reads as nothing to show.
std::string signedMoney(const AnalysisContext& context, double amount) {
  return (amount > 0 ? "+" : amount < 0 ? "−" : "") + context.money(std::fabs(amount));
}

// Takes a share where 1 is the whole. std::lround takes halves away from zero, so 0.125 becomes
// 13%.
std::string percent(double share) {
  return std::to_string(std::lround(share * 100)) + "%";
}

web::ViewData tile(std::string label, std::string value, std::string note,
                   std::string_view tone = "") {
  web::ViewData item;
  item.set("label", std::move(label));
  item.set("value", std::move(value));
  item.set("note", std::move(note));
  item.set("tone", std::string(tone));
  return item;
}

std::string billCount(int count) {
  return std::to_string(count) + (count == 1 ? " bill" : " bills");
}

web::ViewData reviewTiles(const AnalysisContext& context, MonthTense tense,
                          const bills::MonthFigures& bills) {
  const display::CurrencyConverter& converter = context.figures.converter;
  const BillReview review =
      billReview(bills.occurrences, context.today, [&](const bills::Occurrence& occurrence) {
        return bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
      });
  web::ViewData tiles = web::ViewData::list();
  // A future month gets this one tile, and returning here also skips the net-worth work below.
  if (tense == MonthTense::Future) {
    tiles.push(tile("Expected bills", context.money(review.expected.amount),
                    billCount(review.expected.count)));
    return tiles;
  }
  const WorthTrend worth =
      worthTrend(context.data(), converter, WorthView::Net, context.month, context.today);
  // From the month before's last day (always a point of the line) to the line's end.
  const std::string monthStart = context.month + "-01";
  // Ends as the value of the last point dated before the month, or of the first point if none is.
  // Dates are year first and of fixed width, so they compare correctly as text, and stopping at
  // the first match needs points in date order. With 1000 on Feb 28, 1100 on Mar 1 and 1250 at the
  // end, before is 1000 and the change 250.
  double before = worth.points.front().value;
  for (const WorthPoint& point : worth.points) {
    if (point.date >= monthStart) break;
    before = point.value;
  }
  const double change = worth.points.back().value - before;
  // The sign appears for a change of any size, but the colour waits until it passes half a unit:
  // 0.30 gets its plus and stays muted.
  tiles.push(tile("Net worth change", signedMoney(context, change),
                  tense == MonthTense::Current ? "since the month began" : "over the month",
                  change > 0.5    ? "inflow"
                  : change < -0.5 ? "outflow"
                                  : "muted"));
  tiles.push(tile("Bills paid", context.money(review.paid.amount), billCount(review.paid.count)));
  tiles.push(tile("Overdue", context.money(review.overdue.amount), billCount(review.overdue.count),
                  review.overdue.count > 0 ? "outflow" : ""));
  tiles.push(
      tile("Upcoming", context.money(review.upcoming.amount), billCount(review.upcoming.count)));
  return tiles;
}

web::ViewData whereItWent(const AnalysisContext& context, const MonthSums& sums) {
  std::vector<std::pair<std::string, double>> categories(sums.byCategory.begin(),
                                                         sums.byCategory.end());
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  // Widths are measured against the biggest category, not the total: with 250, 200 and 50, the
  // second has a 40% share but an 80% width. The floor of 1e-9 keeps a largest amount of 0 from
  // becoming the divisor.
  const double largest = categories.empty() ? 1 : std::max(categories.front().second, 1e-9);
  web::ViewData list = web::ViewData::list();
  for (std::size_t index = 0; index < categories.size() && index < 5; ++index) {
    const auto& [category, amount] = categories[index];
    web::ViewData item;
    item.set("category", category);
    // The name is encoded because a space or & in it would otherwise break the query.
    item.set("href",
             analysisAddress("month", context.month, "category=" + web::percentEncode(category)));
    item.set("amount", context.money(amount));
    item.set("share", percent(sums.total > 0 ? amount / sums.total : 0));
    item.set("width", percent(amount / largest));
    list.push(std::move(item));
  }
  return list;
}

web::Html typicalChart(const AnalysisContext& context, const std::vector<BudgetRow>& rows) {
  std::vector<Bar> bars;
  // Passes on how much of the month has gone by, so that a month still running isn't held against
  // a full typical one; outside the current month it is 1.
  for (const TypicalDifference& each : typicalComparison(rows, context.shareGone()))
    bars.push_back(
        {capitalizeLabel(each.category),
         signedMoney(context, each.difference) + " · typical " + context.money(each.baseline),
         each.difference, each.difference > 0 ? BarTone::Over : BarTone::Under,
         analysisAddress("month", context.month, "category=" + web::percentEncode(each.category))});
  // Gives empty markup instead of an empty chart, and monthTab chooses its note by that.
  if (bars.empty()) return {};
  return barChartSvg(bars, "Vs a typical month");
}

web::ViewData forecast(const AnalysisContext& context, const ExpectedCost& cost,
                       const MonthSums& sums) {
  web::ViewData list = web::ViewData::list();
  for (const ForecastRow& row : forecastRows(cost, sums.byCategory)) {
    web::ViewData item;
    item.set("category", capitalizeLabel(row.category));
    item.set("kind", row.kind == RowKind::Bill     ? "Bill"
                     : row.kind == RowKind::Budget ? "Budget"
                                                   : "Typical");
    item.set("expected", context.money(row.expected));
    item.set("spent", context.money(row.spent));
    // Half a cent of slack keeps rounding from marking a row over: 100.004 against 100 passes,
    // 100.01 doesn't.
    item.set("over", row.spent > row.expected + 0.005);
    list.push(std::move(item));
  }
  return list;
}

web::Html methodChart(const AnalysisContext& context, int month) {
  const std::vector<MethodShare> shares = cashVsCard(context.ledger(), month);
  // The labels need the total, hence two passes. It is taken from the shares themselves, so the
  // percentages refer to just the payments charted.
  double total = 0;
  for (const MethodShare& share : shares)
    total += share.total.amount;
  std::vector<Bar> bars;
  for (const MethodShare& share : shares)
    bars.push_back({capitalizeLabel(share.method),
                    context.money(share.total.amount) + " · " + std::to_string(share.total.count) +
                        (share.total.count == 1 ? " payment · " : " payments · ") +
                        percent(total > 0 ? share.total.amount / total : 0),
                    share.total.amount, share.method == "cash" ? BarTone::Muted : BarTone::Spend});
  if (bars.empty()) return {};
  return barChartSvg(bars, "Cash vs card");
}

} // namespace

web::ViewData monthTab(const AnalysisContext& context) {
  const Ledger& ledger = context.ledger();
  const operations::FinanceData& data = context.data();
  const display::CurrencyConverter& converter = context.figures.converter;
  const int number = context.number;
  const bills::MonthFigures billFigures = bills::monthFigures(
      data.bills(), data.billPayments(), converter, context.month, context.today);
  // These sums feed both expectedCost here and budgetRows further down, so the forecast and the
  // budget rows rest on the same bill amounts.
  const Sums bills = billsByCategory(data, converter, context.month, context.today);
  const ExpectedCost cost = expectedCost(ledger, data.settings(), bills, number);
  const double spent = ledger.spendInMonth(number);
  const AverageMonth usual = averageMonth(ledger, number);

  MonthLeadInput input;
  // Month numbers follow the calendar, so comparing them is enough. The tense also steers the
  // tiles, the comparison with usual and the adherence.
  input.tense = number < context.current    ? MonthTense::Past
                : number == context.current ? MonthTense::Current
                                            : MonthTense::Future;
  input.monthName = monthName(number);
  input.spent = spent;
  input.projected = cost.total;
  input.shareGone = context.shareGone();
  input.historyMonths = usual.historyMonths;
  input.usual = usual.spend;
  const MonthLead lead = monthLead(input);

  web::ViewData view;
  view.set("badge", lead.badge);
  view.set("headline", lead.headline);
  view.set("detail", lead.detail);
  view.set("spent", context.money(spent));
  view.set("projected", context.money(cost.total));
  // Held at zero: with 1200 spent against 1000 expected, nothing is left to come.
  view.set("toCome", context.money(std::max(0.0, cost.total - spent)));
  if (comparesWithUsual(input)) {
    // A finished month is judged by what was spent, a running or future one by its expected total.
    // With a usual 2000 and an expected 2300, the text says 300 projected above usual. An exact
    // match also reads as above.
    const double basis = input.tense == MonthTense::Past ? spent : cost.total;
    const double difference = basis - usual.spend;
    view.set("versusUsual", context.money(std::fabs(difference)) + " " +
                                (input.tense == MonthTense::Past ? "" : "projected ") +
                                (difference >= 0 ? "above usual" : "below usual"));
  } else {
    // No history at all and too little history get different texts, the second with its count of
    // months.
    view.set("versusUsual", usual.historyMonths == 0
                                ? std::string("No earlier months to compare with")
                                : "Not enough history to compare (" +
                                      std::to_string(usual.historyMonths) + " mo)");
  }
  view.set("tiles", reviewTiles(context, input.tense, billFigures));
  view.set("future", input.tense == MonthTense::Future);

  const MonthSums sums = monthSums(ledger, number, json::emptyObject(), data.accounts());
  const std::vector<BudgetRow> rows = budgetRows(ledger, data.settings(), bills, number);
  if (input.tense != MonthTense::Future) {
    const web::Html typical = typicalChart(context, rows);
    view.set("typicalChart", typical);
    // Tells apart two causes of an empty chart: typical amounts exist but no difference earned a
    // bar, or there are none yet. Bill rows are left out of the test.
    const bool anyTypical = std::any_of(rows.begin(), rows.end(), [](const BudgetRow& row) {
      return row.kind != RowKind::Bill && row.typical > 0;
    });
    if (typical.markup().empty())
      view.set("typicalNote", anyTypical ? "Every category is close to its typical month."
                                         : "No typical months to compare with yet.");
  }
  view.set("categories", whereItWent(context, sums));
  view.set("noSpend", sums.byCategory.empty());

  // Lends budgetAdherence the page's money format, so amounts inside its texts look like the
  // others.
  const Adherence adherence =
      budgetAdherence(rows, input.tense, [&](double amount) { return context.money(amount); });
  view.set("adherenceHeadline", adherence.headline);
  view.set("adherenceDetail", adherence.detail);
  view.set("adherenceExpected", context.money(adherence.expected));
  view.set("adherenceActual", context.money(adherence.actual));

  view.set("forecast", forecast(context, cost, sums));
  view.set("noForecast", cost.rows.empty());
  const web::Html methods = methodChart(context, number);
  view.set("methodChart", methods);
  view.set("noMethods", methods.markup().empty());
  return view;
}

} // namespace quorrel::budgets
