// Drawing the pages' small charts as SVG markup; every text in them is escaped.
#include "client/web/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::web {

namespace {

// Room at the sides, so the end dots and their labels are not cut.
constexpr double kSideInset = 4;
// The share of the height the secondary bars may take at most.
constexpr double kSecondaryShare = 0.32;

// Builds sparklines, bars and rings as SVG strings. Each chart opens with openSvg, appends its
// shapes and closes the element itself. Coordinates go through number, which keeps one decimal and
// writes 0.0 for a value that is not finite, so no "nan" or "inf" reaches the markup. SVG paints
// in document order, so the order of the appends decides what lies on top. Sparkline points keep
// the index of their value, which is how labels and secondary bars find their place.
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", std::isfinite(value) ? value : 0.0);
  return buffer;
}

// The name is escaped once and used twice, as the aria-label and as the title element. The
// returned markup is still open, so each caller must add the closing tag.
std::string openSvg(std::string_view cssClass, double width, double height,
                    std::string_view accessibleName) {
  const std::string name = escaped(accessibleName).markup();
  return "<svg class=\"" + std::string(cssClass) + "\" viewBox=\"0 0 " + number(width) + " " +
         number(height) + "\" role=\"img\" aria-label=\"" + name +
         "\" focusable=\"false\"><title>" + name + "</title>";
}

// The first label runs to the right and the last to the left, so that neither leaves the box. A
// lone point sits in the middle of the box and its label is centred on it.
std::string textAnchor(std::size_t index, std::size_t count) {
  if (count > 1 && index == 0) return "start";
  if (count > 1 && index + 1 == count) return "end";
  return "middle";
}

std::string secondaryBars(const SparklineChart& chart, std::span<const ChartPoint> points) {
  if (chart.secondary.empty() || points.empty()) return {};
  double largest = 0;
  for (double value : chart.secondary)
    if (std::isfinite(value)) largest = std::max(largest, std::abs(value));
  // With only zero or non-finite values there is nothing to draw, and the division by largest
  // below would have no meaning.
  if (largest <= 0) return {};
  const double step = points.size() > 1 ? (points[1].x - points[0].x) : chart.box.width / 2;
  // Bars take 55% of the distance between points, within limits: a step of 10 gives 5.5, a step of
  // 2 gives 1.5 and a step of 40 gives 12.
  const double barWidth = std::clamp(step * 0.55, 1.5, 12.0);
  const double room = chart.box.height * kSecondaryShare;
  std::string markup = "<g class=\"spark-secondary\">";
  for (std::size_t index = 0; index < chart.secondary.size() && index < points.size(); ++index) {
    const double value = chart.secondary[index];
    if (!std::isfinite(value) || value == 0) continue;
    // Bars are scaled to the largest absolute value. In a box 50 high the room is 16, so with a
    // largest value of 200 a value of 50 gets a height of 4. Anything smaller than 1 is raised to
    // 1 to stay visible. Negative values also rise from the foot and differ only by their class.
    const double height = std::max(1.0, std::abs(value) / largest * room);
    // The first and last points lie close to the edges, so a centred bar could stick out: with x
    // at 4 and a width of 12 it would start at -2, and is moved to 0.
    const double left = std::clamp(points[index].x - barWidth / 2, 0.0, chart.box.width - barWidth);
    markup += "<rect class=\"spark-bar" + std::string(value < 0 ? " spark-bar-negative" : "") +
              "\" x=\"" + number(left) + "\" y=\"" + number(chart.box.height - height) +
              "\" width=\"" + number(barWidth) + "\" height=\"" + number(height) +
              "\" rx=\"1.5\"/>";
  }
  return markup + "</g>";
}

} // namespace

