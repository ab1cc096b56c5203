// Template data for the Scenarios tab: board, timeline, table, risk view, tax and editors.
#include "client/money/planning/scenarios_view.h"

#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/money_format.h"
#include "client/web/html_escape.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

namespace {

// Sizes are in viewBox units, not pixels, and are shared by the timeline and the fan chart. The
// pad applies on all four sides, so plotted points fall between x 8 and 712 and between y 8 and
// 232.
constexpr double kChartWidth = 720;
constexpr double kChartHeight = 240;
constexpr double kChartPad = 8;

// One decimal is enough for coordinates and keeps long paths short. snprintf cuts off anything
// beyond the buffer instead of writing past it. The decimal mark follows the C locale, and SVG
// coordinates need a point there.
std::string fixed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// Label text for reading: 0.065 gives "6.5%" and 0.22 gives "22.0%". Form fields use percentText
// instead, which drops trailing zeros and adds no percent sign.
std::string percentLabel(double fraction) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", fraction * 100);
  return buffer;
}

// Maps months and money to chart coordinates. `months` is the index of the last point, not the
// number of points: a series of 121 points needs 120 here, or its line stops short of the right
// edge.
struct Scale {
  double low = 0, high = 1;
  int months = 1;
  // Month 0 lands on 8 and the last month on 712; with 120 months, month 60 gives 8 + 704 * 60 /
  // 120 = 360. The floor of 1 keeps a series with a single point from dividing by zero.
  double x(int month) const {
    return kChartPad + (kChartWidth - 2 * kChartPad) * month / std::max(1, months);
  }
  // SVG y grows downwards, so the value is subtracted from the bottom edge: `low` lands on 232 and
  // `high` on 8. With a range of 0 to 1000, 250 gives 232 - 224 * 0.25 = 176. When all values are
  // equal the span falls back to 1, which avoids a division by zero and puts the line on the
  // bottom edge.
  double y(double value) const {
    const double span = high - low > 0 ? high - low : 1;
    return kChartHeight - kChartPad - (kChartHeight - 2 * kChartPad) * (value - low) / span;
  }
};

// The position in `values` is taken as the month, so the series must start at month 0 and have no
// gaps. The first point is a move and the rest are lines, as in "M8.0 232.0 L13.9 230.1"; an empty
// series gives an empty path.
std::string pathOf(const std::vector<double>& values, const Scale& scale) {
  std::string path;
  for (std::size_t month = 0; month < values.size(); ++month)
    path += (month ? " L" : "M") + fixed(scale.x(static_cast<int>(month))) + " " +
            fixed(scale.y(values[month]));
  return path;
}

std::vector<double> netsOf(const Projection& projection) {
  std::vector<double> nets;
  nets.reserve(projection.points.size());
  for (const ProjectionPoint& point : projection.points)
    nets.push_back(point.net);
  return nets;
}

// The year marks along the bottom of a chart.
std::string yearMarks(const std::vector<std::string>& months, const Scale& scale) {
  // The spacing widens with the number of points so the labels don't crowd: over 240 points a mark
  // every ten years, over 60 every five, otherwise each year.
  std::string marks;
  const int step = months.size() > 240 ? 120 : months.size() > 60 ? 60 : 12;
  // Starting at `step` leaves month 0 unmarked, and a mark needs more than half a step of points
  // after it, which keeps the centred text off the right edge. With 361 points the step is 120:
  // months 120 and 240 are marked, while 360 is dropped because 360 + 60 is past the end.
  for (std::size_t month = static_cast<std::size_t>(step); month + step / 2 < months.size();
       month += static_cast<std::size_t>(step))
    marks += "<text class=\"chart-mark\" text-anchor=\"middle\" x=\"" +
             fixed(scale.x(static_cast<int>(month))) + "\" y=\"" + fixed(kChartHeight - 2) + "\">" +
             months[month].substr(0, 4) + "</text>";
  return marks;
}

