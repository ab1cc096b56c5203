// Month numbers and the point dates of the window.
#include "client/home/dashboard/figures/figure_window.h"

#include "client/core/dates.h"

namespace quorrel::dashboard {
namespace {

bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

} // namespace

std::optional<int> monthNumber(std::string_view text) {
  if (text.size() < 7 || text[4] != '-') return std::nullopt;
  for (std::size_t index : {0, 1, 2, 3, 5, 6})
    if (!isDigit(text[index])) return std::nullopt;
  const int year =
      (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return year * 12 + month - 1;
}

int dayKey(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return 0;
  int key = 0;
  for (std::size_t index : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(date[index])) return 0;
    key = key * 10 + (date[index] - '0');
  }
  const int month = key / 100 % 100;
  return month >= 1 && month <= 12 ? key : 0;
}

FigureWindow figureWindow(std::string_view selectedMonth, std::string_view today) {
  FigureWindow window;
  window.today = today;
  window.selectedMonth =
      isValidMonth(selectedMonth) ? std::string(selectedMonth) : std::string(today.substr(0, 7));
  for (std::size_t index = 0; index < kWindowMonths; ++index) {
    const int back = static_cast<int>(kWindowMonths - 1 - index);
    std::string month = addMonthsToMonth(window.selectedMonth, -back);
    const CivilDate first = *parseDate(month + "-01");
    std::string lastDay =
        formatDate({first.year, first.month, daysInMonth(first.year, first.month)});
    window.pointDates[index] = lastDay > today ? std::string(today) : std::move(lastDay);
    window.pointKeys[index] = dayKey(window.pointDates[index]);
    window.months[index] = std::move(month);
  }
  return window;
}

} // namespace quorrel::dashboard
