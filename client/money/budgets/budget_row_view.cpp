// Filling a Budgets table line: which settings map its budget cell writes, its meter, its notes,
// its lens figures and its six-month trend.
#include "client/money/budgets/budget_row_view.h"

#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_groups.h"
#include "client/money/budgets/budget_sparkline.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {
namespace {

// Builds the key and value view for each kind of budget table row, and budgetsTab renders those
// views with one shared template. Category rows carry the most: edit target, budget cell, meter,
// notes, trend and lens figures. Bucket, group and tag rows reuse setBudgetCell and setCap where
// they fit. A row with a budget is measured against it, and one without against its expected
// amount, or not at all for a lens lacking a figure. RowContext carries the month, ledger,
// settings and currency that the helpers share.
constexpr int kTrendMonths = 6;

// Clamps before rounding so a meter stays within its track: 0.427 gives "43%", while 1.25 gives
// "100%" and a negative share gives "0%".
std::string percent(double share) {
  return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100))) + "%";
}

// The name is percent-encoded because a category or group may hold spaces or an ampersand that
// would break the query. Without the kind parameter budgetsTab takes the name for a category, so a
// group has to pass true here.
std::string detailLink(const RowContext& context, std::string_view name, bool group) {
  return "/planning?tab=budgets&month=" + monthKeyOf(context.month) +
         "&detail=" + web::percentEncode(name) + (group ? "&kind=group" : "");
}

std::string money(const RowContext& context, double amount) {
  return context.money.show(amount);
}

// The sign is chosen after rounding to cents, so 0.004 shows no plus in front of a zero amount.
// The amount itself is passed as its absolute value, which keeps a negative figure from getting
// two minus signs.
std::string signedMoney(const RowContext& context, double amount) {
  const double cents = std::round(amount * 100) / 100;
  return std::string(cents > 0 ? "+" : cents < 0 ? "−" : "") + money(context, std::fabs(amount));
}

// A positive figure means more spending than the lens compares with, so it gets the warn tone once
// it rounds to at least one cent; zero and below are good. A missing value still fills the lens,
// with a dash and its own tone, so the view has all its keys.
void setLens(web::ViewData& view, std::string_view name, const std::optional<double>& value,
             const RowContext& context) {
  web::ViewData lens;
  lens.set("name", name);
  if (value) {
    lens.set("text", signedMoney(context, *value));
    lens.set("tone", std::round(*value * 100) > 0 ? "warn" : "good");
  } else {
    lens.set("text", "—");
    lens.set("tone", "none");
  }
  view.set(std::string("lens_") + std::string(name), std::move(lens));
}

// Which map an in-place edit of this row writes: a category in several groups, or one with its
// own amount inside its group, keeps a budget per group; otherwise the category's own budget.
void setEditTarget(web::ViewData& view, const PlacedRow& row, const RowContext& context) {
  bool perGroup = false;
  // An ungrouped row has no group to key a per-group budget by, so it keeps the category's own
  // map.
  if (!row.group.empty()) {
    const json::Value* groups = json::objectMember(context.settings, "categoryGroups");
    const json::Value* groupBudgets = json::objectMember(context.settings, "groupBudgets");
    const json::Value* inGroup = groupBudgets ? json::member(*groupBudgets, row.group) : nullptr;
    perGroup = (groups && groupsOfCategory(*groups, row.row.category).size() > 1) ||
               (inGroup && json::member(*inGroup, row.row.category) &&
                json::member(*inGroup, row.row.category)->IsNumber());
  }
  view.set("map", perGroup ? "groupBudgets" : "budgets");
  // The per-group map is nested, group first and then category, so the row's key alone would not
  // find the entry.
  if (perGroup) view.set("group", row.group);
}

// The text is for reading and the value for the edit field. Without a budget the value is empty,
// so the field starts blank; a budget of zero that was really set still shows as an amount.
void setBudgetCell(web::ViewData& view, bool budgeted, double budget, std::string_view label,
                   const RowContext& context) {
  view.set("editable", true);
  view.set("budgetText", budgeted ? money(context, budget) : std::string("Set budget"));
  view.set("budgetValue", budgeted ? context.money.plain(budget) : std::string());
  view.set("budgetLabel", "Budget for " + std::string(label));
}

// Shared by the total rows that have a budget of their own. With a budget of 100 and 120 spent,
// what is left is -20 and the percent reads 120%, but the fill stops at 100%.
void setCap(web::ViewData& view, double budget, double actual, StatusClass status,
            const RowContext& context) {
  view.set("status", statusClassName(status));
  view.set("stripe", status == StatusClass::Over   ? "over"
                     : status == StatusClass::Near ? "warn"
                                                   : "good");
  view.set("spent", money(context, actual));
  view.set("left", money(context, budget - actual));
  // A zero budget gives no percent, since the division has no meaning there. The fill below then
  // shows full if anything was spent and empty otherwise.
  if (budget > 0) view.set("percent", std::to_string(std::lround(actual / budget * 100)) + "%");
  view.set("fill", percent(budget > 0 ? actual / budget : actual > 0 ? 1 : 0));
}

} // namespace

