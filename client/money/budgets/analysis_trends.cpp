// The "Trends" tab: the net-worth trend in its three views with a verdict, spending month by
// month, cash on hand over time, and the year so far.
#include "client/core/dates.h"
#include "client/core/rules/categories.h"
#include "client/home/display/household_currencies.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/budgets/analysis_view.h"
#include "client/money/budgets/bar_chart.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/exchange_rates.h"
#include "client/money/budgets/figures/income_review.h"
#include "client/money/budgets/figures/worth_trend.h"
#include "client/money/budgets/line_chart.h"
#include "client/money/budgets/month_columns.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {
namespace {

// Joins two kinds of figures: lines through dated points, from worthTrends and the recorded
// exchange rates, and sums by month, from the ledger and the bills. trendsTab fetches the worth
// trends in one call, gives the chosen one to worthCard and draws the cash one in its own chart.
// ViewText ties a view to its id in the address and its wording, so a view needs an entry in
// kViews to be offered. The year's figures run from January to December, not just up to the chosen
// month.
struct ViewText {
  WorthView view;
  const char* id;
  const char* label;
  const char* description;
  const char* note;
  const char* empty;
};

// The order here is the order of the switch. WorthView::Cash has no entry; it is drawn in a chart
// of its own.
constexpr ViewText kViews[] = {
    {WorthView::Net, "net", "Net worth",
     "Your cash and account balances are tracked exactly, every day.",
     "Investment value can't be back-dated, so it fills into this line going forward: earlier "
     "points may show accounts only.",
     "No account activity yet. Add an account and attribute some transactions."},
    {WorthView::Liquid, "liquid", "Liquid", "Money on hand across every account, day by day.",
     "Investment holdings are excluded: only balances you can actually spend.",
     "No liquid accounts yet. Add a cash, bank, savings, or brokerage account and the line will "
     "track what you have on hand."},
    {WorthView::Liabilities, "liabilities", "Liabilities",
     "What you owe across cards and loans, day by day.",
     "Going down is good: the line drops as debt is paid off.",
     "No liability data: you have no card or loan accounts. That's a good place to be; open one "
     "and the line will track what you owe."},
};

// Placed by date; the text alternative names the last point of each month.
std::vector<LinePoint> linePoints(const AnalysisContext& context, const WorthTrend& trend) {
  std::vector<LinePoint> points;
  for (std::size_t index = 0; index < trend.points.size(); ++index) {
    const WorthPoint& point = trend.points[index];
    LinePoint drawn{monthDay(point.date), context.money(point.value), point.value, {}};
    if (const std::optional<CivilDate> day = parseDate(point.date))
      drawn.position = static_cast<double>(daysFromCivil(*day));
    // True for the last point of all and for one whose successor differs in its first seven
    // characters, the year and month: of Mar 30, Mar 31 and Apr 2, Mar 31 is named. Testing for
    // the last index first keeps index + 1 within bounds.
    drawn.named = index + 1 == trend.points.size() ||
                  trend.points[index + 1].date.compare(0, 7, point.date, 0, 7) != 0;
    points.push_back(std::move(drawn));
  }
  if (points.empty()) return points;
  // The line spans more than a year, so its ends say which.
  points.front().axisLabel = points.front().label + ", " + trend.points.front().date.substr(0, 4);
  points.back().axisLabel = points.back().label + ", " + trend.points.back().date.substr(0, 4);
  return points;
}

web::ViewData worthCard(const AnalysisContext& context, WorthView chosen, const WorthTrend& trend) {
  web::ViewData card;
  web::ViewData views = web::ViewData::list();
  // Starts at the first entry, so a view without one still has text to show.
  const ViewText* text = &kViews[0];
  for (const ViewText& each : kViews) {
    web::ViewData item;
    item.set("label", each.label);
    item.set("href", analysisAddress("trends", context.month, std::string("view=") + each.id));
    item.set("current", each.view == chosen);
    views.push(std::move(item));
    if (each.view == chosen) text = &each;
  }
  card.set("views", std::move(views));
  card.set("description", text->description);
  card.set("note", text->note);
  // Net worth with nothing recorded yet is a flat line at 0: say how to start it instead.
  const bool nothingYet =
      chosen == WorthView::Net &&
      std::all_of(trend.points.begin(), trend.points.end(),
                  [](const WorthPoint& point) { return std::fabs(point.value) < 0.005; });
  // all_of is true for an empty list, so net worth without points also stops here, before the
  // verdict and the chart. In the other views a flat 0 is still drawn if there are accounts. The
  // switch is already set, so the reader can move on to another view.
  if (!trend.hasAccounts || nothingYet) {
    card.set("empty", text->empty);
    return card;
  }
  const WorthVerdict verdict = worthVerdict(chosen, trend.points);
  const char* tone = verdict.tone == VerdictTone::Good      ? "inflow"
                     : verdict.tone == VerdictTone::Warning ? "outflow"
                                                            : "muted";
  card.set("verdict", verdict.text);
  card.set("tone", tone);
  // The arrow follows the sign of the change and the colour follows the verdict, so a fall can be
  // shown as good, as with debts. A steady verdict gets neither arrow nor amount.
  if (!verdict.steady) {
    card.set("arrow", verdict.change > 0 ? "↑" : "↓");
    card.set("change", context.money(std::fabs(verdict.change)));
  }
  card.set("chart", lineChartSvg(linePoints(context, trend),
                                 std::string(text->label) + " over the last 12 months",
                                 verdict.tone == VerdictTone::Good      ? LineTone::Good
                                 : verdict.tone == VerdictTone::Warning ? LineTone::Warning
                                                                        : LineTone::Neutral));
  return card;
}

// The rate between home and the foreign currency as recorded, shown the way round that reads
// above 1.
web::ViewData rateCard(const AnalysisContext& context) {
  const display::HouseholdCurrencies& currencies = context.figures.converter.currencies();
  const ExchangeRates rates = exchangeRates(context.data(), currencies.home, currencies.foreign);
  web::ViewData card;
  const bool inverted = rates.inverted();
  // A rate is the price of one foreign unit in home currency. When inverted, the two names swap
  // along with the number: 0.05 becomes 1 / 0.05 = 20 foreign units for one of home. Names and
  // number must change together, or the text would state the rate the wrong way round.
  const std::string& unit = inverted ? rates.home : rates.foreign;
  const std::string& priced = inverted ? rates.foreign : rates.home;
  const auto shown = [&](double rate) { return inverted ? 1 / rate : rate; };
  card.set("title", rates.foreign + " to " + rates.home);
  // Leaves before the average is used, since with no observations it has nothing to rest on.
  if (rates.observations.empty()) {
    card.set("lead", "How much one " + rates.foreign + " costs in " + rates.home + ".");
    card.set("none", true);
    return card;
  }
  // The average is turned over as one number, so when inverted it needn't equal the mean of the
  // rates listed below.
  card.set("lead", "On average, 1 " + unit + " ≈ " + rateText(shown(rates.average)) + " " + priced +
                       " on the days you recorded a rate.");
  std::vector<LinePoint> points;
  web::ViewData history = web::ViewData::list();
  for (const RateObservation& observation : rates.observations) {
    const std::string text = rateText(shown(observation.rate)) + " " + priced;
    points.push_back({monthDay(observation.date), text, shown(observation.rate), {}});
    web::ViewData item;
    item.set("date", monthDay(observation.date));
    item.set("rate", text);
    history.push(std::move(item));
  }
  // A line takes two points; a single rate still appears in the history.
  if (points.size() >= 2)
    card.set("chart", lineChartSvg(points, "1 " + unit + " in " + priced + " as recorded"));
  card.set("history", std::move(history));
  card.set("hasHistory", true);
  return card;
}

} // namespace

