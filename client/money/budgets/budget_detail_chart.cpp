// Geometry of the budget detail's charts: bars marked against the usual month with dashed
// reference lines, and a running total climbing towards the budget.
#include "client/money/budgets/budget_detail_chart.h"

#include <algorithm>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Draws two charts into the same 560 by 180 box: monthly bars and a running total. Both take their
// scale from the largest figure or reference value, turn amounts into heights with a local `yOf`,
// and share the helpers for the opening tag and the reference lines. Amounts are measured upwards
// from a base at y 162, which leaves 18 units below for the axis text and 14 above for a label
// over the highest line. Elements are appended in painting order, since later SVG elements cover
// earlier ones.
constexpr double kWidth = 560, kHeight = 180, kLabel = 18, kTop = 14;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string escapedText(std::string_view text) {
  return web::escaped(text).markup();
}

// Escapes `alternative` itself, so callers pass plain text; `kind` is written as it stands and
// must be a plain class name. The svg element is left open for the caller to close.
std::string openSvg(std::string_view kind, std::string_view alternative) {
  const std::string label = escapedText(alternative);
  return "<svg class=\"budget-chart " + std::string(kind) + "\" viewBox=\"0 0 " + number(kWidth) +
         " " + number(kHeight) + "\" role=\"img\" aria-label=\"" + label + "\"><title>" + label +
         "</title>";
}

// `y` is a position the caller has already scaled; the line's own value isn't read here.
std::string referenceLine(const ReferenceLine& line, std::string_view kind, double y) {
  return "<line class=\"reference " + std::string(kind) + "\" x1=\"0\" x2=\"" + number(kWidth) +
         "\" y1=\"" + number(y) + "\" y2=\"" + number(y) + "\"/><text class=\"reference-label " +
         std::string(kind) + "\" x=\"" + number(kWidth - 2) + "\" y=\"" + number(y - 3) +
         "\" text-anchor=\"end\">" + escapedText(line.label) + "</text>";
}

} // namespace

web::Html detailBarsSvg(const std::vector<DetailBar>& bars,
                        const std::optional<ReferenceLine>& budget,
                        const std::optional<ReferenceLine>& typical, std::string_view title) {
  // Starting at 1 keeps the division in `yOf` defined when there are no bars or all are zero.
  double high = 1;
  for (const DetailBar& bar : bars)
    high = std::max(high, bar.value);
  // The reference values count towards the scale, so a budget above every bar still falls inside
  // the plot.
  if (budget) high = std::max(high, budget->value);
  if (typical) high = std::max(high, typical->value);
  const double plot = kHeight - kLabel - kTop;
  const double base = kTop + plot;
  // SVG y grows downwards, so larger amounts give smaller y: with `high` at 200, an amount of 100
  // lands at 162 - 74 = 88. Negative amounts are held at the base, which keeps the rect heights
  // from going negative.
  const auto yOf = [&](double value) { return base - std::max(0.0, value) / high * plot; };
  std::string alternative(title);
  if (budget) alternative += "; " + budget->label;
  if (typical) alternative += "; " + typical->label;
  for (const DetailBar& bar : bars)
    alternative +=
        "; " + bar.label + " " + bar.valueText + (bar.mark.empty() ? "" : " (" + bar.mark + ")");
  std::string svg = openSvg("detail-bars", alternative);
  // Each bar fills 64% of its band with 18% free on either side; twelve bars give bands of about
  // 46.7 units and bars about 29.9 wide.
  const double band = bars.empty() ? kWidth : kWidth / static_cast<double>(bars.size());
  for (std::size_t index = 0; index < bars.size(); ++index) {
    const DetailBar& bar = bars[index];
    const double y = yOf(bar.value);
    // The mark doubles as a class name, where a space would split it in two, so "above typical"
    // becomes `above-typical`.
    std::string markClass = bar.mark.empty() ? "plain" : bar.mark;
    std::replace(markClass.begin(), markClass.end(), ' ', '-');
    svg += "<rect class=\"bar " + markClass + "\" x=\"" +
           number(band * static_cast<double>(index) + band * 0.18) + "\" y=\"" + number(y) +
           "\" width=\"" + number(band * 0.64) + "\" height=\"" + number(base - y) +
           "\" rx=\"3\"><title>" +
           escapedText(bar.label + " " + bar.valueText +
                       (bar.mark.empty() ? "" : " (" + bar.mark + ")")) +
           "</title></rect><text x=\"" + number(band * (static_cast<double>(index) + 0.5)) +
           "\" y=\"" + number(kHeight - 4) + "\" text-anchor=\"middle\">" + escapedText(bar.label) +
           "</text>";
  }
  // Added after the bars so the lines run over them; the running total draws its budget line
  // first, beneath the area.
  if (typical) svg += referenceLine(*typical, "typical", yOf(typical->value));
  if (budget) svg += referenceLine(*budget, "budget", yOf(budget->value));
  svg += "<line class=\"base\" x1=\"0\" x2=\"" + number(kWidth) + "\" y1=\"" + number(base) +
         "\" y2=\"" + number(base) + "\"/></svg>";
  return web::Html(std::move(svg));
}

web::Html runningTotalSvg(const std::vector<double>& daily, int days,
                          const std::optional<ReferenceLine>& budget,
                          std::string_view alternative) {
  double high = 1;
  for (const double value : daily)
    high = std::max(high, value);
  if (budget) high = std::max(high, budget->value);
  const double plot = kHeight - kLabel - kTop;
  const double base = kTop + plot;
  const auto yOf = [&](double value) { return base - std::max(0.0, value) / high * plot; };
  // Day 1 sits at the left edge and the last day at the right, so a month of 31 days has 30 steps
  // of about 18.7 units. A single day would otherwise divide by zero.
  const double step = days > 1 ? kWidth / static_cast<double>(days - 1) : kWidth;
  std::string svg = openSvg("running-total", alternative);
  if (budget) svg += referenceLine(*budget, "budget", yOf(budget->value));
  // Both shapes start from the base at the left edge; the polygon adds one more point, back down
  // at the base, to close the area.
  std::string points = number(0) + "," + number(base);
  for (std::size_t index = 0; index < daily.size(); ++index)
    points += " " + number(step * static_cast<double>(index)) + "," + number(yOf(daily[index]));
  if (!daily.empty()) {
    const double lastX = step * static_cast<double>(daily.size() - 1);
    svg += "<polygon class=\"area\" points=\"" + points + " " + number(lastX) + "," + number(base) +
           "\"/><polyline class=\"line\" points=\"" + points + "\"/>";
  }
  // Days beyond the month's length are dropped. The clamp keeps the centred first and last labels
  // 8 units inside the edges.
  for (const int day : {1, 8, 15, 22, days})
    if (day <= days)
      svg += "<text x=\"" + number(std::clamp(step * (day - 1), 8.0, kWidth - 8)) + "\" y=\"" +
             number(kHeight - 4) + "\" text-anchor=\"middle\">" + std::to_string(day) + "</text>";
  svg += "<line class=\"base\" x1=\"0\" x2=\"" + number(kWidth) + "\" y1=\"" + number(base) +
         "\" y2=\"" + number(base) + "\"/></svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