// Draws the baseline as series 0 and the given lines as series 1 onwards, all on one scale. The
// baseline must have at least one point, because its first net value starts the range.
web::Html timelineSvg(const Comparison& comparison, const std::vector<const ScenarioLine*>& lines,
                      const PlanningLook& look) {
  Scale scale;
  // Both bounds start from a real value. Left at the defaults of 0 and 1, they would stretch the
  // range down to 0 and flatten a path that runs between, say, 50,000 and 80,000.
  scale.low = scale.high = comparison.baseline.points.front().net;
  std::vector<std::vector<double>> series{netsOf(comparison.baseline)};
  for (const ScenarioLine* line : lines)
    series.push_back(netsOf(line->projection));
  for (const auto& values : series) {
    // The longest series sets the width, so a scenario with a shorter horizon ends before the
    // right edge instead of being stretched to it.
    scale.months = std::max(scale.months, static_cast<int>(values.size()) - 1);
    for (double value : values) {
      scale.low = std::min(scale.low, value);
      scale.high = std::max(scale.high, value);
    }
  }
  std::string svg = "<svg class=\"chart timeline-chart\" viewBox=\"0 0 " + fixed(kChartWidth) +
                    " " + fixed(kChartHeight) +
                    "\" role=\"img\" aria-label=\"Net worth over the horizon: your current path"
                    " and the pinned scenarios\">";
  // The zero line appears only when the values lie on both sides of zero; otherwise it would fall
  // on or outside the edge of the plot. It is added before the paths so that they paint over it.
  if (scale.low < 0 && scale.high > 0)
    svg += "<line class=\"chart-zero\" x1=\"0\" x2=\"" + fixed(kChartWidth) + "\" y1=\"" +
           fixed(scale.y(0)) + "\" y2=\"" + fixed(scale.y(0)) + "\"/>";
  // The year marks take their months from the baseline, even where a pinned scenario runs longer
  // and has set the scale.
  std::vector<std::string> months;
  for (const ProjectionPoint& point : comparison.baseline.points)
    months.push_back(point.month);
  svg += yearMarks(months, scale);
  // The index becomes the class, line-0 for the baseline and line-1 onwards for the pinned
  // scenarios. scenariosTabView gives the cards and the legend the same numbers, so a change of
  // order here must be made there too.
  for (std::size_t index = 0; index < series.size(); ++index)
    svg += "<path class=\"chart-line line-" + std::to_string(index) + "\" d=\"" +
           pathOf(series[index], scale) + "\"/>";
  // The label in the top corner is the highest value of the scale. The formatted amount is escaped
  // because it is joined straight into the markup.
  svg += "<text class=\"chart-mark chart-top\" x=\"" + fixed(kChartPad) + "\" y=\"14\">" +
         web::escaped(look.format.format(scale.high, look.home, display::MoneyStyle::Compact))
             .markup() +
         "</text></svg>";
  return web::Html(svg);
}

// Draws three nested percentile areas, the median and, if there is one, the target. `bands` holds
// one entry per month from month 0 and must not be empty, since the first median starts the range.
web::Html fanSvg(const SimulationResult& result, const PlanningLook& look) {
  Scale scale;
  scale.months = static_cast<int>(result.bands.size()) - 1;
  scale.low = scale.high = result.bands.front().p50;
  // Only the outermost percentiles are checked, as p1 and p99 enclose all the others.
  for (const Bands& bands : result.bands) {
    scale.low = std::min(scale.low, bands.p1);
    scale.high = std::max(scale.high, bands.p99);
  }
  // A target above every outcome raises the top of the scale, so its line still falls inside the
  // chart. A target of 0 or less counts as none, here and where the line is drawn.
  if (result.target > 0) scale.high = std::max(scale.high, result.target);
  // Builds a closed outline between two percentiles, which are passed as member pointers so that
  // one function serves all three areas. It follows the upper edge from left to right, then the
  // lower edge back: for three months, high 0, 1, 2 and then low 2, 1, 0.
  auto area = [&](double Bands::*low, double Bands::*high) {
    std::string path;
    for (std::size_t month = 0; month < result.bands.size(); ++month)
      path += (month ? " L" : "M") + fixed(scale.x(static_cast<int>(month))) + " " +
              fixed(scale.y(result.bands[month].*high));
    // The test comes before the decrement, so the body sees the last index down to 0 and the loop
    // ends without using a wrapped unsigned value.
    for (std::size_t month = result.bands.size(); month-- > 0;)
      path += " L" + fixed(scale.x(static_cast<int>(month))) + " " +
              fixed(scale.y(result.bands[month].*low));
    return path + " Z";
  };
  std::string svg = "<svg class=\"chart fan-chart\" viewBox=\"0 0 " + fixed(kChartWidth) + " " +
                    fixed(kChartHeight) +
                    "\" role=\"img\" aria-label=\"Range of outcomes: the 1st to 99th, 10th to "
                    "90th and 25th to 75th percentiles, and the median\">";
  // Widest first: later shapes paint over earlier ones, so in the reverse order the outer area
  // would cover the narrower ones and the median.
  svg += "<path class=\"fan-outer\" d=\"" + area(&Bands::p1, &Bands::p99) + "\"/>";
  svg += "<path class=\"fan-middle\" d=\"" + area(&Bands::p10, &Bands::p90) + "\"/>";
  svg += "<path class=\"fan-inner\" d=\"" + area(&Bands::p25, &Bands::p75) + "\"/>";
  std::vector<double> median;
  for (const Bands& bands : result.bands)
    median.push_back(bands.p50);
  svg += "<path class=\"fan-median\" d=\"" + pathOf(median, scale) + "\"/>";
  if (result.target > 0)
    svg += "<line class=\"fan-target\" x1=\"0\" x2=\"" + fixed(kChartWidth) + "\" y1=\"" +
           fixed(scale.y(result.target)) + "\" y2=\"" + fixed(scale.y(result.target)) + "\"/>";
  svg += yearMarks(result.months, scale);
  svg += "<text class=\"chart-mark chart-top\" x=\"" + fixed(kChartPad) + "\" y=\"14\">" +
         web::escaped(look.format.format(scale.high, look.home, display::MoneyStyle::Compact))
             .markup() +
         "</text></svg>";
  return web::Html(svg);
}

