// An even split in whole smallest units, so no cent is lost or made up.
#include "client/money/budgets/figures/budget_move.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorrel::budgets {

// Works out which per-group budgets are affected when a category leaves groups, and writes their
// removal or transfer into a settings patch. budgetAtRisk comes first: it compares the groups in
// the settings with those to be kept, adds up the amount and, when at least two groups remain, has
// splitEvenly cut it into one part per group. addBudgetMoves then applies the results, reading an
// empty parts list as a move into the category's own budget. It edits copies of the maps and
// stores them in the patch at the end, so the settings themselves are not changed.
std::vector<double> splitEvenly(double amount, int parts, int decimals) {
  std::vector<double> split;
  if (parts < 1 || !std::isfinite(amount)) return split;
  const double scale = std::pow(10.0, decimals);
  // From here on the split is integer arithmetic: 10.00 in three parts is 1000 units, 333 each
  // with 1 left over, giving 3.34, 3.33 and 3.33.
  const auto units = static_cast<std::int64_t>(std::llround(amount * scale));
  const std::int64_t each = units / parts;
  // Integer division truncates toward zero, so the remainder takes the sign of the amount. For
  // -10.00 in three parts it is -1, and the first part becomes -3.34.
  std::int64_t remainder = units % parts;
  for (int i = 0; i < parts; ++i) {
    std::int64_t share = each;
    if (remainder > 0) {
      ++share;
      --remainder;
    } else if (remainder < 0) {
      --share;
      ++remainder;
    }
    split.push_back(static_cast<double>(share) / scale);
  }
  return split;
}

namespace {

const json::Value& mapOf(const json::Value& settings, std::string_view key) {
  const json::Value* map = json::objectMember(settings, key);
  return map ? *map : json::emptyObject();
}

// The category's budget set within one group, 0 when none is set.
double budgetWithin(const json::Value& groupBudgets, std::string_view group,
                    std::string_view category) {
  const json::Value* inGroup = json::objectMember(groupBudgets, group);
  if (!inGroup) return 0;
  const json::Value* amount = json::member(*inGroup, category);
  return amount && amount->IsNumber() && std::isfinite(amount->GetDouble()) ? amount->GetDouble()
                                                                            : 0;
}

// A copy of an object member of the patch, else of the settings, for the patch to replace.
json::Value mapCopy(json::Document& patch, const json::Value& settings, std::string_view key) {
  const json::Value* own = json::objectMember(patch, key);
  // This is a deep copy made with the patch's allocator, which lets the result be moved into the
  // patch later without touching its source.
  return json::Value(own ? *own : mapOf(settings, key), patch.GetAllocator());
}

// AddMember does not look for an existing name, so the search comes first to avoid a duplicate
// key. A new key is copied into the allocator and need not outlive the call.
void setMember(json::Value& object, std::string_view key, json::Value value,
               json::Document::AllocatorType& allocator) {
  if (json::Value* found = json::member(object, key)) {
    *found = std::move(value);
    return;
  }
  object.AddMember(json::Value(key.data(), static_cast<json::SizeType>(key.size()), allocator),
                   std::move(value), allocator);
}

// Sums of budgets rounded to the currency's smallest unit, so no float noise is stored.
double inSmallestUnits(double amount, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(amount * scale) / scale;
}

} // namespace

