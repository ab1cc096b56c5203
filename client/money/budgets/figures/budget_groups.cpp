// Placing budget rows into buckets and groups, and the totals of each.
#include "client/money/budgets/figures/budget_groups.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_groups.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorrel::budgets {
namespace {

// Places each budget row of a month and totals every place. layBudgetRows first builds the buckets
// and groups from the settings, with maps from names to positions, then places the rows, and only
// then sums, sorts and prunes. A row goes to its category's bucket if there is one, else gets one
// copy per group, else stays ungrouped. For a category in several groups, the copies draw on the
// sums from spendByCategoryAndGroup for their spend and on categoryBudgetInGroup for their budget.
// A settings map that is absent reads as an empty object, so its step simply adds nothing.
const json::Value& objectOr(const json::Value& settings, std::string_view key) {
  const json::Value* value = json::objectMember(settings, key);
  return value ? *value : json::emptyObject();
}

// An absent, non-numeric or non-finite entry gives no value, while a stored 0 or a negative number
// is returned, so callers can tell a budget of 0 from no budget.
std::optional<double> numberAt(const json::Value& map, std::string_view key) {
  if (!map.IsObject()) return std::nullopt;
  const json::Value* value = json::member(map, key);
  if (!value || !value->IsNumber() || !std::isfinite(value->GetDouble())) return std::nullopt;
  return value->GetDouble();
}

// Negative entries are skipped, not subtracted: 100, -20 and 50 sum to 150.
double positiveSum(const json::Value& map) {
  double sum = 0;
  if (!map.IsObject()) return sum;
  for (const auto& member : map.GetObject())
    if (member.value.IsNumber() && std::isfinite(member.value.GetDouble()) &&
        member.value.GetDouble() > 0)
      sum += member.value.GetDouble();
  return sum;
}

// A bill outranks a budget, and a budget outranks the typical month: a bill of 50 with a budget of
// 80 expects 50. Run this again whenever bill, budget, budgeted, typical or carryover changes, as
// effective, expected and kind all derive from them.
void settle(BudgetRow& row) {
  row.effective = row.budget + row.carryover;
  if (row.bill > 0) {
    row.expected = row.bill;
    row.kind = RowKind::Bill;
  } else if (row.budgeted) {
    // An overspend carried over can exceed the budget: 100 with a carry-over of -130 leaves
    // effective at -30, but the expected cost stops at 0.
    row.expected = std::max(0.0, row.effective);
    row.kind = RowKind::Budget;
  } else {
    row.expected = row.typical;
    row.kind = RowKind::Typical;
  }
}

// The status is read from the row as it stands here, so a row whose figures change must be settled
// first. It is computed from placedRow.row because the parameter has already been moved from.
PlacedRow placed(BudgetRow row, std::string group) {
  PlacedRow placedRow{std::move(row), std::move(group), {}};
  placedRow.status = rowStatus(placedRow.row);
  return placedRow;
}

// Status order is applied first in either mode. The listed order is a second stable sort on top,
// so rows with equal places, such as all the unlisted ones, keep their status order.
void sortRows(std::vector<PlacedRow>& rows, const json::Value& settings, RowOrder order) {
  std::stable_sort(rows.begin(), rows.end(), [](const PlacedRow& a, const PlacedRow& b) {
    return statusOrder(a.row, a.status, b.row, b.status);
  });
  if (order != RowOrder::Listed) return;
  const json::Value* listed = json::member(settings, "categoryOrder");
  if (!listed || !listed->IsArray()) return;
  std::map<std::string, std::size_t, std::less<>> place;
  // A repeated name keeps its first place and uses up no number: food, rent, food gives food 0 and
  // rent 1. Unlisted categories then compare as 2, the map's size, which puts them after every
  // listed one.
  for (const json::Value& name : listed->GetArray())
    if (name.IsString()) place.emplace(std::string(json::asStringView(name)), place.size());
  std::stable_sort(rows.begin(), rows.end(), [&](const PlacedRow& a, const PlacedRow& b) {
    const auto aPlace = place.find(a.row.category);
    const auto bPlace = place.find(b.row.category);
    const std::size_t none = place.size();
    return (aPlace == place.end() ? none : aPlace->second) <
           (bPlace == place.end() ? none : bPlace->second);
  });
}

} // namespace