web::Html histogramSvg(const MonthDistribution& distribution) {
  // Starting at 1 rather than 0 avoids a division by zero when every bin is empty; all bars then
  // have height 0.
  std::uint32_t tallest = 1;
  for (std::uint32_t count : distribution.bins)
    tallest = std::max(tallest, count);
  std::string svg = "<svg class=\"chart histogram\" viewBox=\"0 0 240 60\" role=\"img\" "
                    "aria-label=\"How the runs spread at the horizon\">";
  // Bars are 8 wide and start 10 apart, so the viewBox width of 240 has room for 24 bins. More
  // bins than that need a wider viewBox.
  for (std::size_t bin = 0; bin < distribution.bins.size(); ++bin) {
    // Heights are relative to the fullest bin, which gets 56 of the 60 units. If that bin holds
    // 200 runs, one with 50 gets 56 * 50 / 200 = 14 and starts at y 44, so that all bars stand on
    // y 58.
    const double height = 56.0 * distribution.bins[bin] / tallest;
    svg += "<rect class=\"histogram-bar\" x=\"" + fixed(bin * 10.0) + "\" y=\"" +
           fixed(58 - height) + "\" width=\"8\" height=\"" + fixed(height) + "\"/>";
  }
  return web::Html(svg + "</svg>");
}

std::string signedMoney(double amount, const PlanningLook& look) {
  return look.format.format(amount, look.home, display::MoneyStyle::SignedFull);
}

} // namespace

// These names go into the links of the view switcher and into the "view…" flags of the template,
// and scenarioViewNamed turns them back into values. A new view needs an entry in both functions.
// The last return covers a value outside the enumerators.
std::string_view scenarioViewName(ScenarioView view) {
  switch (view) {
  case ScenarioView::Board:
    return "board";
  case ScenarioView::Timeline:
    return "timeline";
  case ScenarioView::Table:
    return "table";
  case ScenarioView::Risk:
    return "risk";
  }
  return "board";
}

// An empty or unknown name opens the board instead of failing.
ScenarioView scenarioViewNamed(std::string_view name) {
  if (name == "timeline") return ScenarioView::Timeline;
  if (name == "table") return ScenarioView::Table;
  if (name == "risk") return ScenarioView::Risk;
  return ScenarioView::Board;
}

// Whole years are shown as years, anything else in months: 120 gives "10yr", 18 gives "18mo" and 0
// gives "0yr".
std::string spanText(int months) {
  if (months % 12 == 0) return std::to_string(months / 12) + "yr";
  return std::to_string(months) + "mo";
}

// Expects the year in the first four characters of `month`. If no month name comes back, the text
// is returned unchanged, so something still shows.
std::string monthText(std::string_view month, std::string_view locale) {
  const std::string name = dashboard::shortMonthName(month, locale);
  if (name.empty()) return std::string(month);
  return name + " " + std::string(month.substr(0, 4));
}

