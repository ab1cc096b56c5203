// The pages' SVG charts: where points land, where labels go, and the edges of a series.
#include "client/web/svg_charts.h"

#include <gtest/gtest.h>

namespace quorrel::web {
namespace {

bool contains(const Html& svg, std::string_view text) {
  return svg.markup().find(text) != std::string::npos;
}

TEST(SparklinePoints, SpreadAcrossTheBoxAndScaleBetweenTheInsets) {
  const ChartBox box{280, 88, 16};
  struct Case {
    std::vector<double> values;
    double low, high;
    std::vector<ChartPoint> expected;
  };
  const Case cases[] = {
      // Lowest on the bottom inset, highest on the top one, the sides kept clear by 4.
      {{0, 50, 100}, 0, 0, {{4, 72}, {140, 44}, {276, 16}}},
      // A wider scale (a reference line at 200) lowers every point.
      {{0, 100}, 0, 200, {{4, 72}, {276, 44}}},
      // One point sits in the middle; equal values run through the middle.
      {{42}, 42, 42, {{140, 44}}},
      {{5, 5}, 5, 5, {{4, 44}, {276, 44}}},
  };
  for (const Case& test : cases) {
    const std::vector<ChartPoint> points = sparklinePoints(test.values, box, test.low, test.high);
    ASSERT_EQ(points.size(), test.expected.size());
    for (std::size_t index = 0; index < points.size(); ++index) {
      EXPECT_DOUBLE_EQ(points[index].x, test.expected[index].x) << index;
      EXPECT_DOUBLE_EQ(points[index].y, test.expected[index].y) << index;
    }
  }
  EXPECT_TRUE(sparklinePoints({}, box, 0, 0).empty());
}

TEST(Sparkline, LabelsGoAboveOrBelowTheirPointAndTextIsEscaped) {
  SparklineChart chart;
  chart.values = {0, 50, 100};
  chart.accessibleName = "Cash <on hand>";
  chart.labels = {{0, ChartLabelSide::Below, "$0"},
                  {2, ChartLabelSide::Above, "<$100>"},
                  {7, ChartLabelSide::Above, "nowhere"}};
  const Html svg = sparklineSvg(chart);
  EXPECT_TRUE(contains(svg, R"(role="img" aria-label="Cash &lt;on hand&gt;")"));
  EXPECT_TRUE(contains(svg, "<title>Cash &lt;on hand&gt;</title>"));
  // The first point (4, 72): below it, anchored at its start; the last (276, 16): above, at its
  // end.
  EXPECT_TRUE(contains(svg, R"(x="4.0" y="85.0" text-anchor="start">$0</text>)"));
  EXPECT_TRUE(contains(svg, R"(x="276.0" y="10.0" text-anchor="end">&lt;$100&gt;</text>)"));
  EXPECT_FALSE(contains(svg, "nowhere"));
  EXPECT_TRUE(contains(svg, R"(d="M4.0 72.0 L140.0 44.0 L276.0 16.0")"));
  EXPECT_TRUE(contains(svg, R"(<circle class="spark-dot" cx="276.0" cy="16.0")"));
}

TEST(Sparkline, ReferenceLinesStayInViewAndSecondaryBarsFollowThePoints) {
  SparklineChart chart;
  chart.values = {0, 100};
  chart.references = {{200, "last mo"}, {190, "6-mo avg"}};
  chart.secondary = {0, -30};
  const Html svg = sparklineSvg(chart);
  // 200 is the top of the scale; the close second label goes below its line.
  EXPECT_TRUE(contains(
      svg,
      R"(y1="16.0" x2="280.0" y2="16.0" stroke-dasharray="3 3"/><text x="2.0" y="13.0" text-anchor="start">last mo</text>)"));
  EXPECT_TRUE(contains(svg, R"(y="28.8" text-anchor="start">6-mo avg</text>)"));
  EXPECT_TRUE(contains(svg, R"(d="M4.0 72.0 L276.0 44.0")"));
  // A zero makes no bar; a negative one is marked.
  EXPECT_EQ(svg.markup().find("spark-bar\""), std::string::npos);
  EXPECT_TRUE(contains(svg, "spark-bar spark-bar-negative"));
}

TEST(Sparkline, AnEmptySeriesDrawsABaselineAndOnePointADot) {
  SparklineChart empty;
  empty.accessibleName = "Net worth";
  const Html none = sparklineSvg(empty);
  EXPECT_TRUE(contains(none, "spark-empty"));
  EXPECT_TRUE(contains(none, R"(aria-label="Net worth")"));
  EXPECT_FALSE(contains(none, "<path"));

  SparklineChart single;
  single.values = {7};
  single.labels = {{0, ChartLabelSide::Above, "$7"}};
  const Html one = sparklineSvg(single);
  EXPECT_FALSE(contains(one, "<path"));
  EXPECT_TRUE(contains(one, R"(<circle class="spark-dot" cx="140.0" cy="44.0")"));
  EXPECT_TRUE(contains(one, R"(y="38.0" text-anchor="middle">$7</text>)"));
}

TEST(BarAndRing, FillTheirShareClampedToTheWhole) {
  EXPECT_TRUE(contains(barSvg(25, 100, "Dining"), R"(class="bar-fill" x="0" y="0" width="25.0")"));
  EXPECT_TRUE(contains(barSvg(150, 100, "Over"), R"(class="bar-fill" x="0" y="0" width="100.0")"));
  EXPECT_FALSE(contains(barSvg(5, 0, "Nothing"), "bar-fill"));
  EXPECT_FALSE(contains(barSvg(-5, 100, "Negative"), "bar-fill"));
  EXPECT_TRUE(contains(barSvg(5, 100, "A <b>"), R"(aria-label="A &lt;b&gt;")"));

  EXPECT_FALSE(contains(ringSvg(0, "Empty"), "ring-fill"));
  // Half of a ring of radius 19.5 (44 wide, 5 thick).
  EXPECT_TRUE(contains(ringSvg(0.5, "Half"), R"(stroke-dasharray="61.3 122.5")"));
  EXPECT_TRUE(contains(ringSvg(3, "Full"), R"(stroke-dasharray="122.5 122.5")"));
}

} // namespace
} // namespace quorrel::web
