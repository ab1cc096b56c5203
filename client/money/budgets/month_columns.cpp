// Column geometry: one band per month, a base line at zero, labels under every column.
#include "client/money/budgets/month_columns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Draws one column per month as an SVG string. A first pass finds the range, which always includes
// zero, and from it come the scale and the height of the base line; a second pass hangs each
// column from that line and writes its label. The figures also go into the text alternative,
// escaped like the other text.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

} // namespace

web::Html columnChartSvg(const std::vector<Column>& columns, std::string_view title) {
  constexpr double kWidth = 640, kHeight = 200, kLabel = 18, kTop = 8;
  double high = 0, low = 0;
  for (const Column& column : columns) {
    high = std::max(high, column.value);
    low = std::min(low, column.value);
  }
  // The tiny floor avoids dividing by zero when there are no columns or all are zero.
  const double span = std::max(high - low, 1e-9);
  const double plot = kHeight - kLabel - kTop;
  // Values of 300 and -100 span 400 over a plot of 174, so the base is at 8 + 130.5 = 138.5 and
  // the negative column reaches down to 182.
  const double base = kTop + plot * (high / span);
  const double band = columns.empty() ? kWidth : kWidth / static_cast<double>(columns.size());
  std::string alternative(title);
  for (const Column& column : columns)
    alternative += "; " + column.label + " " + column.valueText;
  std::string svg = "<svg class=\"month-columns\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kHeight) + "\" role=\"img\" aria-label=\"" +
                    web::escaped(alternative).markup() + "\"><title>" +
                    web::escaped(alternative).markup() + "</title>";
  for (std::size_t index = 0; index < columns.size(); ++index) {
    const Column& column = columns[index];
    // Margins of 0.18 on both sides of a 0.64 wide column centre it over its label.
    const double x = band * static_cast<double>(index) + band * 0.18;
    const double height = std::fabs(column.value) / span * plot;
    // Rectangles grow downwards, so a positive column starts its own height above the base and a
    // negative one starts on it.
    const double y = column.value >= 0 ? base - height : base;
    svg += "<rect class=\"" + std::string(column.value >= 0 ? "column-up" : "column-down") +
           "\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(band * 0.64) +
           "\" height=\"" + number(std::max(height, column.value != 0 ? 1.0 : 0.0)) +
           "\" rx=\"3\"><title>" + web::escaped(column.label + " " + column.valueText).markup() +
           "</title></rect>";
    svg += "<text x=\"" + number(band * (static_cast<double>(index) + 0.5)) + "\" y=\"" +
           number(kHeight - 4) + "\" text-anchor=\"middle\">" +
           web::escaped(column.label).markup() + "</text>";
  }
  // Drawn last so the base line stays visible over the columns.
  svg += "<line class=\"column-base\" x1=\"0\" x2=\"" + number(kWidth) + "\" y1=\"" + number(base) +
         "\" y2=\"" + number(base) + "\"/></svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