// One line of text for a decision on a card. Start and end are stored as month offsets, so
// `currentMonth` has to be the month the projection starts from for the named months to be right.
std::string decisionSummary(const Decision& decision, std::string_view currentMonth,
                            const PlanningLook& look) {
  auto money = [&](double amount) { return look.format.format(amount, look.home); };
  // Offsets below 1 count as 1, so the earliest month named is the one after the current month.
  // Fractions are cut off: 2.7 counts as 2.
  auto when = [&](double month) {
    return monthText(addMonthsToMonth(currentMonth, static_cast<int>(std::max(1.0, month))),
                     look.locale);
  };
  switch (decision.kind) {
  case DecisionKind::Loan: {
    std::string text = "Borrow " + money(decision.principal) + " @ " +
                       percentLabel(decision.annualRate) + " · " +
                       json::numberToString(decision.termMonths) + " mo";
    if (decision.extraMonthly > 0) text += " · extra " + money(decision.extraMonthly) + "/mo";
    return text;
  }
  case DecisionKind::Purchase: {
    std::string text = "Buy " + money(decision.price);
    if (decision.depreciationRate > 0)
      text += " · loses " + percentLabel(decision.depreciationRate) + "/yr";
    if (decision.financing)
      text += " · financed @ " + percentLabel(decision.financing->annualRate) + " over " +
              json::numberToString(decision.financing->termMonths) + " mo";
    else
      text += " · paid in cash";
    return text;
  }
  case DecisionKind::IncomeChange: {
    std::string text =
        signedMoney(decision.monthlyDelta, look) + "/mo from " + when(decision.startMonth);
    // The end is an offset from the current month too, not a length counted from the start.
    if (decision.endMonth) text += " until " + when(*decision.endMonth);
    return text;
  }
  case DecisionKind::OneOff:
    return signedMoney(decision.amount, look) + " in " + when(decision.startMonth);
  }
  return {};
}

