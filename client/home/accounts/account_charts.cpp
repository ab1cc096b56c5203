// Drawing the breakdown ring and the balance line; every text in them is escaped.
#include "client/home/accounts/account_charts.h"

#include "client/core/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::accounts {
namespace {

// Composes two SVG drawings as markup strings, with coordinates written to one decimal and the
// accessible names and axis labels escaped on the way in. The ring lays full circles on top of
// each other, and a dash pattern lets each show only its own arc. The balance chart thins its
// series first, then takes a value range and a day range from the points that remain. Two mappings
// built on those ranges place the grid, line, area and dot, so the ranges must be final before
// anything is drawn. The sampling at the end works on positions in the series alone and shares
// nothing with the drawings.
constexpr double kPi = 3.14159265358979323846;
// Each step keeps at most two points, so a thinned line has at most 640 points plus the closing
// one.
constexpr std::size_t kMostDrawnSteps = 320;

std::string number(double value) {
  char buffer[32];
  // NaN and infinity are written as 0.0, since "nan" or "inf" is not a valid SVG coordinate.
  std::snprintf(buffer, sizeof buffer, "%.1f", std::isfinite(value) ? value : 0.0);
  return buffer;
}

std::string openSvg(std::string_view cssClass, double width, double height,
                    std::string_view accessibleName) {
  const std::string name = web::escaped(accessibleName).markup();
  return "<svg class=\"" + std::string(cssClass) + "\" viewBox=\"0 0 " + number(width) + " " +
         number(height) + "\" role=\"img\" aria-label=\"" + name +
         "\" focusable=\"false\"><title>" + name + "</title>";
}

std::int64_t dayNumber(std::string_view date) {
  // A date that cannot be parsed counts as day 0 instead of stopping the drawing.
  const std::optional<CivilDate> day = parseDate(date);
  return day ? daysFromCivil(*day) : 0;
}

// The lowest and highest point of each step, in date order.
std::vector<BalancePoint> thinned(std::span<const BalancePoint> points) {
  // Up to 640 points are kept whole, because two points per step would not make such a series
  // shorter.
  if (points.size() <= kMostDrawnSteps * 2) return {points.begin(), points.end()};
  std::vector<BalancePoint> kept;
  // A fractional step spreads the remainder over the series: 1000 points give 3.125 per step, so
  // the steps start at 0, 3, 6, 9 and so on, and the eighth covers the four points from 21 to 24.
  const double per = static_cast<double>(points.size()) / kMostDrawnSteps;
  for (std::size_t step = 0; step < kMostDrawnSteps; ++step) {
    const auto first = static_cast<std::size_t>(std::floor(step * per));
    const auto last =
        std::min(points.size(), static_cast<std::size_t>(std::floor((step + 1) * per)));
    if (first >= last) continue;
    std::size_t low = first, high = first;
    for (std::size_t index = first; index < last; ++index) {
      if (points[index].value < points[low].value) low = index;
      if (points[index].value > points[high].value) high = index;
    }
    // The earlier of the two goes first, which keeps the line in date order. In a flat step both
    // indexes stay on the first point, which is then kept once.
    kept.push_back(points[std::min(low, high)]);
    if (low != high) kept.push_back(points[std::max(low, high)]);
  }
  // The newest point need not be an extreme of its step; without this the line, the date axis and
  // the final dot could stop short of it.
  if (kept.back().date != points.back().date) kept.push_back(points.back());
  return kept;
}

} // namespace

