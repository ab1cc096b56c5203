// Sparkline geometry: the values spread across the width, scaled to the largest, with a dot on
// the newest month.
#include "client/money/budgets/budget_sparkline.h"

#include <algorithm>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Turns a list of values into the points of a small SVG line, with coordinates written to one
// decimal to keep the markup short. The scale starts at zero and not at the lowest value, so
// heights compare as amounts.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

} // namespace

web::Html sparklineSvg(const std::vector<double>& values, std::string_view alternative) {
  constexpr double kWidth = 64, kHeight = 20, kPad = 2;
  double high = 0;
  for (const double value : values)
    high = std::max(high, value);
  // Six values give a step of 60 / 5 = 12. A single value has no gap to divide by, so it sits at
  // the left edge.
  const double step =
      values.size() > 1 ? (kWidth - 2 * kPad) / static_cast<double>(values.size() - 1) : 0;
  std::string points;
  double lastX = kPad, lastY = kHeight - kPad;
  for (std::size_t index = 0; index < values.size(); ++index) {
    lastX = kPad + step * static_cast<double>(index);
    // SVG y grows downwards, so the height is taken off the baseline at 18: half the largest value
    // lands at 10. Negative values rest on the baseline, as does a line of zeros.
    lastY = kHeight - kPad -
            (high > 0 ? std::max(0.0, values[index]) / high * (kHeight - 2 * kPad) : 0);
    points += (points.empty() ? "" : " ") + number(lastX) + "," + number(lastY);
  }
  const std::string label = web::escaped(alternative).markup();
  std::string svg = "<svg class=\"budget-spark\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kHeight) + "\" width=\"64\" height=\"20\" role=\"img\" aria-label=\"" +
                    label + "\"><title>" + label + "</title>";
  if (!values.empty())
    svg += "<polyline points=\"" + points + "\"/><circle cx=\"" + number(lastX) + "\" cy=\"" +
           number(lastY) + "\" r=\"2\"/>";
  svg += "</svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