// Fills one view for the whole tab. Cards, legend and tax are built for every view, while the
// timeline chart, the table rows and the risk form are built only when their view is open. The
// baseline and each scenario line need at least one point, since the last one supplies the end
// value.
web::ViewData scenariosTabView(const ScenariosTab& tab, const PlanningLook& look) {
  auto money = [&](double amount) { return look.format.format(amount, look.home); };
  const Comparison& comparison = tab.comparison;
  web::ViewData view;
  view.set("hasAccounts", tab.hasAccounts);

  // View switcher.
  web::ViewData views = web::ViewData::list();
  for (ScenarioView each :
       {ScenarioView::Board, ScenarioView::Timeline, ScenarioView::Table, ScenarioView::Risk}) {
    // Indexed by the numeric value of the enumerator, so the labels must stay in the order in
    // which ScenarioView declares its values.
    static constexpr std::string_view kLabels[] = {"Board", "Timeline", "Table", "Risk"};
    views.push(
        web::ViewData()
            .set("label", kLabels[static_cast<int>(each)])
            .set("href", "/planning?tab=scenarios&view=" + std::string(scenarioViewName(each)))
            .set("current", each == tab.view));
  }
  view.set("views", std::move(views));
  // Sets a single flag such as "viewrisk"; the flags of the other three views stay unset.
  view.set(std::string("view") + std::string(scenarioViewName(tab.view)), true);

  // Lines: the pinned scenarios, last touched first.
  std::vector<const ScenarioLine*> pinned;
  // The outer loop runs over the pinned ids, so their order decides the order of cards, columns
  // and chart lines. An id without a matching line is skipped. An id listed twice would appear
  // twice and upset the count behind "hasOthers". The pointers refer to elements of
  // comparison.lines.
  for (const std::string& id : tab.pinned)
    for (const ScenarioLine& line : comparison.lines)
      if (line.scenario->id == id) pinned.push_back(&line);

  // The baseline card.
  const Assumptions& base = tab.inputs.baseline;
  web::ViewData baselineCard;
  baselineCard.set("end", money(comparison.baseline.points.back().net))
      .set("rates", "Growth " + percentLabel(base.growthRate) + " · inflation " +
                        percentLabel(base.inflationRate))
      .set("saving", base.monthlyContribution > 0
                         ? "Saving " + money(base.monthlyContribution) + "/mo"
                         : std::string("No monthly contribution set"))
      .set("span", spanText(static_cast<int>(comparison.baseline.points.size()) - 1));
  view.set("baseline", std::move(baselineCard));

  // Builds the card of one scenario, used for both pinned and other cards so that the two show the
  // same details.
  auto cardOf = [&](const ScenarioLine& line, bool isPinned) {
    const Scenario& scenario = *line.scenario;
    web::ViewData card;
    // Differences under 0.005 would round to nothing at two decimals, so they read as the same as
    // the baseline. Text and tone use the same limit: 0.004 gives "Same as baseline" with no tone,
    // 0.005 a signed amount with the positive tone. Change both together.
    card.set("id", scenario.id)
        .set("name", scenario.name)
        .set("pinned", isPinned)
        .set("end", money(line.projection.points.back().net))
        .set("delta",
             std::abs(line.netDelta) < 0.005
                 ? "Same as baseline · " + spanText(line.monthsOut)
                 : signedMoney(line.netDelta, look) + " vs baseline · " + spanText(line.monthsOut))
        .set("deltaTone", line.netDelta >= 0.005    ? "positive"
                          : line.netDelta <= -0.005 ? "negative"
                                                    : "");
    web::ViewData lines = web::ViewData::list();
    double payments = 0;
    // One line per loan. payoffMonth is an index into the points of the same projection and must
    // lie within them; without it the loan isn't cleared by the horizon.
    for (const LoanSummary& loan : line.projection.loans) {
      payments += loan.monthlyPayment;
      lines.push(web::ViewData().set(
          "text", loan.name + ": " + money(loan.monthlyPayment) + "/mo · interest " +
                      money(loan.totalInterest) + " · " +
                      (loan.payoffMonth
                           ? "clears " + monthText(line.projection.points[*loan.payoffMonth].month,
                                                   look.locale)
                           : std::string("runs past the horizon"))));
    }
    // The payments of all loans are added up even if their terms don't overlap. Loans of 900 and
    // 300 against a headroom of 2,000 read as 60%. Without a positive headroom a share makes no
    // sense, so just the total is shown.
    if (!line.projection.loans.empty()) {
      if (tab.typicalHeadroom > 0)
        lines.push(web::ViewData().set("text", money(payments) + "/mo · " +
                                                   std::to_string(static_cast<int>(std::lround(
                                                       payments / tab.typicalHeadroom * 100))) +
                                                   "% of your typical monthly headroom"));
      else
        lines.push(web::ViewData().set("text", money(payments) + "/mo across its loans"));
    }
    if (scenario.assumptions.targetAmount) {
      const std::string target = money(*scenario.assumptions.targetAmount);
      lines.push(web::ViewData().set(
          "text", line.projection.monthsToTarget
                      ? "Reaches " + target + " around " +
                            monthText(line.projection.targetReachedOn, look.locale)
                      : "Does not reach " + target + " within the horizon"));
    }
    card.set("lines", std::move(lines));
    web::ViewData decisions = web::ViewData::list();
    for (const Decision& decision : scenario.decisions)
      decisions.push(web::ViewData()
                         .set("name", decision.name)
                         .set("summary", decisionSummary(decision, tab.inputs.month, look)));
    card.set("decisions", std::move(decisions));
    return card;
  };

  web::ViewData cards = web::ViewData::list();
  // The number is the index plus 1 because line-0 belongs to the baseline; this ties each card to
  // its path in timelineSvg.
  for (std::size_t index = 0; index < pinned.size(); ++index)
    cards.push(cardOf(*pinned[index], true).set("lineClass", "line-" + std::to_string(index + 1)));
  view.set("pinnedCards", std::move(cards)).set("hasPinned", !pinned.empty());
  web::ViewData others = web::ViewData::list();
  // Lines are told apart by address, not by id. The loop variable must therefore stay a reference:
  // a copy would have an address of its own, and every pinned scenario would show up here again.
  for (const ScenarioLine& line : comparison.lines)
    if (std::find(pinned.begin(), pinned.end(), &line) == pinned.end())
      others.push(cardOf(line, false));
  view.set("otherCards", std::move(others))
      .set("hasOthers", comparison.lines.size() > pinned.size());

  // Timeline.
  if (tab.view == ScenarioView::Timeline)
    view.set("timelineHtml", timelineSvg(comparison, pinned, look));
  web::ViewData legend = web::ViewData::list();
  legend.push(web::ViewData().set("name", "Your current path").set("lineClass", "line-0"));
  for (std::size_t index = 0; index < pinned.size(); ++index)
    legend.push(web::ViewData()
                    .set("name", pinned[index]->scenario->name)
                    .set("lineClass", "line-" + std::to_string(index + 1)));
  view.set("legend", std::move(legend));

  // Table: every 12th month.
  if (tab.view == ScenarioView::Table) {
    web::ViewData heads = web::ViewData::list();
    for (const ScenarioLine* line : pinned)
      heads.push(web::ViewData().set("name", line->scenario->name));
    web::ViewData rows = web::ViewData::list();
    // Row 0 is today and each further row is a year later, so a baseline of 121 points gives
    // "Today" and "Year 1" to "Year 10".
    for (std::size_t month = 0; month < comparison.baseline.points.size(); month += 12) {
      web::ViewData cells = web::ViewData::list();
      // A scenario that ends earlier still gets an empty cell, which keeps the later columns under
      // their own heads.
      for (const ScenarioLine* line : pinned)
        cells.push(web::ViewData().set("value", month < line->projection.points.size()
                                                    ? money(line->projection.points[month].net)
                                                    : std::string()));
      rows.push(
          web::ViewData()
              .set("year", month == 0 ? std::string("Today") : "Year " + std::to_string(month / 12))
              .set("baseline", money(comparison.baseline.points[month].net))
              .set("cells", std::move(cells)));
    }
    view.set("tableHeads", std::move(heads)).set("tableRows", std::move(rows));
  }

  // Risk.
  if (tab.view == ScenarioView::Risk) {
    web::ViewData lines = web::ViewData::list();
    // "baseline" shares one list of values with the scenario ids, so no scenario may use it as its
    // id.
    lines.push(web::ViewData()
                   .set("value", "baseline")
                   .set("label", "Your current path")
                   .set("selected", tab.riskLine == "baseline"));
    for (const ScenarioLine& line : comparison.lines)
      lines.push(web::ViewData()
                     .set("value", line.scenario->id)
                     .set("label", line.scenario->name)
                     .set("selected", tab.riskLine == line.scenario->id));
    web::ViewData spreads = web::ViewData::list();
    // The first of each pair is what tab.spread is compared with, while the second is only shown.
    // A spread that matches none leaves all three unchecked.
    for (auto [value, label] :
         {std::pair{"steady", "Steady"}, std::pair{"typical", "Typical markets"},
          std::pair{"rough", "Rough markets"}})
      spreads.push(web::ViewData()
                       .set("value", value)
                       .set("label", label)
                       .set("checked", tab.spread == value));
    view.set("riskLines", std::move(lines))
        .set("spreads", std::move(spreads))
        .set("volatility", percentText(tab.riskOptions.volatility, 1))
        .set("inflationVolatility", percentText(tab.riskOptions.inflationVolatility, 1))
        .set("trials", std::to_string(tab.riskOptions.trials))
        .set("riskHtml", tab.riskHtml);
  }

  // Tax estimate.
  const TaxEstimate estimate = estimateTax(tab.taxIncome.value_or(0), tab.brackets);
  web::ViewData brackets = web::ViewData::list();
  // Each bracket is given twice: floorValue and rateValue as plain text for editing, range and
  // rate formatted for reading. A rate of 0.22 becomes "22" in the field and "22.0%" in the label.
  // A bracket without a ceiling is the open one at the top and reads as its floor with a plus.
  for (std::size_t index = 0; index < estimate.brackets.size(); ++index) {
    const BracketTax& part = estimate.brackets[index];
    brackets.push(web::ViewData()
                      .set("index", std::to_string(index))
                      .set("floorValue", json::numberToString(part.floor))
                      .set("rateValue", percentText(part.rate, 2))
                      .set("range", part.ceiling ? money(part.floor) + " to " + money(*part.ceiling)
                                                 : money(part.floor) + "+")
                      .set("rate", percentLabel(part.rate))
                      .set("tax", money(part.tax)));
  }
  web::ViewData statuses = web::ViewData::list();
  for (auto [value, label] : {std::pair{"single", "Single"}, std::pair{"married", "Married"},
                              std::pair{"head", "Head of household"}})
    statuses.push(web::ViewData()
                      .set("value", value)
                      .set("label", label)
                      .set("selected", tab.filingStatus == value));
  // Without an entered income the estimate above was worked out for 0, and the field shows "0" to
  // match.
  view.set("tax", web::ViewData()
                      .set("income",
                           tab.taxIncome ? json::numberToString(*tab.taxIncome) : std::string("0"))
                      .set("total", money(estimate.tax))
                      .set("effective", percentLabel(estimate.effectiveRate))
                      .set("marginal", percentLabel(estimate.marginalRate))
                      .set("brackets", std::move(brackets))
                      .set("statuses", std::move(statuses)));
  return view;
}

