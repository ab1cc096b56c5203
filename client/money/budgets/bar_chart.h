// Horizontal bars drawn as SVG: one row per name, scaled to the largest size, with the figures as
// the chart's text alternative.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

enum class BarTone { Spend, Income, Over, Under, Muted };

struct Bar {
  std::string label;     // "groceries"
  std::string valueText; // "$412.00 · 31%"
  double value = 0;      // its size sets the bar's length; negative values grow to the left
  BarTone tone = BarTone::Spend;
  std::string href; // the row links here when set
};

// With any negative value the bars grow both ways from a middle line. `title` names the chart.
web::Html barChartSvg(const std::vector<Bar>& bars, std::string_view title);

} // namespace quorrel::budgets
