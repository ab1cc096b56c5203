// A column chart of monthly figures drawn as SVG, with its figures as its text alternative.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

struct Column {
  std::string label;     // "Dec"
  std::string valueText; // "$1,234.00"
  double value = 0;      // may be negative (net cash flow)
};

// Columns scaled to the largest size; negative ones hang below the base line in the warning
// colour. `title` names the chart for assistive technology.
web::Html columnChartSvg(const std::vector<Column>& columns, std::string_view title);

} // namespace quorrel::budgets
