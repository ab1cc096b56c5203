// The lead of the analysis page's month: a badge and a headline saying how the month is going.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::budgets {

enum class MonthTense { Past, Current, Future };

struct MonthLeadInput {
  MonthTense tense = MonthTense::Current;
  std::string monthName; // "December"
  double spent = 0;
  double projected = 0;  // the expected cost of the month
  double shareGone = 1;  // day of month ÷ days in month, for the current month
  int historyMonths = 0; // months behind the usual month
  double usual = 0;      // average spend over those months
};

struct MonthLead {
  std::string badge;
  std::string headline;
  std::string detail; // the future month's line; empty otherwise
};

// Compared with the usual month only with three or more months of history and a usual month
// above 0.
bool comparesWithUsual(const MonthLeadInput& input);

MonthLead monthLead(const MonthLeadInput& input);

} // namespace quorrel::budgets