CategoryGroupSums spendByCategoryAndGroup(const Ledger& ledger, int month,
                                          const json::Value& groups) {
  CategoryGroupSums sums;
  for (const LedgerEntry& entry : ledger.spendingIn(month))
    for (const SpendPart& part : entry.parts) {
      // The group is worked out per part, so one entry split over several categories can add to
      // several groups.
      std::string group = groupForEntry(groups, part.category, entry.group);
      if (!group.empty()) sums[{part.category, std::move(group)}] += part.home;
    }
  return sums;
}

GroupBudget categoryBudgetInGroup(const json::Value& settings, std::string_view category,
                                  std::string_view group) {
  const json::Value& budgets = objectOr(settings, "budgets");
  if (group.empty()) {
    const std::optional<double> own = numberAt(budgets, category);
    return {own.value_or(0), own.has_value()};
  }
  // A number set for this very group wins, even when it is 0; only without one does the category's
  // own budget come into question.
  const json::Value* inGroup = json::member(objectOr(settings, "groupBudgets"), group);
  if (inGroup)
    if (const std::optional<double> amount = numberAt(*inGroup, category)) return {*amount, true};
  const std::vector<std::string> groups =
      groupsOfCategory(objectOr(settings, "categoryGroups"), category);
  // With several groups there is no telling which one an amount in `budgets` belongs to, so each
  // of them reports no budget set instead of counting the same amount more than once.
  if (groups.size() == 1 && groups.front() == group) {
    const std::optional<double> own = numberAt(budgets, category);
    return {own.value_or(0), own.has_value()};
  }
  return {};
}

