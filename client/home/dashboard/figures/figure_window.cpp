// The point dates of the window.
#include "client/home/dashboard/figures/figure_window.h"

#include "client/core/dates.h"

namespace quorrel::dashboard {

// Walks back thirteen months from the selected one and derives each point's date and key from the
// month's last day, so the window's three arrays stay aligned by index.
FigureWindow figureWindow(std::string_view selectedMonth, std::string_view today) {
  FigureWindow window;
  window.today = today;
  window.selectedMonth =
      isValidMonth(selectedMonth) ? std::string(selectedMonth) : std::string(today.substr(0, 7));
  for (std::size_t index = 0; index < kWindowMonths; ++index) {
    // For a selected month of 2026-12, index 0 goes back 12 months to 2025-12 and index 12 goes
    // back none.
    const int back = static_cast<int>(kWindowMonths - 1 - index);
    std::string month = addMonthsToMonth(window.selectedMonth, -back);
    const CivilDate first = *parseDate(month + "-01");
    std::string lastDay =
        formatDate({first.year, first.month, daysInMonth(first.year, first.month)});
    // Dates of this shape order correctly as text. Months after today's all get today, so
    // neighbouring points can be equal but the keys never fall.
    window.pointDates[index] = lastDay > today ? std::string(today) : std::move(lastDay);
    window.pointKeys[index] = dayKey(window.pointDates[index]);
    window.months[index] = std::move(month);
  }
  return window;
}

} // namespace quorrel::dashboard
