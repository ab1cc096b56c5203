// The figures behind a budget's detail: twelve months of spend against the budget and the usual
// month, this month's running total day by day, and where the month is heading.
#pragma once

#include "client/money/budgets/figures/ledger.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::budgets {

enum class MonthMark { None, Above, Below, Typical };
std::string_view monthMarkName(MonthMark mark); // "above typical", "below typical", "typical"

struct DetailMonth {
  int month = 0;
  double spend = 0;
  MonthMark mark = MonthMark::None; // none without a typical
};

// What a detail is about: a category, or a group (parts under the group for their entry).
struct DetailSubject {
  enum class Kind { Category, Group } kind = Kind::Category;
  std::string name;
};

struct BudgetDetailFigures {
  std::vector<DetailMonth> months; // the twelve ending at the month, oldest first
  // The trimmed median of the earlier months with spend, once at least four had any.
  std::optional<double> typical;
  std::vector<double> daily; // running total for each day up to today, or to the month's end
  double spent = 0;
  std::optional<double> projection; // the current month's spend ÷ the share of it gone
};

// `today` is a date (YYYY-MM-DD); `groups` the settings' `categoryGroups`.
BudgetDetailFigures budgetDetail(const Ledger& ledger, const DetailSubject& subject, int month,
                                 std::string_view today, const json::Value& groups);

// "On pace for about {amount} this month vs {budget} budget.", the budget part only with one.
std::string paceProjectionText(std::string_view amount, std::optional<std::string> budget);

} // namespace quorrel::budgets
