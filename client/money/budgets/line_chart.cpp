// Line geometry: points spread evenly across the width, an area under the line, end labels.
#include "client/money/budgets/line_chart.h"

#include <algorithm>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Draws a line of values as an SVG string: it finds the value range, sets up one mapping for x and
// one for y, then writes the area, stroke, dots and edge labels through them. As the path and the
// dots use the same mappings, the dots land on the line. Long lines lose their dots and leave
// unnamed points out of the text alternative. An empty list gives an SVG with its title and no
// line.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string escaped(std::string_view text) {
  return web::escaped(std::string(text)).markup();
}

const std::string& endLabel(const LinePoint& point) {
  return point.axisLabel.empty() ? point.label : point.axisLabel;
}

} // namespace

web::Html lineChartSvg(const std::vector<LinePoint>& points, std::string_view title,
                       LineTone tone) {
  // The scale's two figures sit in a gutter of their own, left of the line.
  constexpr double kWidth = 640, kHeight = 180, kTop = 10, kBottom = 22, kSide = 6, kGutter = 84;
  double low = 0, high = 0;
  // Starting from the first value instead of zero lets the line use the full height: 900 to 1000
  // fills the plot.
  if (!points.empty()) low = high = points.front().value;
  for (const LinePoint& point : points) {
    low = std::min(low, point.value);
    high = std::max(high, point.value);
  }
  const double span = high - low > 1e-9 ? high - low : 1;
  const double plot = kHeight - kTop - kBottom;
  // One missing position, or a last position not beyond the first, puts the whole line back to
  // even spacing. The second test also keeps the divisor in xOf above zero.
  const bool positioned =
      points.size() >= 2 &&
      std::all_of(points.begin(), points.end(),
                  [](const LinePoint& point) { return point.position.has_value(); }) &&
      *points.back().position > *points.front().position;
  // Positions 0, 10 and 40 give the middle point a share of 0.25, so x is 84 + 550 * 0.25 = 221.5;
  // evenly spread it would be 359.
  const auto xOf = [&](std::size_t index) {
    // A single point has no distance to share out and goes midway between the gutter and the right
    // edge.
    if (points.size() < 2) return (kGutter + kWidth) / 2;
    const double share = positioned
                             ? (*points[index].position - *points.front().position) /
                                   (*points.back().position - *points.front().position)
                             : static_cast<double>(index) / static_cast<double>(points.size() - 1);
    return kGutter + (kWidth - kGutter - kSide) * share;
  };
  // Beyond this many points the dots would merge into a band: the line alone says it.
  constexpr std::size_t kMostDots = 40;
  const auto yOf = [&](double value) {
    // SVG y grows downwards, so the highest value sits at 10 and the lowest at 10 + 148 = 158. A
    // flat line runs through the middle.
    return high - low > 1e-9 ? kTop + (high - value) / span * plot : kTop + plot / 2;
  };

  std::string alternative(title);
  const bool everyPoint = points.size() <= kMostDots;
  for (const LinePoint& point : points)
    if (everyPoint || point.named) alternative += "; " + point.label + " " + point.valueText;
  const char* toneClass = tone == LineTone::Good      ? "line-good"
                          : tone == LineTone::Warning ? "line-warning"
                                                      : "line-neutral";
  std::string svg = "<svg class=\"line-chart " + std::string(toneClass) + "\" viewBox=\"0 0 " +
                    number(kWidth) + " " + number(kHeight) + "\" role=\"img\" aria-label=\"" +
                    escaped(alternative) + "\"><title>" + escaped(alternative) + "</title>";
  if (!points.empty()) {
    std::string line, area;
    for (std::size_t index = 0; index < points.size(); ++index) {
      const std::string at = number(xOf(index)) + "," + number(yOf(points[index].value));
      line += (index == 0 ? "M" : " L") + at;
    }
    // The area repeats the line, then closes along the bottom of the plot, which stands for the
    // lowest value and not for zero.
    area = line + " L" + number(xOf(points.size() - 1)) + "," + number(kTop + plot) + " L" +
           number(xOf(0)) + "," + number(kTop + plot) + " Z";
    svg += "<path class=\"line-area\" d=\"" + area + "\"/>";
    svg += "<path class=\"line-stroke\" d=\"" + line + "\"/>";
    for (std::size_t index = 0; everyPoint && index < points.size(); ++index)
      svg += "<circle class=\"line-point\" cx=\"" + number(xOf(index)) + "\" cy=\"" +
             number(yOf(points[index].value)) + "\" r=\"3\"><title>" +
             escaped(points[index].label + " " + points[index].valueText) + "</title></circle>";
    svg += "<text class=\"line-label\" x=\"" + number(kGutter) + "\" y=\"" + number(kHeight - 5) +
           "\">" + escaped(endLabel(points.front())) + "</text>";
    svg += "<text class=\"line-label\" x=\"" + number(kWidth - kSide) + "\" y=\"" +
           number(kHeight - 5) + "\" text-anchor=\"end\">" + escaped(endLabel(points.back())) +
           "</text>";
    // Whole points are looked up, not just values, so the scale shows the caller's own formatted
    // text.
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(),
                            [](const auto& a, const auto& b) { return a.value < b.value; });
    svg += "<text class=\"line-label\" x=\"" + number(kGutter - 8) + "\" y=\"" + number(kTop + 4) +
           "\" text-anchor=\"end\">" + escaped(highest->valueText) + "</text>";
    // On a flat line both figures would be the same, so only the upper one is written.
    if (highest->value - lowest->value > 1e-9)
      svg += "<text class=\"line-label\" x=\"" + number(kGutter - 8) + "\" y=\"" +
             number(kTop + plot + 4) + "\" text-anchor=\"end\">" + escaped(lowest->valueText) +
             "</text>";
  }
  svg += "</svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
