// The budget detail's two charts as SVG, each with its figures as its text alternative: twelve
// months of bars with the budget and typical drawn across them, and this month's running total.
#pragma once

#include "client/web/view_data.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::budgets {

struct DetailBar {
  std::string label;     // "Dec"
  std::string valueText; // "$1,234.00"
  double value = 0;
  std::string mark; // "above typical", "below typical", "typical" or empty
};

struct ReferenceLine {
  std::string label; // "Budget $250.00"
  double value = 0;
};

web::Html detailBarsSvg(const std::vector<DetailBar>& bars,
                        const std::optional<ReferenceLine>& budget,
                        const std::optional<ReferenceLine>& typical, std::string_view title);

// `daily` holds the running total of each day so far; `days` is the length of the month, so a
// month under way stops part-way across.
web::Html runningTotalSvg(const std::vector<double>& daily, int days,
                          const std::optional<ReferenceLine>& budget, std::string_view alternative);

} // namespace quorrel::budgets
