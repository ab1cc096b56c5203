// Filling the budget editor: the spending categories with their budgets, roll-over and typical,
// the groups and tags with theirs, and the flex buckets with their members.
#include "client/money/budgets/budget_editor.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/categories.h"
#include "client/money/budgets/figures/typical_month.h"

#include <cmath>
#include <set>

namespace quorrel::budgets {
namespace {

// Gathers the names that can carry a monthly budget and turns each into a row for the editor.
// Category and tag names come from several sources and pass through a `Names` set, which drops
// duplicates and sorts them; groups and buckets are listed as the settings object gives them.
// Amounts are looked up by name in separate settings maps, and a missing, non-numeric or
// non-finite value counts as not set. The category set must be complete before any row is built,
// because it also supplies the choices of every bucket.
std::optional<double> amountIn(const json::Value* map, std::string_view key) {
  if (!map) return std::nullopt;
  const json::Value* value = json::member(*map, key);
  if (!value || !value->IsNumber() || !std::isfinite(value->GetDouble())) return std::nullopt;
  return value->GetDouble();
}

using Names = std::set<std::string, std::less<>>;

// A null pointer or a value that isn't an array adds nothing, so callers can pass the result of a
// settings lookup straight in. Empty strings and entries of other types are skipped.
void addStrings(Names& names, const json::Value* list) {
  if (!list || !list->IsArray()) return;
  for (const json::Value& name : list->GetArray())
    if (name.IsString() && name.GetStringLength() > 0)
      names.emplace(std::string(json::asStringView(name)));
}

// A non-null `map` must be a JSON object, since its type isn't checked before `GetObject`.
void addKeys(Names& names, const json::Value* map) {
  if (!map) return;
  for (const auto& member : map->GetObject())
    names.emplace(std::string(json::asStringView(member.name)));
}

// `set` separates a budget of zero from no budget: a stored 0 gives true and a filled field, a
// missing one gives false and an empty field.
web::ViewData limitRow(std::string_view name, std::string label, std::optional<double> amount,
                       const BudgetMoney& money) {
  web::ViewData row;
  row.set("name", name);
  row.set("label", std::move(label));
  row.set("set", amount.has_value());
  row.set("value", amount ? money.plain(*amount) : std::string());
  return row;
}

} // namespace

web::ViewData budgetEditorView(const EditorContext& context) {
  const json::Value& settings = context.data.settings();
  const json::Value* budgets = json::objectMember(settings, "budgets");
  const json::Value* rollover = json::objectMember(settings, "budgetRollover");
  const json::Value* groupLevel = json::objectMember(settings, "groupLevelBudgets");
  const json::Value* tagBudgets = json::objectMember(settings, "tagBudgets");
  const json::Value* buckets = json::objectMember(settings, "categoryBuckets");
  const json::Value* bucketBudgets = json::objectMember(settings, "categoryBucketBudgets");

  Names categories;
  addStrings(categories, json::arrayMember(settings, "categories"));
  // Names from past spending and from stored budgets join the listed ones, so a category taken off
  // the list still has a row where its budget can be seen.
  for (const auto& [category, amount] : context.ledger.everSpent())
    categories.insert(category);
  addKeys(categories, budgets);
  // Runs after all three sources are merged, so ATM categories go whichever source brought them
  // in.
  std::erase_if(categories, [](const std::string& name) { return isAtmCategory(name); });

  web::ViewData view;
  web::ViewData categoryRows = web::ViewData::list();
  bool anyCategory = false;
  for (const std::string& category : categories) {
    const std::optional<double> amount = amountIn(budgets, category);
    // Tests presence only, so a stored zero counts as a budget.
    anyCategory |= amount.has_value();
    web::ViewData row = limitRow(category, capitalizeLabel(category), amount, context.money);
    row.set("rollover", rollover && json::isTrue(*rollover, category));
    const double typical = typicalMonth(context.ledger, category, context.month);
    // The plain figure is set even when it is zero; the formatted text exists only for a typical
    // above zero.
    row.set("typical", context.money.plain(typical));
    if (typical > 0) row.set("typicalText", context.money.show(typical));
    categoryRows.push(std::move(row));
  }
  view.set("categories", std::move(categoryRows));
  view.set("noCategoryBudgets", !anyCategory);

  web::ViewData groupRows = web::ViewData::list();
  bool anyGroup = false;
  bool hasGroups = false;
  // Rows follow the group definitions, so an amount stored for a name that isn't defined as a
  // group gets no row.
  if (const json::Value* groups = json::objectMember(settings, "categoryGroups"))
    for (const auto& group : groups->GetObject()) {
      hasGroups = true;
      const std::string_view name = json::asStringView(group.name);
      const std::optional<double> amount = amountIn(groupLevel, name);
      anyGroup |= amount.has_value();
      groupRows.push(limitRow(name, capitalizeLabel(name), amount, context.money));
    }
  view.set("groups", std::move(groupRows));
  view.set("hasGroups", hasGroups);
  // Stays false when no groups are defined, which keeps that case apart from groups that have no
  // budgets yet.
  view.set("noGroupBudgets", hasGroups && !anyGroup);

  // Tags come from the stored budgets and from the transactions, so a budgeted tag keeps its row
  // even when no transaction carries it.
  Names tags;
  addKeys(tags, tagBudgets);
  const json::Value& entries = context.data.transactions();
  if (entries.IsArray())
    for (const json::Value& entry : entries.GetArray())
      addStrings(tags, json::arrayMember(entry, "tags"));
  web::ViewData tagRows = web::ViewData::list();
  bool anyTag = false;
  for (const std::string& tag : tags) {
    const std::optional<double> amount = amountIn(tagBudgets, tag);
    anyTag |= amount.has_value();
    // Only the label gets the "#"; the row's name stays the bare tag, which is the key in the
    // budget map.
    tagRows.push(limitRow(tag, "#" + tag, amount, context.money));
  }
  view.set("tags", std::move(tagRows));
  view.set("hasTags", !tags.empty());
  view.set("noTagBudgets", !tags.empty() && !anyTag);

  web::ViewData bucketRows = web::ViewData::list();
  if (buckets)
    for (const auto& bucket : buckets->GetObject()) {
      const std::string_view name = json::asStringView(bucket.name);
      // A bucket's value is the list of its member categories, held as a set for the membership
      // test on each category below.
      Names members;
      addStrings(members, &bucket.value);
      web::ViewData row;
      row.set("name", name);
      const std::optional<double> limit = amountIn(bucketBudgets, name);
      // Unlike the budgets above, a limit of zero or less is shown as an empty field.
      row.set("limit", limit && *limit > 0 ? context.money.plain(*limit) : std::string());
      web::ViewData choices = web::ViewData::list();
      // Each bucket offers the full category set with its own flags; a member outside that set,
      // such as an ATM category, gets no choice.
      for (const std::string& category : categories) {
        web::ViewData choice;
        choice.set("name", category);
        choice.set("label", capitalizeLabel(category));
        choice.set("in", members.contains(category));
        choices.push(std::move(choice));
      }
      row.set("members", std::move(choices));
      bucketRows.push(std::move(row));
    }
  view.set("buckets", std::move(bucketRows));
  // The same choices without a membership flag, tied to no bucket, so they are there even when no
  // bucket exists.
  web::ViewData choices = web::ViewData::list();
  for (const std::string& category : categories) {
    web::ViewData choice;
    choice.set("name", category);
    choice.set("label", capitalizeLabel(category));
    choices.push(std::move(choice));
  }
  view.set("bucketChoices", std::move(choices));
  return view;
}

} // namespace quorrel::budgets
