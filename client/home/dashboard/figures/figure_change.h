// How a figure moved against an earlier one, and the trend the key figures show for it.
#pragma once

#include <optional>
#include <string>

namespace quorrel::dashboard {

struct FigureChange {
  double delta = 0;           // now − before
  std::optional<int> percent; // delta ÷ before × 100 rounded as Math.round; none when before is 0
};
FigureChange figureChange(double now, double before);

enum class TrendDirection { Up, Down, Flat };
enum class TrendTone { Good, Bad, Neutral };
// Whether a rise reads as good (cash, net worth) or bad (spending).
enum class RiseReads { Good, Bad };

struct Trend {
  std::string text;      // "0%" when flat, else the absolute percent: "12%"
  std::string valueText; // the change as money, written by the caller
  TrendDirection direction = TrendDirection::Flat;
  TrendTone tone = TrendTone::Neutral;
};

// None when the change has no percent. The direction follows the sign of the change itself, so
// a figure that rose from a negative start still reads as up.
std::optional<Trend> trendOf(const FigureChange& change, RiseReads rise, std::string valueText);

} // namespace quorrel::dashboard