// The settings must still hold the groups from before the change. Only those are walked, so a
// group that appears just in groupsAfter is ignored.
std::optional<BudgetAtRisk> budgetAtRisk(const json::Value& settings, std::string_view category,
                                         std::span<const std::string> groupsAfter, int decimals) {
  const std::string canonical(baseCategory(category));
  const std::vector<std::string> before =
      groupsOfCategory(mapOf(settings, "categoryGroups"), canonical);
  if (before.size() < 2) return std::nullopt;
  BudgetAtRisk risk{canonical};
  risk.decimals = decimals;
  for (const std::string& group : before)
    (std::find(groupsAfter.begin(), groupsAfter.end(), group) == groupsAfter.end() ? risk.removed
                                                                                   : risk.remaining)
        .push_back(group);
  if (risk.removed.empty()) return std::nullopt;
  const json::Value& groupBudgets = mapOf(settings, "groupBudgets");
  // Take budgets of 50 in A, 20 in B and 30 in C. Leaving C puts 30 at stake, 15 each for A and B.
  // Leaving B and C puts all 100 at stake, A's 50 included, because a number left under A would
  // take precedence over the single amount in categoryBudgetInGroup.
  const std::vector<std::string>& atStake = risk.remaining.size() >= 2 ? risk.removed : before;
  for (const std::string& group : atStake) {
    const double amount = budgetWithin(groupBudgets, group, canonical);
    if (amount > 0) {
      risk.amount += amount;
      ++risk.budgetsAtStake;
    }
  }
  // Rounding comes before the test, so a sum that rounds to zero units counts as nothing at risk.
  risk.amount = inSmallestUnits(risk.amount, decimals);
  if (risk.amount <= 0) return std::nullopt;
  if (risk.remaining.size() >= 2)
    risk.parts = splitEvenly(risk.amount, static_cast<int>(risk.remaining.size()), decimals);
  return risk;
}

void addBudgetMoves(json::Document& patch, const json::Value& settings,
                    std::span<const BudgetAtRisk> risks, bool move) {
  if (risks.empty()) return;
  auto& allocator = patch.GetAllocator();
  json::Value groupBudgets = mapCopy(patch, settings, "groupBudgets");
  json::Value budgets = mapCopy(patch, settings, "budgets");
  bool budgetsChanged = false;
  for (const BudgetAtRisk& risk : risks) {
    const bool single = risk.parts.empty();
    // A single amount replaces every per-group budget; otherwise only the removed groups' go.
    for (auto& group : groupBudgets.GetObject()) {
      const std::string_view name = json::asStringView(group.name);
      const bool removed =
          std::find(risk.removed.begin(), risk.removed.end(), name) != risk.removed.end();
      // Without `move` the removed groups' budgets are still dropped, but those of the groups that
      // stay are left alone.
      if (group.value.IsObject() && (removed || (move && single)))
        group.value.RemoveMember(json::ref(risk.category));
    }
    if (!move) continue;
    if (single) {
      setMember(budgets, risk.category, json::Value(risk.amount), allocator);
      budgetsChanged = true;
      continue;
    }
    for (std::size_t index = 0; index < risk.remaining.size(); ++index) {
      const std::string& group = risk.remaining[index];
      // A group with no entry, or with one that is not an object, gets an empty object first, so
      // the lookup below always finds something to write into.
      if (!json::objectMember(groupBudgets, group))
        setMember(groupBudgets, group, json::Value(rapidjson::kObjectType), allocator);
      json::Value& inGroup = *json::member(groupBudgets, group);
      // The part is added to what the group already has: 20 there and a part of 15 make 35. parts
      // and remaining run in parallel, so both must keep the same order and length.
      const double sum = budgetWithin(groupBudgets, group, risk.category) + risk.parts[index];
      setMember(inGroup, risk.category, json::Value(inSmallestUnits(sum, risk.decimals)),
                allocator);
    }
  }
  // Groups left without any budget are not kept.
  for (auto it = groupBudgets.MemberBegin(); it != groupBudgets.MemberEnd();)
    it = it->value.IsObject() && it->value.ObjectEmpty() ? groupBudgets.EraseMember(it) : it + 1;
  // The copies are moved out here, so this has to stay after the last risk is handled. `budgets`
  // enters the patch only if an amount was moved into it.
  setMember(patch, "groupBudgets", std::move(groupBudgets), allocator);
  if (budgetsChanged) setMember(patch, "budgets", std::move(budgets), allocator);
}

} // namespace quorrel::budgets