web::Html breakdownRingSvg(const Breakdown& breakdown, std::size_t featured,
                           std::string_view accessibleName) {
  constexpr double kSize = 160, kRadius = 62;
  const double circumference = 2 * kPi * kRadius;
  std::string markup = openSvg("breakdown-ring", kSize, kSize, accessibleName);
  markup += "<circle class=\"ring-base\" cx=\"80\" cy=\"80\" r=\"" + number(kRadius) + "\"/>";
  double start = 0;
  // A hair of space between slices, unless one slice is the whole ring.
  const double gap = breakdown.slices.size() > 1 ? 2.5 : 0;
  for (std::size_t index = 0; index < breakdown.slices.size(); ++index) {
    const BreakdownSlice& slice = breakdown.slices[index];
    // An empty or negative total gives each slice no length instead of dividing by zero.
    const double share = breakdown.total > 0 ? slice.value / breakdown.total : 0;
    // The circumference is about 389.6, so a quarter share gives 97.4 less the 2.5 gap, or 94.9. A
    // slice smaller than the gap is held at 0, as a negative dash length is invalid.
    const double length = std::max(0.0, share * circumference - gap);
    // One dash of the slice's length and a blank for the rest of the circle leave a single arc.
    // The negative offset moves that arc forward to its start, and the rotation makes the ring
    // begin at the top instead of at the right.
    markup += "<circle class=\"ring-slice slice-" + std::string(slice.key) +
              (index == featured ? " featured" : "") + "\" data-slice=\"" + std::to_string(index) +
              "\" cx=\"80\" cy=\"80\" r=\"" + number(kRadius) + "\" stroke-dasharray=\"" +
              number(length) + " " + number(circumference - length) + "\" stroke-dashoffset=\"" +
              number(-start) + "\" transform=\"rotate(-90 80 80)\"/>";
    // Advances by the full share and not by the drawn length, so that the gap remains between
    // neighbours.
    start += share * circumference;
  }
  return web::Html(markup + "</svg>");
}

