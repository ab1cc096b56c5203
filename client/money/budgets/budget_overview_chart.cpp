// Leaf geometry: veins leave the stem in turn to the left and right, thicker for larger costs,
// each drawn as a faint track with its spent share stroked over it.
#include "client/money/budgets/budget_overview_chart.h"

#include "client/core/rules/categories.h"

#include <algorithm>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Draws the budget overview as a stem with one curved vein for each entry of `overview.veins`,
// placed in the given order from the base upwards. A vein's position depends on its index and the
// number of veins, its thickness on the expected amount against the largest one, and its stroked
// part on `fill`. The text alternative is put together first from the same figures, then the
// elements are appended in painting order. Money in and spent arrive as arguments, and their
// difference decides the text at the tip.
constexpr double kWidth = 560, kHeight = 320, kStemX = kWidth / 2, kBase = 290, kTip = 34;
constexpr double kReach = 200;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string fraction(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string escapedText(std::string_view text) {
  return web::escaped(text).markup();
}

} // namespace

web::Html budgetOverviewSvg(const BudgetOverview& overview, double moneyIn, double spent,
                            const BudgetMoney& money) {
  const auto show = [&](double amount) { return money.show(amount); };
  const double left = moneyIn - spent;
  // A shortfall is negated so that it reads as a positive amount after "Short by"; exactly zero
  // counts as left over.
  const std::string tip = left >= 0 ? "Left over " + show(left) : "Short by " + show(-left);
  std::string alternative = "Budget overview: money in " + show(moneyIn);
  for (const Vein& vein : overview.veins)
    alternative += "; " + capitalizeLabel(vein.name) + " " + show(vein.spent) + " spent of " +
                   show(vein.expected) + (vein.over ? " (over budget)" : "");
  alternative += "; " + tip + "; " + std::to_string(overview.withSpending) + " of " +
                 std::to_string(overview.veins.size()) + " with spending, " +
                 std::to_string(overview.overBudget) + " over budget";
  const std::string label = escapedText(alternative);
  std::string svg = "<svg class=\"budget-overview-chart\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kHeight) + "\" role=\"img\" aria-label=\"" + label + "\"><title>" +
                    label + "</title>";
  svg += "<line class=\"stem\" x1=\"" + number(kStemX) + "\" y1=\"" + number(kBase) + "\" x2=\"" +
         number(kStemX) + "\" y2=\"" + number(kTip) + "\"/>";
  double largest = 0;
  for (const Vein& vein : overview.veins)
    largest = std::max(largest, vein.expected);
  // The lowest vein leaves just above the base, the highest far enough below the tip for its
  // label to clear the tip's.
  const double lowest = kBase - 12, highest = kTip + 62;
  // The veins spread over 278 - 96 = 182 units, so five of them leave the stem 45.5 apart. A
  // single vein sits at the lowest place, and the check avoids dividing by zero.
  const double spacing = overview.veins.size() > 1
                             ? (lowest - highest) / static_cast<double>(overview.veins.size() - 1)
                             : 0;
  for (std::size_t index = 0; index < overview.veins.size(); ++index) {
    const Vein& vein = overview.veins[index];
    // Even indexes go left, so neighbours on the same side are two spacings apart, which gives
    // their labels more room.
    const bool toLeft = index % 2 == 0;
    const double side = toLeft ? -1 : 1;
    const double y = lowest - spacing * static_cast<double>(index);
    const double endX = kStemX + side * kReach;
    const double endY = y - 34;
    // A quadratic curve whose control point lies 55% of the way out and 6 units below the start,
    // so the vein dips slightly before it rises to an end 34 units higher. On the left it runs
    // from x 280 to 80, with the control point at 170.
    const std::string path = "M" + number(kStemX) + " " + number(y) + " Q" +
                             number(kStemX + side * kReach * 0.55) + " " + number(y + 6) + " " +
                             number(endX) + " " + number(endY);
    // Widths run from 3 for an expected amount of zero to 12 for the largest; half the largest
    // gives 7.5. When nothing is expected at all, every vein is 3 wide.
    const double width = 3 + 9 * (largest > 0 ? vein.expected / largest : 0);
    const std::string shown =
        capitalizeLabel(vein.name) + " " + show(vein.spent) + " of " + show(vein.expected);
    svg += "<g class=\"vein" + std::string(vein.over ? " over" : "") + "\"><title>" +
           escapedText(shown) + "</title><path class=\"track\" d=\"" + path + "\" stroke-width=\"" +
           number(width) + "\"/>";
    // A `pathLength` of 1 turns dash lengths into shares of the path, so 0.25 strokes the first
    // quarter from the stem. The gap of 2 is longer than the path, so no second dash appears. Zero
    // is left out because a zero-length dash can still paint its line caps.
    if (vein.fill > 0)
      svg += "<path class=\"fill\" d=\"" + path + "\" pathLength=\"1\" stroke-dasharray=\"" +
             fraction(vein.fill) + " 2\" stroke-width=\"" + number(width) + "\"/>";
    // Labels are anchored at the outer end and run inwards: those on the left start at x 80, those
    // on the right end at 480.
    svg += "<text x=\"" + number(endX) + "\" y=\"" + number(endY - 9) + "\" text-anchor=\"" +
           (toLeft ? "start" : "end") + "\"><tspan class=\"vein-name\">" +
           escapedText(capitalizeLabel(vein.name)) + "</tspan> " + escapedText(show(vein.spent)) +
           " / " + escapedText(show(vein.expected)) + "</text></g>";
  }
  svg += "<text class=\"tip\" x=\"" + number(kStemX) + "\" y=\"" + number(kTip - 12) +
         "\" text-anchor=\"middle\">" + escapedText(tip) + "</text>";
  svg += "<text class=\"base\" x=\"" + number(kStemX) + "\" y=\"" + number(kBase + 22) +
         "\" text-anchor=\"middle\">" + escapedText("Money in " + show(moneyIn)) + "</text>";
  svg += "</svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