BudgetLayout layBudgetRows(const std::vector<BudgetRow>& rows, const json::Value& settings,
                           const CategoryGroupSums& byCategoryAndGroup, const Sums& byTag,
                           RowOrder order) {
  BudgetLayout layout;
  const json::Value& groups = objectOr(settings, "categoryGroups");
  const json::Value& buckets = objectOr(settings, "categoryBuckets");
  const json::Value& bucketBudgets = objectOr(settings, "categoryBucketBudgets");
  const json::Value& groupLevel = objectOr(settings, "groupLevelBudgets");

  // A category belongs to the first bucket that lists it.
  std::map<std::string, std::size_t, std::less<>> bucketOf;
  for (const auto& bucket : buckets.GetObject()) {
    BucketTotal total;
    total.name = std::string(json::asStringView(bucket.name));
    // A bucket budget of 0 or less counts as none, and the bucket then expects the sum of its
    // members.
    if (const std::optional<double> budget = numberAt(bucketBudgets, total.name);
        budget && *budget > 0) {
      total.hasBudget = true;
      total.budget = *budget;
    }
    // The members are mapped before the bucket is pushed, so the current size of the vector is the
    // position this bucket is about to take.
    if (bucket.value.IsArray())
      for (const json::Value& member : bucket.value.GetArray())
        if (member.IsString())
          bucketOf.emplace(std::string(json::asStringView(member)), layout.buckets.size());
    layout.buckets.push_back(std::move(total));
  }

  std::map<std::string, std::size_t, std::less<>> groupIndex;
  for (const auto& group : groups.GetObject()) {
    GroupTotal total;
    total.name = std::string(json::asStringView(group.name));
    // Unlike for buckets, a stored 0 counts as a group budget here: the group then expects just
    // its bills and stays in the layout even without rows.
    if (const std::optional<double> budget = numberAt(groupLevel, total.name)) {
      total.hasGroupBudget = true;
      total.groupBudget = *budget;
    }
    groupIndex.emplace(total.name, layout.groups.size());
    layout.groups.push_back(std::move(total));
  }

  for (const BudgetRow& row : rows) {
    // A bucket takes the whole row, with the figures it came with, and the row is then left out of
    // the groups so that it is counted once.
    if (const auto bucket = bucketOf.find(row.category); bucket != bucketOf.end()) {
      layout.buckets[bucket->second].members.push_back(placed(row, {}));
      continue;
    }
    const std::vector<std::string> rowGroups = groupsOfCategory(groups, row.category);
    if (rowGroups.empty()) {
      layout.ungrouped.push_back(placed(row, {}));
      continue;
    }
    for (std::size_t index = 0; index < rowGroups.size(); ++index) {
      const std::string& group = rowGroups[index];
      BudgetRow inGroup = row;
      const GroupBudget budget = categoryBudgetInGroup(settings, row.category, group);
      inGroup.budget = budget.amount;
      inGroup.budgeted = budget.set;
      // With one group the row keeps its full actual. With two, a bill of 40 and spend of 30 and
      // 20 give a first row with bill 40 and actual 30, and a second with bill 0 and actual 20, so
      // the group totals still add up to one bill.
      if (rowGroups.size() > 1) {
        // The bill, the typical and the carry-over belong to the first group only; each group
        // has its own share of the spend.
        const auto share = byCategoryAndGroup.find(std::pair{row.category, group});
        inGroup.actual = share == byCategoryAndGroup.end() ? 0 : share->second;
        if (index > 0) {
          inGroup.bill = 0;
          inGroup.typical = 0;
          inGroup.carryover = 0;
        }
      }
      // A carry-over is the rolled-over part of a budget: none where no budget is in force.
      if (!inGroup.budgeted || inGroup.budget <= 0) inGroup.carryover = 0;
      // Settling has to follow all the changes above and precede placed, which reads the settled
      // figures for the status.
      settle(inGroup);
      // The lookup throws for an unknown name, so it relies on groupsOfCategory returning only
      // names that are keys of this same `categoryGroups` object.
      layout.groups[groupIndex.at(group)].members.push_back(placed(std::move(inGroup), group));
    }
  }

  for (BucketTotal& bucket : layout.buckets) {
    double membersExpected = 0;
    for (const PlacedRow& member : bucket.members) {
      membersExpected += member.row.expected;
      bucket.actual += member.row.actual;
    }
    bucket.expected = bucket.hasBudget ? bucket.budget : membersExpected;
    bucket.remaining = bucket.expected - bucket.actual;
    // This compares with the expected cost, so a bucket without a budget can be over its members'
    // sum while its status stays Unbudgeted.
    bucket.over = bucket.actual > bucket.expected;
    bucket.status =
        bucket.hasBudget ? capStatus(bucket.actual, bucket.budget) : StatusClass::Unbudgeted;
    sortRows(bucket.members, settings, order);
    layout.expected += bucket.expected;
  }
  // Erasing shifts positions, so it has to wait until no row is placed through bucketOf any more.
  std::erase_if(layout.buckets, [](const BucketTotal& bucket) { return bucket.members.empty(); });

  for (GroupTotal& group : layout.groups) {
    double membersExpected = 0;
    double membersBudget = 0;
    for (const PlacedRow& member : group.members) {
      membersExpected += member.row.expected;
      membersBudget += member.row.budget;
      group.bills += member.row.bill;
      group.actual += member.row.actual;
      group.carryover += member.row.carryover;
    }
    // Bills can lift the expected cost above the group budget: a budget of 200 with bills of 250
    // expects 250. The status below is still judged against the 200.
    group.expected =
        group.hasGroupBudget ? std::max(group.groupBudget, group.bills) : membersExpected;
    group.budget = group.hasGroupBudget ? group.groupBudget : membersBudget;
    if (group.hasGroupBudget) group.status = capStatus(group.actual, group.groupBudget);
    sortRows(group.members, settings, order);
    layout.expected += group.expected;
  }
  std::erase_if(layout.groups, [](const GroupTotal& group) {
    return group.members.empty() && !group.hasGroupBudget;
  });

  sortRows(layout.ungrouped, settings, order);
  for (const PlacedRow& row : layout.ungrouped)
    layout.expected += row.row.expected;

  if (const json::Value* tags = json::objectMember(settings, "tagBudgets"))
    for (const auto& tag : tags->GetObject()) {
      // Zero and negative tag budgets are still listed, though only positive ones enter the
      // budgeted total. Tags add nothing to layout.expected.
      if (!tag.value.IsNumber() || !std::isfinite(tag.value.GetDouble())) continue;
      TagBudget budget;
      budget.tag = std::string(json::asStringView(tag.name));
      budget.budget = tag.value.GetDouble();
      const auto spent = byTag.find(budget.tag);
      budget.actual = spent == byTag.end() ? 0 : spent->second;
      budget.status = capStatus(budget.actual, budget.budget);
      layout.tags.push_back(std::move(budget));
    }

  // This reads the settings and not the placed rows, so a budget whose category has no row this
  // month still counts. Budgets of 300, group-level budgets of 200, tags of 50 and per-group
  // budgets of 40 give 590.
  layout.budgetedTotal = positiveSum(objectOr(settings, "budgets")) + positiveSum(groupLevel) +
                         positiveSum(objectOr(settings, "tagBudgets"));
  for (const auto& group : objectOr(settings, "groupBudgets").GetObject())
    layout.budgetedTotal += positiveSum(group.value);
  return layout;
}

} // namespace quorrel::budgets