web::ViewData trendsTab(const AnalysisContext& context, std::string_view view) {
  const Ledger& ledger = context.ledger();
  const operations::FinanceData& data = context.data();
  const display::CurrencyConverter& converter = context.figures.converter;
  const int number = context.number;
  web::ViewData trends;
  // Indexed by the enum's value, so worthTrends has to return its results in the order of
  // WorthView, Cash included.
  const std::array<WorthTrend, 4> worth =
      worthTrends(data, converter, context.month, context.today);
  const WorthView chosen = worthViewNamed(view);
  trends.set("worth", worthCard(context, chosen, worth[static_cast<std::size_t>(chosen)]));

  std::vector<Column> columns;
  for (int back = 11; back >= 0; --back) {
    const double value = ledger.spendInMonth(number - back);
    columns.push_back({shortMonthName(number - back), context.money(value), value});
  }
  trends.set("chart", columnChartSvg(columns, "Spending each month, last 12 months"));

  const WorthTrend& cash = worth[static_cast<std::size_t>(WorthView::Cash)];
  // One nonzero point is enough, so cash since spent down to 0 still gets its chart. An empty line
  // counts as no cash.
  const bool cashHeld = std::any_of(cash.points.begin(), cash.points.end(),
                                    [](const WorthPoint& point) { return point.value != 0; });
  if (cashHeld)
    trends.set("cashChart", lineChartSvg(linePoints(context, cash), "Cash on hand over time"));
  trends.set("noCash", !cashHeld);
  if (!converter.currencies().foreign.empty()) trends.set("rates", rateCard(context));

  // number % 12 is the month counted from 0, so 24302, March 2025, gives 24300. The range then
  // ends in December, which has 31 days, so the fixed -31 below is a real date.
  const int january = number - number % 12;
  const bills::MonthFigures yearBills =
      bills::rangeFigures(data.bills(), data.billPayments(), converter, monthKeyOf(january) + "-01",
                          monthKeyOf(january + 11) + "-31", context.today);
  const ReceivedIncome received =
      receivedIncome(yearBills.occurrences, [&](const bills::Occurrence& occurrence) {
        return bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
      });
  // received.total already covers the bills of the whole year, so it goes in once and the loop
  // adds just the ledger's income.
  double earned = received.total, projected = 0;
  Sums byCategory;
  // Runs through all twelve months, so projected takes in those after the chosen month too. Bill
  // sums are fetched afresh because expectedCost works on one month at a time.
  for (int each = january; each < january + 12; ++each) {
    earned += ledger.incomeInMonth(each);
    const Sums bills = billsByCategory(data, converter, monthKeyOf(each), context.today);
    projected += expectedCost(ledger, data.settings(), bills, each).total;
    // Parts are added rather than whole entries, so an entry of 100 split into 70 and 30 feeds two
    // categories.
    for (const LedgerEntry& entry : ledger.spendingIn(each))
      for (const SpendPart& part : entry.parts)
        byCategory[part.category] += part.home;
  }
  trends.set("year", std::to_string(number / 12));
  trends.set("earned", context.money(earned));
  trends.set("projected", context.money(projected));
  std::vector<std::pair<std::string, double>> sorted(byCategory.begin(), byCategory.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  // Taken over all categories, before the cut to eight bars, so yearSpent can exceed the bars
  // together.
  double total = 0;
  for (const auto& [category, amount] : sorted)
    total += amount;
  trends.set("yearSpent", context.money(total));
  std::vector<Bar> bars;
  for (std::size_t index = 0; index < sorted.size() && index < 8; ++index)
    bars.push_back({capitalizeLabel(sorted[index].first), context.money(sorted[index].second),
                    sorted[index].second, BarTone::Spend});
  if (!bars.empty())
    trends.set("yearChart",
               barChartSvg(bars, "Spend by category in " + std::to_string(number / 12)));
  trends.set("noYearSpend", bars.empty());
  return trends;
}

} // namespace quorrel::budgets