web::ViewData riskProgressView(std::string_view pollAddress, double progress) {
  return web::ViewData()
      .set("running", true)
      .set("poll", pollAddress)
      .set("percent", std::to_string(static_cast<int>(std::lround(progress * 100))));
}

// Describes a finished simulation by its last month: the last bands and the last distribution
// stand for the horizon, so neither list may be empty. The text also tells the user that the runs
// are the same on every visit, which holds only as long as equal inputs and seed give equal
// results.
web::ViewData riskResultView(const SimulationResult& result, const PlanningLook& look) {
  auto money = [&](double amount) { return look.format.format(amount, look.home); };
  const Bands& last = result.bands.back();
  const std::string target = money(result.target);
  // Rounded to the nearest tenth, so the text is approximate: a share of 0.83 reads as 8 in 10,
  // and 0.96 already reads as 10 in 10 although some runs fell short.
  const int inTen = static_cast<int>(std::lround(result.successShare * 10));
  return web::ViewData()
      .set("running", false)
      .set("fanHtml", fanSvg(result, look))
      .set("histogramHtml", histogramSvg(result.distributions.back()))
      .set("success",
           std::to_string(inTen) + " in 10 runs end at or above " + target + " in today's money")
      .set("extremes",
           "Highest 1% of runs end near " + money(last.p99) + " · lowest 1% near " + money(last.p1))
      .set("median", money(last.p50))
      .set("runs",
           std::to_string(result.options.trials) + " seeded runs, identical on every visit");
}