std::vector<ChartPoint> sparklinePoints(std::span<const double> values, const ChartBox& box,
                                        double low, double high) {
  std::vector<ChartPoint> points;
  if (values.empty()) return points;
  for (double value : values) {
    // A non-finite value does not affect the scale, but the loop below still gives it a point,
    // placed at low, so that later points keep their index. The bounds passed in are only ever
    // widened.
    if (!std::isfinite(value)) continue;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  const double top = box.inset;
  const double bottom = box.height - box.inset;
  const double left = kSideInset;
  const double right = box.width - kSideInset;
  const double span = high - low;
  points.reserve(values.size());
  for (std::size_t index = 0; index < values.size(); ++index) {
    // Points are spread evenly between the side insets: five values in a box 108 wide stand at 4,
    // 29, 54, 79 and 104. A single value is centred, which also avoids dividing by zero.
    const double x = values.size() == 1 ? box.width / 2
                                        : left + (right - left) * static_cast<double>(index) /
                                                     static_cast<double>(values.size() - 1);
    const double value = std::isfinite(values[index]) ? values[index] : low;
    // SVG's y grows downwards, so the value is subtracted from the bottom. With a height of 40, an
    // inset of 5 and a scale from 0 to 10, the value 10 lands at 5 and the value 5 at 20. A flat
    // series has no span to divide by and runs through the middle.
    const double y = span > 0 ? bottom - (value - low) / span * (bottom - top) : (top + bottom) / 2;
    points.push_back({x, y});
  }
  return points;
}

Html sparklineSvg(const SparklineChart& chart) {
  const ChartBox& box = chart.box;
  std::string svg = openSvg("sparkline", box.width, box.height, chart.accessibleName);
  // Without values only a baseline is drawn. Returning here also guarantees at least one point
  // below, which the dot's use of points.back() relies on.
  if (chart.values.empty()) {
    const std::string y = number(box.height - box.inset);
    svg += "<line class=\"spark-empty\" x1=\"" + number(kSideInset) + "\" y1=\"" + y + "\" x2=\"" +
           number(box.width - kSideInset) + "\" y2=\"" + y + "\"/></svg>";
    return Html(std::move(svg));
  }

  // The reference lines widen the scale so they stay in view.
  double low = chart.values.front();
  double high = low;
  for (const ChartReference& reference : chart.references) {
    low = std::min(low, reference.value);
    high = std::max(high, reference.value);
  }
  const std::vector<ChartPoint> points = sparklinePoints(chart.values, box, low, high);
  const std::vector<ChartPoint> scale =
      sparklinePoints(std::vector<double>{low, high}, box, low, high);
  const double lowY = scale.front().y;
  const double highY = scale.back().y;
  const auto yOf = [&](double value) {
    return high > low ? lowY + (value - low) / (high - low) * (highY - lowY) : lowY;
  };

  // Added first so that the bars lie beneath the lines, the dot and the labels.
  svg += secondaryBars(chart, points);

  // Labels sit at the left end, where a rising line leaves room, above their line; one that would
  // overlap a label before it goes below its line instead.
  std::vector<double> leftLabels;
  for (const ChartReference& reference : chart.references) {
    const double lineY = yOf(reference.value);
    // For example, with lines at 20 and 26 the first label goes above its line at 17. The second
    // line is only 6 away, so its text goes below, at 36.
    const bool crowded = std::any_of(leftLabels.begin(), leftLabels.end(),
                                     [&](double taken) { return std::abs(taken - lineY) < 11; });
    if (!crowded) leftLabels.push_back(lineY);
    const std::string y = number(lineY);
    svg += "<g class=\"spark-reference\"><line x1=\"0\" y1=\"" + y + "\" x2=\"" +
           number(box.width) + "\" y2=\"" + y + "\" stroke-dasharray=\"3 3\"/><text x=\"" +
           number(2) + "\" y=\"" + number(crowded ? lineY + 10 : lineY - 3) +
           "\" text-anchor=\"start\">" + escaped(reference.label).markup() + "</text></g>";
  }

  // One point makes no line, so such a chart shows only the dot.
  if (points.size() > 1) {
    std::string line;
    for (std::size_t index = 0; index < points.size(); ++index)
      line += (index == 0 ? "M" : " L") + number(points[index].x) + " " + number(points[index].y);
    const std::string foot = number(box.height);
    // The area reuses the line's path, then drops to the foot under the last point, runs back
    // under the first and closes: "M4.0 35.0 L104.0 5.0 L104.0 40.0 L4.0 40.0 Z".
    svg += "<path class=\"spark-area\" d=\"" + line + " L" + number(points.back().x) + " " + foot +
           " L" + number(points.front().x) + " " + foot + " Z\"/>";
    svg += "<path class=\"spark-line\" d=\"" + line + "\"/>";
  }
  svg += "<circle class=\"spark-dot\" cx=\"" + number(points.back().x) + "\" cy=\"" +
         number(points.back().y) + "\" r=\"3\"/>";

  for (const ChartLabel& label : chart.labels) {
    // A label whose index has no point is dropped, because the lookup below does not check the
    // range.
    if (label.index >= points.size()) continue;
    const ChartPoint& point = points[label.index];
    const bool above = label.side == ChartLabelSide::Above;
    // The y of SVG text is its baseline and the letters rise from it, so a label below the point
    // needs a larger offset than one above.
    svg += "<text class=\"spark-label\" x=\"" + number(point.x) + "\" y=\"" +
           number(above ? point.y - 6 : point.y + 13) + "\" text-anchor=\"" +
           textAnchor(label.index, points.size()) + "\">" + escaped(label.text).markup() +
           "</text>";
  }
  svg += "</svg>";
  return Html(std::move(svg));
}

Html barSvg(double value, double maximum, std::string_view accessibleName) {
  constexpr double kWidth = 100;
  constexpr double kHeight = 8;
  // A maximum of zero or less, or a non-finite value, leaves the track empty. A value above the
  // maximum fills it and a negative one counts as 0.
  const double share =
      maximum > 0 && std::isfinite(value) ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
  std::string svg = openSvg("bar-chart", kWidth, kHeight, accessibleName);
  svg += "<rect class=\"bar-track\" x=\"0\" y=\"0\" width=\"" + number(kWidth) + "\" height=\"" +
         number(kHeight) + "\" rx=\"4\"/>";
  // The fill is never narrower than the bar is high, leaving room for both rounded ends: 1 of 100
  // is drawn 8 wide, 30 of 120 is drawn 25 wide.
  if (share > 0)
    svg += "<rect class=\"bar-fill\" x=\"0\" y=\"0\" width=\"" +
           number(std::max(share * kWidth, kHeight)) + "\" height=\"" + number(kHeight) +
           "\" rx=\"4\"/>";
  return Html(svg + "</svg>");
}

Html ringSvg(double fraction, std::string_view accessibleName, double diameter) {
  constexpr double kStroke = 5;
  const double share = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
  // The stroke is centred on the radius, so half its width is taken off to keep the outer edge
  // inside the box: a diameter of 40 gives 17.5.
  const double radius = diameter / 2 - kStroke / 2;
  const double circumference = 2 * M_PI * radius;
  const std::string centre = number(diameter / 2);
  std::string svg = openSvg("ring-chart", diameter, diameter, accessibleName);
  svg += "<circle class=\"ring-track\" cx=\"" + centre + "\" cy=\"" + centre + "\" r=\"" +
         number(radius) + "\" fill=\"none\" stroke-width=\"" + number(kStroke) + "\"/>";
  // One dash draws the share, and a gap as long as the circumference keeps a second dash from
  // showing: at diameter 40 a quarter is "27.5 110.0". A circle's outline starts at the right, so
  // the rotation by -90 moves the start to the top. Zero is left out because a round cap would
  // still paint a dot.
  if (share > 0)
    svg += "<circle class=\"ring-fill\" cx=\"" + centre + "\" cy=\"" + centre + "\" r=\"" +
           number(radius) + "\" fill=\"none\" stroke-width=\"" + number(kStroke) +
           "\" stroke-linecap=\"round\" stroke-dasharray=\"" + number(share * circumference) + " " +
           number(circumference) + "\" transform=\"rotate(-90 " + centre + " " + centre + ")\"/>";
  return Html(svg + "</svg>");
}

} // namespace quorrel::web
