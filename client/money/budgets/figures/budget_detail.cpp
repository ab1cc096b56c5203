// A budget detail's figures from the ledger: spend per month and per day of a category or group.
#include "client/money/budgets/figures/budget_detail.h"

#include "client/core/dates.h"
#include "client/core/rules/category_groups.h"
#include "client/money/budgets/figures/typical_month.h"

#include <cmath>

namespace quorrel::budgets {
namespace {

// Works out what the detail of one category or group shows: twelve months of spending, each marked
// against a typical month, then a running daily total and a projection for the chosen month. The
// monthly and daily figures both come from the ledger. For a group they share subjectShare, so the
// same rule decides which parts belong to it.
constexpr int kDetailMonths = 12;
// With fewer than four earlier months of spending, no typical amount is given and the months stay
// unmarked.
constexpr std::size_t kTypicalNeeds = 4;
// Months close to typical are not called high or low: at a typical 200, above starts past 210 and
// below starts under 190.
constexpr double kMarkBand = 0.05;

// Judged per part, since a split entry can touch several categories. For a group, the entry's own
// group is passed along too, because the category alone may belong to more than one.
double subjectShare(const LedgerEntry& entry, const SpendPart& part, const DetailSubject& subject,
                    const json::Value& groups) {
  if (subject.kind == DetailSubject::Kind::Category)
    return part.category == subject.name ? part.home : 0;
  return groupForEntry(groups, part.category, entry.group) == subject.name ? part.home : 0;
}

double monthSpend(const Ledger& ledger, const DetailSubject& subject, int month,
                  const json::Value& groups) {
  if (subject.kind == DetailSubject::Kind::Category)
    return ledger.categorySpend(subject.name, month);
  double total = 0;
  for (const LedgerEntry& entry : ledger.spendingIn(month))
    for (const SpendPart& part : entry.parts)
      total += subjectShare(entry, part, subject, groups);
  return total;
}

} // namespace

std::string_view monthMarkName(MonthMark mark) {
  switch (mark) {
  case MonthMark::Above:
    return "above typical";
  case MonthMark::Below:
    return "below typical";
  case MonthMark::Typical:
    return "typical";
  case MonthMark::None:
    return "";
  }
  return "";
}

BudgetDetailFigures budgetDetail(const Ledger& ledger, const DetailSubject& subject, int month,
                                 std::string_view today, const json::Value& groups) {
  BudgetDetailFigures figures;
  std::vector<double> earlier;
  // Runs oldest to newest, so the chosen month ends up last, where figures.spent picks it up.
  for (int back = kDetailMonths - 1; back >= 0; --back) {
    const double spend = monthSpend(ledger, subject, month - back, groups);
    figures.months.push_back({month - back, spend, MonthMark::None});
    // The chosen month is left out so it is not compared with itself, and months without spending
    // would pull the typical amount down.
    if (back > 0 && spend > 0) earlier.push_back(spend);
  }
  if (earlier.size() >= kTypicalNeeds) {
    const double typical = trimmedMedian(earlier);
    figures.typical = typical;
    for (DetailMonth& each : figures.months)
      each.mark = each.spend > typical * (1 + kMarkBand)   ? MonthMark::Above
                  : each.spend < typical * (1 - kMarkBand) ? MonthMark::Below
                                                           : MonthMark::Typical;
  }
  figures.spent = figures.months.back().spend;

  const std::string key = monthKeyOf(month);
  // The month number splits back into year and month: 24292 gives 2024 and 5.
  const int days = daysInMonth(month / 12, month % 12 + 1);
  const bool current = today.substr(0, 7) == key;
  const std::optional<CivilDate> date = parseDate(today);
  // The daily line stops at today in the current month, rather than running flat over days still
  // to come.
  const int lastDay = current && date ? date->day : days;
  // One slot more than the days, so a day of the month can be used as the index; slot 0 stays
  // unused.
  std::vector<double> perDay(static_cast<std::size_t>(days) + 1, 0);
  for (const LedgerEntry& entry : ledger.spendingIn(month)) {
    const std::optional<CivilDate> day = parseDate(entry.date);
    if (!day) continue;
    for (const SpendPart& part : entry.parts)
      perDay[static_cast<std::size_t>(day->day)] += subjectShare(entry, part, subject, groups);
  }
  double running = 0;
  for (int day = 1; day <= lastDay; ++day) {
    running += perDay[static_cast<std::size_t>(day)];
    figures.daily.push_back(running);
  }
  // Scales the spending by the part of the month gone: 150 by day 10 of 30 is 150 / (10 / 30) =
  // 450.
  if (current && date) figures.projection = figures.spent / (static_cast<double>(date->day) / days);
  return figures;
}

// The amounts arrive already formatted. Without a budget the comparison is dropped and the
// sentence still ends properly.
std::string paceProjectionText(std::string_view amount, std::optional<std::string> budget) {
  std::string text = "On pace for about " + std::string(amount) + " this month";
  if (budget) text += " vs " + *budget + " budget";
  return text + ".";
}

} // namespace quorrel::budgets
