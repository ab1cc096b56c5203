// Filling the budget detail: its budget field and roll-over switch, the twelve-month bars with
// their reference lines, the running total, the pace projection and the month's payments.
#include "client/money/budgets/budget_detail_view.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/money/budgets/budget_detail_chart.h"

#include <cmath>

namespace quorrel::budgets {
namespace {

// Turns the figures of one category or group into named view values, two charts and a list of
// payments. `budgetDetail` derives the figures from the ledger; the code here formats them, reads
// the budget and roll-over from the settings, and gives both charts the same budget line. The
// payments are picked from the ledger's month in a separate pass, by matching each part of an
// entry to the subject. Months are single running numbers, split into year and month by dividing
// by 12.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// Groups and categories have separate budget maps, so a group and a category of the same name
// don't share an amount. A missing, non-numeric or non-finite entry counts as no budget; zero and
// negative amounts are returned, and the caller decides how to treat them.
std::optional<double> budgetOf(const DetailSubject& subject, const json::Value& settings) {
  const json::Value* map = json::objectMember(
      settings, subject.kind == DetailSubject::Kind::Group ? "groupLevelBudgets" : "budgets");
  if (!map) return std::nullopt;
  const json::Value* value = json::member(*map, subject.name);
  if (!value || !value->IsNumber() || !std::isfinite(value->GetDouble())) return std::nullopt;
  return value->GetDouble();
}

} // namespace

web::ViewData budgetDetailView(const DetailSubject& subject, const DetailContext& context) {
  const bool group = subject.kind == DetailSubject::Kind::Group;
  const json::Value* groupsMap = json::objectMember(context.settings, "categoryGroups");
  const json::Value& groups = groupsMap ? *groupsMap : json::emptyObject();
  const BudgetDetailFigures figures =
      budgetDetail(context.ledger, subject, context.month, context.today, groups);
  const auto money = [&](double amount) { return context.money.show(amount); };
  const std::optional<double> budget = budgetOf(subject, context.settings);
  const std::string label = capitalizeLabel(subject.name);

  web::ViewData view;
  view.set("title", group ? label + " group" : label);
  view.set("name", subject.name);
  view.set("kind", group ? "group" : "category");
  view.set("category", !group);
  // A month number is year * 12 plus a month counted from 0: 24311 is 2025 * 12 + 11, which gives
  // December 2025.
  view.set("monthLabel",
           std::string(kMonthNames[context.month % 12]) + " " + std::to_string(context.month / 12));
  view.set("spent", money(figures.spent));
  // A stored zero still fills the field, whereas the projection text and the charts' budget line
  // need an amount above zero.
  view.set("budgetValue", budget ? context.money.plain(*budget) : std::string());
  // The key stays unset for groups, and for categories when the settings hold no roll-over map.
  if (!group)
    if (const json::Value* rollover = json::objectMember(context.settings, "budgetRollover"))
      view.set("rollover", json::isTrue(*rollover, subject.name));
  if (figures.projection)
    view.set("projection", paceProjectionText(money(*figures.projection),
                                              budget && *budget > 0 ? std::optional(money(*budget))
                                                                    : std::nullopt));

  std::optional<ReferenceLine> budgetLine;
  if (budget && *budget > 0) budgetLine = ReferenceLine{"Budget " + money(*budget), *budget};
  std::optional<ReferenceLine> typicalLine;
  if (figures.typical)
    typicalLine = ReferenceLine{"Typical " + money(*figures.typical), *figures.typical};
  std::vector<DetailBar> bars;
  for (const DetailMonth& each : figures.months)
    bars.push_back({std::string(kMonthNames[each.month % 12]).substr(0, 3), money(each.spend),
                    each.spend, std::string(monthMarkName(each.mark))});
  view.set("bars",
           detailBarsSvg(bars, budgetLine, typicalLine, "Spending of " + label + " by month"));
  view.set("hasTypical", figures.typical.has_value());

  // `daysInMonth` counts months from 1, hence the + 1 on the remainder.
  const int days = daysInMonth(context.month / 12, context.month % 12 + 1);
  // The last element of `daily` is the total so far and its size is the day reached, so an empty
  // list reads as zero by day 0.
  std::string alternative = "Running total of " + label + " this month: " +
                            money(figures.daily.empty() ? 0 : figures.daily.back()) + " by day " +
                            std::to_string(figures.daily.size()) + " of " + std::to_string(days);
  // `runningTotalSvg` uses the alternative text as given, so the budget has to be added here;
  // `detailBarsSvg` appends its reference labels itself.
  if (budgetLine) alternative += "; " + budgetLine->label;
  view.set("daily", runningTotalSvg(figures.daily, days, budgetLine, alternative));

  web::ViewData payments = web::ViewData::list();
  int count = 0;
  // An entry can be split into parts with different categories. Each matching part becomes a row
  // with its own amount, so one entry may be listed and counted more than once.
  for (const LedgerEntry& entry : context.ledger.spendingIn(context.month))
    for (const SpendPart& part : entry.parts) {
      const bool mine = group ? groupForEntry(groups, part.category, entry.group) == subject.name
                              : part.category == subject.name;
      if (!mine) continue;
      web::ViewData item;
      item.set("date", entry.date);
      item.set("category", capitalizeLabel(part.category));
      item.set("showCategory", group);
      item.set("amount", money(part.home));
      payments.push(std::move(item));
      ++count;
    }
  view.set("payments", std::move(payments));
  view.set("noPayments", count == 0);
  view.set("paymentsTitle", "Payments this month (" + std::to_string(count) + ")");
  return view;
}

} // namespace quorrel::budgets