web::ViewData categoryRowView(const PlacedRow& placed, const RowContext& context) {
  const BudgetRow& row = placed.row;
  web::ViewData view;
  view.set("kindClass", placed.group.empty() ? "budget-category" : "budget-category in-group");
  view.set("category", row.category);
  view.set("name", row.category);
  view.set("detailLink", detailLink(context, row.category, false));
  view.set("kind", rowKindName(row.kind));
  view.set("status", statusClassName(placed.status.status));
  view.set("stripe", stripeName(placed.status.stripe));
  view.set("spent", money(context, row.actual));
  view.set("key", row.category);
  setEditTarget(view, placed, context);
  setBudgetCell(view, row.budgeted, row.budget, row.category, context);
  if (row.budgeted) {
    view.set("left", money(context, placed.status.remaining));
    if (placed.status.used) view.set("percent", std::to_string(*placed.status.used) + "%");
    // The meter is measured against the ceiling worked out with the row's status, not against
    // row.budget, because rollover can make the two differ.
    const double ceiling = placed.status.ceiling;
    view.set("fill", percent(ceiling > 0 ? row.actual / ceiling : row.actual > 0 ? 1 : 0));
  } else {
    // Without a budget the expected amount stands in as the full meter, and nothing expected
    // leaves it empty. No left or percent is set, as there is no limit to count from.
    view.set("fill", percent(row.expected > 0 ? row.actual / row.expected : 0));
    if (row.typical > 0) view.set("typical", "Typical " + money(context, row.typical));
  }
  if (row.bill > 0) view.set("bill", "Bill " + money(context, row.bill));
  // Carryover may be negative as well as positive, so the test is for nonzero. An effective limit
  // that falls below zero is written as zero.
  if (row.carryover != 0)
    view.set("rollover", "Rollover carried in: " + signedMoney(context, row.carryover) +
                             ". This month's effective limit is " +
                             money(context, std::max(0.0, row.effective)) + ".");

  std::vector<double> trend;
  std::string alternative = "Last six months of " + row.category + ":";
  // Counts down from five months back to the row's own month, so the values come out oldest first,
  // as sparklineSvg expects. The same loop writes the figures into the text alternative, with a
  // comma after all but the last.
  for (int back = kTrendMonths - 1; back >= 0; --back) {
    const double spend = context.ledger.categorySpend(row.category, context.month - back);
    trend.push_back(spend);
    alternative += " " + money(context, spend) + (back > 0 ? "," : "");
  }
  view.set("trend", sparklineSvg(trend, alternative));
  // Last month's spend is read from the ledger again for the comparison. shareOfMonth is empty
  // outside the current month, so the pace lens has no part of a month to work with there.
  const LensFigures lens = lensOf(
      placed, context.ledger.categorySpend(row.category, context.month - 1), context.shareOfMonth);
  setLens(view, "month", lens.pace, context);
  setLens(view, "typical", lens.typical, context);
  setLens(view, "last", lens.last, context);
  return view;
}

web::ViewData bucketRowView(const BucketTotal& bucket, const RowContext& context) {
  web::ViewData view;
  view.set("kindClass", "budget-total budget-bucket");
  view.set("name", bucket.name);
  view.set("badge", "Flex bucket");
  // Set directly rather than through setBudgetCell, so a bucket row shows its expected amount
  // without becoming editable.
  view.set("budgetText", money(context, bucket.expected));
  if (bucket.hasBudget) {
    setCap(view, bucket.budget, bucket.actual, bucket.status, context);
  } else {
    view.set("status", "");
    view.set("stripe", "flat");
    view.set("spent", money(context, bucket.actual));
    view.set("left", money(context, bucket.remaining));
    view.set("fill", percent(bucket.expected > 0 ? bucket.actual / bucket.expected : 0));
  }
  return view;
}

web::ViewData groupRowView(const GroupTotal& group, const RowContext& context) {
  web::ViewData view;
  view.set("kindClass", "budget-total budget-group");
  view.set("name", group.name);
  view.set("detailLink", detailLink(context, group.name, true));
  view.set("badge", "Group");
  view.set("map", "groupLevelBudgets");
  view.set("key", group.name);
  // The word "group" in the label keeps this field apart from a category of the same name for
  // someone hearing the labels read out.
  setBudgetCell(view, group.hasGroupBudget, group.groupBudget, group.name + " group", context);
  if (group.hasGroupBudget) {
    setCap(view, group.groupBudget, group.actual, group.status, context);
  } else {
    view.set("status", "");
    view.set("stripe", "flat");
    view.set("spent", money(context, group.actual));
    view.set("fill", percent(group.expected > 0 ? group.actual / group.expected : 0));
    // With no budget on the group itself, the sum of its members' budgets is shown as a hint,
    // while the meter still runs against the expected amount.
    if (group.budget > 0) view.set("typical", "Members' budgets " + money(context, group.budget));
  }
  if (group.bills > 0) view.set("bill", "Bills " + money(context, group.bills));
  return view;
}

web::ViewData tagRowView(const TagBudget& tag, const RowContext& context) {
  web::ViewData view;
  view.set("kindClass", "budget-total budget-tag");
  view.set("name", "#" + tag.tag);
  view.set("badge", "Tag");
  view.set("map", "tagBudgets");
  // The key is the bare tag, since the hash sign in the name is for display and would not match
  // the entry in the map.
  view.set("key", tag.tag);
  setBudgetCell(view, true, tag.budget, "tag " + tag.tag, context);
  setCap(view, tag.budget, tag.actual, tag.status, context);
  return view;
}

} // namespace quorrel::budgets
