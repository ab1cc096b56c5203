// The months and dates the dashboard's figures cover for the month it shows.
#pragma once

#include "client/home/dashboard/figures/month_numbers.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::dashboard {

inline constexpr std::size_t kCashPoints = 6;
inline constexpr std::size_t kWorthPoints = 12;
inline constexpr std::size_t kSpendingHistoryMonths = 6;
// The net-worth points and one month before them, for the first point's change.
inline constexpr std::size_t kWindowMonths = kWorthPoints + 1;

struct FigureWindow {
  std::string today;         // YYYY-MM-DD
  std::string selectedMonth; // YYYY-MM
  // The months ending with the selected month, oldest first, and each one's point date: its last
  // day, or today when that is later than today.
  std::array<std::string, kWindowMonths> months;
  std::array<std::string, kWindowMonths> pointDates;
  std::array<int, kWindowMonths> pointKeys; // dayKey of each point date
  bool selectsCurrentMonth() const { return selectedMonth == today.substr(0, 7); }
};

// A selected month that is not a month (YYYY-MM) is today's.
FigureWindow figureWindow(std::string_view selectedMonth, std::string_view today);

} // namespace quorrel::dashboard
