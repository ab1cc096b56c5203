// The bill and income occurrences still open in the selected month, as the dashboard lists them.
#pragma once

#include "client/core/json.h"
#include "client/core/preferences/display_currency_mode.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
class MoneyFormat;
} // namespace quorrel::display

namespace quorrel::dashboard {

struct FigureWindow;

inline constexpr std::string_view kUpcomingLink = "/bills";
inline constexpr std::string_view kAutoPayBadge = "Auto-pay — counts as paid on its due date";

struct UpcomingOccurrence {
  const json::Value* bill = nullptr;
  std::string date;
  bool income = false;  // a bill of direction `in`
  bool overdue = false; // dated before today
  bool autoPay = false; // shows kAutoPayBadge instead of a check button
  std::string_view name;
  std::string_view category;
  std::string_view group;
  double amount = 0;         // in `currency`: the recorded amount, else the scheduled one
  std::string_view currency; // the payment's, else the bill's
  std::string whenText;   // "Overdue · Dec 3", "Due Dec 3", "Expected · Dec 3", "Expected Dec 3"
  std::string amountText; // in the display currency, "~" when converted
};

struct UpcomingBills {
  // Overdue first, then by date.
  std::vector<UpcomingOccurrence> rows;
  // "{amount} going out" and "{amount} coming in" over the rows, in the display currency; each
  // empty when no row goes that way.
  std::string goingOutText;
  std::string comingInText;
  // With no rows: "All caught up 🎉" and "Nothing coming up this week" (home) or "Nothing coming
  // up"; else empty.
  std::string_view emptyTitle;
  std::string_view emptyDetail;
};

// The home page lists only what is overdue or due within the week (today and the six days
// after); the full list keeps the whole month.
enum class UpcomingScope { Home, Month };

// The occurrences of the active bills in the selected month that are neither skipped nor shown
// as paid (marked paid, or counted automatically once their date has come).
UpcomingBills upcomingBills(const operations::FinanceData& data, const FigureWindow& window,
                            const display::CurrencyConverter& converter,
                            const display::MoneyFormat& format, display::DisplayCurrencyMode mode,
                            std::string_view localeTag, UpcomingScope scope);

} // namespace quorrel::dashboard
