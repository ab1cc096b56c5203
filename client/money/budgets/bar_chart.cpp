// Bar geometry: a label column, the bar's track, and the figure at the right end.
#include "client/money/budgets/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Builds a horizontal bar chart as one SVG string and returns it as markup. A first pass over the
// bars finds the largest magnitude and whether a value is negative, which fixes the scale and the
// zero line before any row is written. Each row then gets its label, a full-width track, the
// coloured bar and its figure. Labels, figures and links go through the escaping helper, because
// the finished string is handed over as ready markup.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string_view toneClass(BarTone tone) {
  switch (tone) {
  case BarTone::Spend:
    return "bar-spend";
  case BarTone::Income:
    return "bar-income";
  case BarTone::Over:
    return "bar-over";
  case BarTone::Under:
    return "bar-under";
  case BarTone::Muted:
    return "bar-muted";
  }
  return "bar-spend";
}

std::string escaped(std::string_view text) {
  return web::escaped(std::string(text)).markup();
}

} // namespace

web::Html barChartSvg(const std::vector<Bar>& bars, std::string_view title) {
  constexpr double kWidth = 640, kRow = 30, kLabel = 130, kFigure = 210, kBar = 14;
  double largest = 0;
  bool diverging = false;
  for (const Bar& bar : bars) {
    largest = std::max(largest, std::fabs(bar.value));
    diverging = diverging || bar.value < 0;
  }
  // Keeps the division by `largest` defined when there are no bars or every value is zero.
  largest = std::max(largest, 1e-9);
  const double track = kWidth - kLabel - kFigure;
  // The track is 640 - 130 - 210 = 300 units wide. With a negative value present, zero sits at 130
  // + 150 = 280 with 150 units on each side; otherwise it sits at 130 and bars may use all 300.
  const double origin = diverging ? kLabel + track / 2 : kLabel;
  const double reach = diverging ? track / 2 : track;
  // An empty list still gets the height of one row, so the viewBox is never zero high.
  const double height = kRow * static_cast<double>(std::max<std::size_t>(bars.size(), 1));

  std::string alternative(title);
  for (const Bar& bar : bars)
    alternative += "; " + bar.label + " " + bar.valueText;
  std::string svg = "<svg class=\"bar-chart\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(height) + "\" role=\"img\" aria-label=\"" + escaped(alternative) +
                    "\"><title>" + escaped(alternative) + "</title>";
  for (std::size_t index = 0; index < bars.size(); ++index) {
    const Bar& bar = bars[index];
    const double top = kRow * static_cast<double>(index);
    const double middle = top + kRow / 2;
    const double length = std::fabs(bar.value) / largest * reach;
    // A rect extends rightwards from x, so a negative bar starts its own length left of zero: with
    // a largest size of 200, -100 is 75 long and runs from 205 to 280.
    const double x = bar.value < 0 ? origin - length : origin;
    std::string row = "<text class=\"bar-label\" x=\"0\" y=\"" + number(middle + 4) + "\">" +
                      escaped(bar.label) + "</text>";
    row += "<rect class=\"bar-track\" x=\"" + number(kLabel) + "\" y=\"" +
           number(middle - kBar / 2) + "\" width=\"" + number(track) + "\" height=\"" +
           number(kBar) + "\" rx=\"4\"/>";
    // A tiny nonzero value is still drawn 2 units wide, while zero gets no width.
    row += "<rect class=\"" + std::string(toneClass(bar.tone)) + "\" x=\"" + number(x) + "\" y=\"" +
           number(middle - kBar / 2) + "\" width=\"" +
           number(std::max(length, bar.value != 0 ? 2.0 : 0.0)) + "\" height=\"" + number(kBar) +
           "\" rx=\"4\"/>";
    row += "<text class=\"bar-figure\" x=\"" + number(kWidth) + "\" y=\"" + number(middle + 4) +
           "\" text-anchor=\"end\">" + escaped(bar.valueText) + "</text>";
    if (!bar.href.empty())
      row = "<a class=\"bar-link\" href=\"" + escaped(bar.href) + "\" aria-label=\"" +
            escaped(bar.label + " " + bar.valueText) + "\">" + row + "</a>";
    svg += row;
  }
  if (diverging)
    svg += "<line class=\"bar-axis\" x1=\"" + number(origin) + "\" x2=\"" + number(origin) +
           "\" y1=\"0\" y2=\"" + number(height) + "\"/>";
  svg += "</svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
