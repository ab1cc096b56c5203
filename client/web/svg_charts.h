// Small charts drawn as inline SVG by the pages: an annotated sparkline, a bar and a ring.
#pragma once

#include "client/web/view_data.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quorrel::web {

// The chart's drawing area in SVG units; the page scales the SVG to its box.
struct ChartBox {
  double width = 280;
  double height = 88;
  // Room kept free around the line for the value labels above and below it.
  double inset = 16;
};

enum class ChartLabelSide { Above, Below };

// A value label on a point of the series, on the side the caller chose.
struct ChartLabel {
  std::size_t index = 0;
  ChartLabelSide side = ChartLabelSide::Above;
  std::string text;
};

// A dashed horizontal line at a value, with its label ("last mo") at the right end.
struct ChartReference {
  double value = 0;
  std::string label;
};

struct SparklineChart {
  std::vector<double> values;
  std::vector<ChartLabel> labels; // labels on points that do not exist are left out
  std::vector<ChartReference> references;
  // Faint bars along the foot of the chart, one per value, scaled on their own.
  std::vector<double> secondary;
  std::string accessibleName; // the SVG's name for assistive technology
  ChartBox box;
};

struct ChartPoint {
  double x = 0;
  double y = 0;
};

// Where each value sits: spread evenly across the box (a single value in the middle), scaled so
// the lowest of `low` and the values touches the bottom inset and the highest of `high` and the
// values the top inset; a series of equal values runs through the middle.
std::vector<ChartPoint> sparklinePoints(std::span<const double> values, const ChartBox& box,
                                        double low, double high);

// The line with a soft area below it, a dot on the last point, the value labels, the reference
// lines (which widen the scale so they stay inside the box) and the secondary bars. An empty
// series draws only a faint baseline. Colours come from CSS classes `spark-*` and currentColor.
Html sparklineSvg(const SparklineChart& chart);

// A horizontal bar filled to value ÷ maximum (clamped to 0–1; empty when maximum ≤ 0).
Html barSvg(double value, double maximum, std::string_view accessibleName);

// A ring filled clockwise from the top to `fraction` (clamped to 0–1).
Html ringSvg(double fraction, std::string_view accessibleName, double diameter = 44);

} // namespace quorrel::web