// Works on the fields as typed rather than on stored records, so an entry that can't be saved
// comes back to the form unchanged. `horizonYears` is used only in the wording of the time window.
web::ViewData eventsView(const std::vector<EventInput>& events, double recurringIncome,
                         int horizonYears, const PlanningLook& look) {
  web::ViewData list = web::ViewData::list();
  for (std::size_t index = 0; index < events.size(); ++index) {
    const EventInput& event = events[index];
    web::ViewData item;
    // The prefix forms the field names that postedEvents reads back, such as "e0.chance". It comes
    // from the position in the list, not from the id of the event.
    const std::string prefix = "e" + std::to_string(index) + ".";
    item.set("prefix", prefix)
        .set("index", std::to_string(index))
        .set("id", event.id)
        .set("kind", event.kind)
        .set("name", event.name)
        .set("chance", event.chance)
        .set("windowStart", event.windowStart)
        .set("windowEnd", event.windowEnd)
        .set("reduction", event.reduction)
        .set("durationMin", event.durationMin)
        .set("durationMax", event.durationMax)
        .set("drain", event.drain)
        .set("amount", event.amount)
        .set("change", event.change)
        .set("incomeLoss", event.kind == "incomeLoss")
        .set("lump", event.kind == "oneTimeExpense" || event.kind == "oneTimeWindfall")
        .set("recurring", event.kind == "recurringChange")
        .set("chanceLabel",
             event.kind == "recurringChange" ? "Chance it happens %" : "Chance each year %");
    // Notes for an income loss only. A blank reduction stands for losing the whole recurring
    // income, so the note names that amount if it is known and otherwise asks for one. An entry of
    // spaces alone counts as blank.
    if (event.kind == "incomeLoss") {
      if (jsTrim(event.reduction).empty())
        item.set("reductionNote", recurringIncome > 0
                                      ? "Losing your recurring income of " +
                                            look.format.format(recurringIncome, look.home) +
                                            " a month."
                                      : std::string("Enter the monthly amount you'd lose."));
      // atof gives 0 for empty or unreadable text, so unfinished entries cause no error. The note
      // needs a real range: 3 and 9 give "3 to 9 months", while equal values or a missing maximum
      // give no note.
      const double low = std::atof(event.durationMin.c_str());
      const double high = std::atof(event.durationMax.c_str());
      if (high > low)
        item.set("durationNote", "Each strike lasts " + json::numberToString(low) + " to " +
                                     json::numberToString(high) + " months.");
    }
    const std::string chance = event.chance.empty() ? "0" : event.chance;
    std::string window = "any time over the next " + std::to_string(horizonYears) + " years";
    // One filled end is enough to switch the wording, and the other end gets its limit: a start of
    // 2 with no end and a horizon of 10 years reads "between year 2 and year 10".
    if (!event.windowStart.empty() || !event.windowEnd.empty())
      window = "between year " + (event.windowStart.empty() ? "0" : event.windowStart) +
               " and year " +
               (event.windowEnd.empty() ? std::to_string(horizonYears) : event.windowEnd);
    // The chance means different things by kind: for a recurring change it covers the whole window
    // and the event happens once, for the others it applies to each year. The label above the
    // field makes the same distinction, so the two must agree.
    item.set("summary",
             event.kind == "recurringChange"
                 ? "About a " + chance + "% chance it happens once, at a random month " + window +
                       "."
                 : "Around a " + chance + "% chance each year, at a random month " + window + ".");
    list.push(std::move(item));
  }
  return web::ViewData().set("events", std::move(list)).set("hasEvents", !events.empty());
}

