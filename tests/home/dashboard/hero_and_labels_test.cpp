// The hero choice, the sparkline label rule and the trend of a change.
#include "client/core/json.h"
#include "client/home/dashboard/figures/figure_change.h"
#include "client/home/dashboard/figures/hero_metric.h"
#include "client/home/dashboard/figures/sparkline_labels.h"

#include <gtest/gtest.h>

namespace quorrel::dashboard {
namespace {

// The choice falls through three steps: a valid query, then a valid setting, then spending.
TEST(HeroMetric, QueryWinsWhenValidElseTheSetting) {
  struct Case {
    std::optional<std::string_view> query;
    const char* settings;
    KeyFigureId hero;
  };
  // Names match by exact case, so "Worth" is passed over for the setting. A setting with an
  // unknown name or of another type, such as 7, counts as none.
  for (const Case& c : {
           Case{"worth", R"({"dashboardHeroMetric":"cash"})", KeyFigureId::Worth},
           Case{"cash", R"({})", KeyFigureId::Cash},
           Case{"spent", R"({"dashboardHeroMetric":"worth"})", KeyFigureId::Spent},
           Case{"Worth", R"({"dashboardHeroMetric":"cash"})", KeyFigureId::Cash},
           Case{"month", R"({"dashboardHeroMetric":"worth"})", KeyFigureId::Worth},
           Case{std::nullopt, R"({"dashboardHeroMetric":"month"})", KeyFigureId::Spent},
           Case{std::nullopt, R"({"dashboardHeroMetric":7})", KeyFigureId::Spent},
           Case{std::nullopt, R"({})", KeyFigureId::Spent},
       }) {
    EXPECT_EQ(heroMetric(c.query, json::parse(c.settings)), c.hero)
        << c.query.value_or("(none)") << " " << c.settings;
  }
}

// The first point is labelled whenever there is one, then the highest and the lowest unless the
// first point already is that one. The first label goes below only when the next value is higher,
// which keeps it clear of a rising line; other highs go above and lows below.
TEST(SparklineLabels, FirstHighestAndLowestWithTheirSides) {
  using enum LabelSide;
  struct Case {
    std::vector<double> values;
    std::vector<LabelSpot> spots;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{5}, {{0, Above}}},
      {{4, 4, 4}, {{0, Above}}},             // one value everywhere: only the first
      {{1, 3, 2}, {{0, Below}, {1, Above}}}, // the first is also the lowest
      {{2, 5, 0, 5, 0}, {{0, Below}, {1, Above}, {2, Below}}}, // first of equal highs and lows
      {{9, 3, 1, 4}, {{0, Above}, {2, Below}}},                // the first is the highest
      {{5, 5, 7, 1}, {{0, Above}, {2, Above}, {3, Below}}},    // an equal next point is not higher
      {{-3, -1, -8}, {{0, Below}, {1, Above}, {2, Below}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sparklineLabelSpots(c.values), c.spots) << ::testing::PrintToString(c.values);
}

// Halves round towards positive infinity, so equal moves up and down can differ: +0.5 becomes 1
// while −0.5 becomes 0.
TEST(FigureChange, PercentIsRoundedAndAbsentWithoutAnEarlierFigure) {
  EXPECT_EQ(figureChange(125, 100).percent, 25);
  EXPECT_EQ(figureChange(100.5, 100).percent, 1); // 0.5 rounds up, as Math.round
  EXPECT_EQ(figureChange(99.5, 100).percent, 0);  // −0.5 rounds up to 0
  EXPECT_EQ(figureChange(50, 0).percent, std::nullopt);
  // The difference still exists when the percent does not, since only the percent divides by the
  // earlier figure.
  EXPECT_DOUBLE_EQ(figureChange(50, 0).delta, 50);
  // Without a percent there is no trend at all, even though a text for the difference was passed
  // in.
  EXPECT_FALSE(trendOf(figureChange(50, 0), RiseReads::Good, "+$50").has_value());
}

// The percent text has no sign; the arrow's direction carries it, and RiseReads decides whether
// that direction is good or bad.
TEST(FigureChange, TrendTextDirectionAndTone) {
  struct Case {
    double now, before;
    RiseReads rise;
    std::string text;
    TrendDirection direction;
    TrendTone tone;
  };
  using enum TrendDirection;
  using enum TrendTone;
  // Flat follows the rounded percent: 100.2 against 100 differs by 0.2, but that rounds to 0%. The
  // percent is taken against the size of the earlier figure, so −100 to −50 gives 50 ÷ 100.
  for (const Case& c : {
           Case{120, 100, RiseReads::Good, "20%", Up, Good},
           Case{80, 100, RiseReads::Good, "20%", Down, Bad},
           Case{120, 100, RiseReads::Bad, "20%", Up, Bad},
           Case{80, 100, RiseReads::Bad, "20%", Down, Good},
           Case{100.2, 100, RiseReads::Good, "0%", Flat, Neutral},
           // From −100 up to −50 is a rise, though delta ÷ before is negative.
           Case{-50, -100, RiseReads::Good, "50%", Up, Good},
       }) {
    const std::optional<Trend> trend = trendOf(figureChange(c.now, c.before), c.rise, "x");
    // Asserted, not expected, because the lines below dereference it.
    ASSERT_TRUE(trend) << c.now;
    EXPECT_EQ(trend->text, c.text) << c.now;
    EXPECT_EQ(trend->direction, c.direction) << c.now;
    EXPECT_EQ(trend->tone, c.tone) << c.now;
  }
}

} // namespace
} // namespace quorrel::dashboard