web::Html balanceChartSvg(std::span<const BalancePoint> points, const BalanceChartLabels& labels,
                          std::string_view accessibleName) {
  constexpr double kWidth = 640, kHeight = 220, kLeft = 64, kRight = 12, kTop = 14, kBottom = 28;
  std::string markup = openSvg("balance-chart", kWidth, kHeight, accessibleName);
  // front() and back() below need at least one point; an empty series still yields a named, blank
  // chart.
  if (points.empty()) return web::Html(markup + "</svg>");
  const std::vector<BalancePoint> drawn = thinned(points);
  double low = drawn.front().value, high = drawn.front().value;
  for (const BalancePoint& point : drawn) {
    low = std::min(low, point.value);
    high = std::max(high, point.value);
  }
  // Zero stays in view when the balance is near it, so a dip below it reads as one.
  if (low > 0 && low < high * 0.25) low = 0;
  // The same rule for a balance below zero: from -1000 to -100 the quarter mark is -250, so the
  // top is raised to 0.
  if (high < 0 && high > low * 0.25) high = 0;
  // A flat series would make yOf divide by zero. A constant 500 gets the range 450 to 550, and a
  // constant 0 gets -1 to 1.
  if (high - low < 1e-9) {
    const double pad = std::max(1.0, std::fabs(high) * 0.1);
    low -= pad;
    high += pad;
  }
  const std::int64_t firstDay = dayNumber(drawn.front().date);
  const std::int64_t lastDay = dayNumber(drawn.back().date);
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // When the whole series falls on one day there is no span to divide by, so its points stand in
  // the middle.
  const auto xOf = [&](const BalancePoint& point) {
    if (lastDay == firstDay) return kLeft + plotWidth / 2;
    return kLeft + plotWidth * static_cast<double>(dayNumber(point.date) - firstDay) /
                       static_cast<double>(lastDay - firstDay);
  };
  // SVG's y axis runs downwards, so the highest value lands at the top margin (14) and the lowest
  // at 14 + 178 = 192.
  const auto yOf = [&](double value) { return kTop + plotHeight * (high - value) / (high - low); };

  markup += "<g class=\"chart-grid\">";
  for (int line = 0; line < 3; ++line) {
    const double value = high - (high - low) * line / 2.0;
    const double y = yOf(value);
    markup += "<line x1=\"" + number(kLeft) + "\" x2=\"" + number(kWidth - kRight) + "\" y1=\"" +
              number(y) + "\" y2=\"" + number(y) + "\"/>";
    markup += "<text class=\"chart-value\" x=\"" + number(kLeft - 8) + "\" y=\"" + number(y + 4) +
              "\" text-anchor=\"end\">" + web::escaped(labels.value(value)).markup() + "</text>";
  }
  // Drawn only when zero lies strictly inside the range; at either end a grid line already stands
  // there.
  if (low < 0 && high > 0)
    markup += "<line class=\"chart-zero\" x1=\"" + number(kLeft) + "\" x2=\"" +
              number(kWidth - kRight) + "\" y1=\"" + number(yOf(0)) + "\" y2=\"" + number(yOf(0)) +
              "\"/>";
  markup += "</g>";

  std::string line;
  // A path with a single point shows no line, so the value is drawn as a level line across the
  // whole plot.
  if (drawn.size() == 1) {
    const double y = yOf(drawn.front().value);
    line = 'M';
    line += number(kLeft) + " " + number(y);
    line += 'H';
    line += number(kWidth - kRight);
  } else {
    for (const BalancePoint& point : drawn) {
      line += line.empty() ? 'M' : 'L';
      line += number(xOf(point));
      line += ' ';
      line += number(yOf(point.value));
    }
  }
  // The area rests on zero, or on the edge of the range nearest to it: 0 for -100 to 300, the
  // bottom for 400 to 900, the top for -900 to -400.
  const double base = yOf(std::max(low, std::min(high, 0.0)));
  // A lone point spans the plot from edge to edge, so the area's corners must match that line and
  // not the point's own x.
  const std::string firstX = drawn.size() == 1 ? number(kLeft) : number(xOf(drawn.front()));
  const std::string lastX = drawn.size() == 1 ? number(kWidth - kRight) : number(xOf(drawn.back()));
  markup += "<path class=\"chart-area\" d=\"" + line + "L" + lastX + " " + number(base) + "L" +
            firstX + " " + number(base) + "Z\"/>";
  markup += "<path class=\"chart-line\" d=\"" + line + "\"/>";
  markup += "<circle class=\"chart-dot\" cx=\"" + lastX + "\" cy=\"" +
            number(yOf(drawn.back().value)) + "\" r=\"3.5\"/>";

  markup += "<g class=\"chart-dates\">";
  const auto dateText = [&](double x, std::string_view anchor, std::string_view date) {
    markup += "<text x=\"" + number(x) + "\" y=\"" + number(kHeight - 8) + "\" text-anchor=\"" +
              std::string(anchor) + "\">" + web::escaped(labels.date(date)).markup() + "</text>";
  };
  // On a single day the start and end labels would repeat one date, so only one is written, in the
  // middle.
  if (lastDay == firstDay) {
    dateText(kLeft + plotWidth / 2, "middle", drawn.front().date);
  } else {
    dateText(kLeft, "start", drawn.front().date);
    // The middle label names the date halfway along the axis, where it stands.
    if (lastDay - firstDay >= 4)
      dateText(kLeft + plotWidth / 2, "middle",
               formatDate(civilFromDays(firstDay + (lastDay - firstDay) / 2)));
    dateText(kWidth - kRight, "end", drawn.back().date);
  }
  markup += "</g>";
  return web::Html(markup + "</svg>");
}

std::vector<BalancePoint> samplePoints(std::span<const BalancePoint> points, std::size_t count) {
  if (points.size() <= count || count < 2) return {points.begin(), points.end()};
  std::vector<BalancePoint> sample;
  for (std::size_t index = 0; index < count; ++index) {
    // Multiplying before dividing makes the last index land exactly on the last point: 5 samples
    // of 100 points take positions 0, 24, 49, 74 and 99. No position repeats, because the series
    // is longer than the sample.
    const std::size_t at = index * (points.size() - 1) / (count - 1);
    sample.push_back(points[at]);
  }
  return sample;
}

} // namespace quorrel::accounts
