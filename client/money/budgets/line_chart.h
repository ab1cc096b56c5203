// A line over dated points drawn as SVG, with every point's label and figure as its text
// alternative.
#pragma once

#include "client/web/view_data.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::budgets {

struct LinePoint {
  std::string label;     // "Dec 31"
  std::string valueText; // "$12,345.00"
  double value = 0;
  std::string axisLabel; // under the line's ends, when it should say more than `label`
  // Where the point sits along the line (a day number, say): with positions the points are
  // spaced by them, without they are spread evenly.
  std::optional<double> position;
  // Named in the text alternative: a long line names only its marked points (its month ends).
  bool named = true;
};

enum class LineTone { Neutral, Good, Warning };

// Scaled between the smallest and largest values, both written at the left edge; the first and
// last points' labels sit under the ends.
web::Html lineChartSvg(const std::vector<LinePoint>& points, std::string_view title,
                       LineTone tone = LineTone::Neutral);

} // namespace quorrel::budgets