// Serves both a new scenario and an existing one; `editing` changes the title and the button text.
// All fields are passed on as typed, so a failed save shows the user's own entries again.
web::ViewData scenarioPanelView(const ScenarioPanel& panel, const PlanningLook& look) {
  const ScenarioInput& input = panel.input;
  web::ViewData decisions = web::ViewData::list();
  // Every field is passed whatever the kind, and the four flags at the end tell the template which
  // group to show. The "d0." style of prefix matches the field names that postedScenario reads.
  for (std::size_t index = 0; index < input.decisions.size(); ++index) {
    const DecisionInput& decision = input.decisions[index];
    decisions.push(web::ViewData()
                       .set("prefix", "d" + std::to_string(index) + ".")
                       .set("index", std::to_string(index))
                       .set("id", decision.id)
                       .set("kind", decision.kind)
                       .set("name", decision.name)
                       .set("start", decision.start)
                       .set("principal", decision.principal)
                       .set("rate", decision.rate)
                       .set("term", decision.term)
                       .set("extra", decision.extra)
                       .set("price", decision.price)
                       .set("depreciation", decision.depreciation)
                       .set("financed", decision.financed)
                       .set("down", decision.down)
                       .set("delta", decision.delta)
                       .set("end", decision.end)
                       .set("amount", decision.amount)
                       .set("loan", decision.kind == "loan")
                       .set("purchase", decision.kind == "purchase")
                       .set("incomeChange", decision.kind == "incomeChange")
                       .set("oneOff", decision.kind == "oneOff"));
  }
  // The prefix keeps these field names apart from other assumption fields, and postedAssumptions
  // must be given the same one to find them. The events editor takes its horizon from the panel as
  // a number, not from the text typed here.
  const AssumptionsInput& assumptions = input.assumptions;
  return web::ViewData()
      .set("title", panel.editing ? "Edit scenario" : "New scenario")
      .set("submitLabel", panel.editing ? "Save changes" : "Save scenario")
      .set("editing", panel.editing)
      .set("failed", panel.failed)
      .set("focus", panel.focus)
      .set("id", input.id)
      .set("name", input.name)
      .set("nameError", panel.nameError)
      .set("createdAt", input.createdAt)
      .set("seed", input.seed)
      .set("notes", input.notes)
      .set("assumptions", web::ViewData()
                              .set("prefix", "scenario-")
                              .set("growth", assumptions.growth)
                              .set("inflation", assumptions.inflation)
                              .set("contribution", assumptions.contribution)
                              .set("horizon", assumptions.horizon)
                              .set("assetGrowth", assumptions.assetGrowth)
                              .set("target", assumptions.target))
      .set("decisions", std::move(decisions))
      .set("hasDecisions", !input.decisions.empty())
      .set("eventsEditor",
           eventsView(input.events, panel.recurringIncome, panel.horizonYears, look));
}

} // namespace quorrel::planning
