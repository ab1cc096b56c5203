// The accounts page's charts as inline SVG: the breakdown ring and the balance-over-time line.
#pragma once

#include "client/home/accounts/figures/balance_history.h"
#include "client/home/accounts/figures/breakdown.h"
#include "client/web/view_data.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::accounts {

// A ring of the slices, each in its key's colour (CSS classes `ring-slice slice-{key}`), the
// featured one drawn wider; `accessibleName` names the chart with its figures.
web::Html breakdownRingSvg(const Breakdown& breakdown, std::size_t featured,
                           std::string_view accessibleName);

struct BalanceChartLabels {
  // How a value and a date are written on the axes.
  std::function<std::string(double)> value;
  std::function<std::string(std::string_view)> date;
};

// The points over time (x by date), with the area below the line, three value lines and the
// first, middle and last dates. Long series are thinned to the lowest and highest point of each
// of a few hundred steps, so the drawing stays small and keeps every swing. `accessibleName`
// names the chart; the figures themselves go in the page's table beside it.
web::Html balanceChartSvg(std::span<const BalancePoint> points, const BalanceChartLabels& labels,
                          std::string_view accessibleName);

// Up to `count` points spread evenly over the series, always with the first and the last: the
// rows of the chart's text alternative.
std::vector<BalancePoint> samplePoints(std::span<const BalancePoint> points, std::size_t count);

} // namespace quorrel::accounts
