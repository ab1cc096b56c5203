// A key-figure tile of the home dashboard: its amount, trend and annotated sparkline, as plain
// numbers and texts in the display currency.
#pragma once

#include "client/home/dashboard/figures/figure_change.h"
#include "client/home/dashboard/figures/key_figure_id.h"
#include "client/home/dashboard/figures/sparkline_labels.h"
#include "client/home/display/money_format.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::dashboard {

struct SparkPoint {
  std::string date; // the day the value stands for
  double value = 0;
};

struct SparkLabel {
  std::size_t index = 0;
  LabelSide side = LabelSide::Above;
  std::string text;
};

struct ReferenceLine {
  std::string label; // "last mo", "6-mo avg"
  double value = 0;
  std::string text;
};

struct SecondarySeries {
  std::string label; // "so far", "change"
  std::vector<double> values;
};

enum class TileAccent { Standard, Negative };

struct KeyFigure {
  KeyFigureId id = KeyFigureId::Cash;
  std::string label;
  std::string shortLabel;
  std::string currency; // the display currency
  // False when no rate converts the figure into the display currency: the amount then shows
  // "—" and the tile has no series and no trend.
  bool known = true;
  double amount = 0;
  std::string amountText; // full format; "~" before a converted amount; "••••" when masked
  display::HeroFigure hero; // the large figure
  std::optional<Trend> trend;
  std::string trendCaption; // "vs last month", "since Jan"
  std::vector<SparkPoint> series;
  std::vector<SparkLabel> labels;
  std::vector<ReferenceLine> referenceLines;
  std::optional<SecondarySeries> secondary;
  TileAccent accent = TileAccent::Standard;
  display::MoneyStyle labelStyle = display::MoneyStyle::Compact;
  // With a foreign currency, what tapping the amount does: "Cash shown in EUR. Tap to switch to
  // USD."; empty otherwise.
  std::string switchAnnouncement;
};

} // namespace quorrel::dashboard
