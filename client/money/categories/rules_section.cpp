// The rule rows as template data, with their choices and messages.
#include "client/money/categories/rules_section.h"

#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/core/rules/rule_backfill.h"
#include "client/core/rules/rule_list.h"

#include <algorithm>
#include <array>

namespace quorrel::categories {
namespace {

// Builds the template data of the rule editor: each row's texts, its lists of choices with the
// current one marked, and the messages under its fields. The rows come from a state made either
// from the saved rules or by a caller holding edited ones, and both are rendered the same way.
// Messages are found by the row's position, so the state's errors must belong to the rows beside
// them. The count of transactions to change is worked out from the saved settings instead, so
// unsaved edits do not affect it.
struct Choice {
  std::string_view value;
  std::string_view label;
};

// The values in these three lists must agree with those ruleRowsOfForm accepts. One added only
// here would be posted and then replaced by the first accepted choice.
constexpr std::array<Choice, 2> kFields{{{"payee", "payee"}, {"description", "description"}}};
constexpr std::array<Choice, 3> kOperators{
    {{"contains", "contains"}, {"equals", "equals"}, {"regex", "regex"}}};
constexpr std::array<Choice, 3> kScopes{
    {{"all", "all"}, {"manual", "manual"}, {"import", "import"}}};

// Marks the choice equal to the current value. A value that matches none leaves them all unmarked,
// and nothing is added for it.
template <std::size_t N>
web::ViewData choices(const std::array<Choice, N>& all, std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (const Choice& choice : all)
    list.push(web::ViewData()
                  .set("value", choice.value)
                  .set("label", choice.label)
                  .set("selected", choice.value == chosen));
  return list;
}

// Only a count of exactly 1 goes without the "s", so zero reads "0 existing transactions". The
// noun must be one that takes a plain "s".
std::string plural(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// The spending categories a rule may set (`other` when there are none), and the row's own when
// the lists no longer hold it: such a rule still applies it.
web::ViewData categoryChoices(const json::Value& settings, std::string_view chosen) {
  std::vector<std::string> names;
  if (const json::Value* list = json::arrayMember(settings, "categories"))
    for (const json::Value& name : list->GetArray())
      if (name.IsString() && name.GetStringLength() > 0)
        names.emplace_back(json::asStringView(name));
  // This fallback comes before the test for the row's own category. With no saved categories, a
  // row set to `other` then finds it listed and is not given it twice, while a row set to `rent`
  // gets `other` and `rent`.
  if (names.empty()) names.emplace_back("other");
  if (!chosen.empty() && std::find(names.begin(), names.end(), chosen) == names.end())
    names.emplace_back(chosen);
  const json::Value* groups = json::objectMember(settings, "categoryGroups");
  web::ViewData list = web::ViewData::list();
  for (const std::string& name : names) {
    // A category without a group gets an empty group text, so the key is present on every choice.
    const std::string group = groups ? firstGroupOf(*groups, name) : std::string();
    list.push(web::ViewData()
                  .set("value", name)
                  .set("group", group.empty() ? std::string() : capitalizeLabel(group))
                  .set("selected", name == chosen));
  }
  return list;
}

web::ViewData accountChoices(const json::Value& accounts, std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  list.push(
      web::ViewData().set("value", "").set("label", "Any account").set("selected", chosen.empty()));
  // Tells whether the current choice already has an item in the list. An empty choice starts as
  // listed, since "Any account" stands for it.
  bool listed = chosen.empty();
  if (accounts.IsArray())
    for (const json::Value& account : accounts.GetArray()) {
      const std::string_view id = json::stringMember(account, "id");
      const json::Value* active = json::member(account, "active");
      // Only a literal false hides an account; one without the `active` member is shown.
      const bool shown = active == nullptr || !active->IsFalse();
      // An inactive account is offered only to the rule that already names it. For a rule on `a2`,
      // with `a1` active and `a2` inactive, both are listed; a rule on `a1` sees only `a1`. An
      // account without an id is skipped because its empty value would mean any account.
      if (id.empty() || (!shown && id != chosen)) continue;
      listed = listed || id == chosen;
      list.push(web::ViewData()
                    .set("value", id)
                    .set("label", json::stringMember(account, "name"))
                    .set("selected", id == chosen));
    }
  // An account that is gone keeps the rule's limit rather than widening it silently.
  if (!listed)
    list.push(
        web::ViewData().set("value", chosen).set("label", "Removed account").set("selected", true));
  return list;
}

// Copies a message from its form field name to the template's key. Without a message the key stays
// unset.
void setError(web::ViewData& row, const RulesEditorState& state, std::size_t index,
              std::string_view field, std::string_view key) {
  const auto found = state.errors.find(ruleFieldName(index, field));
  if (found != state.errors.end()) row.set(key, found->second);
}

} // namespace

// A missing rules list gives a state with no rows. The state starts without messages and not
// dirty.
RulesEditorState savedRulesState(const operations::FinanceData& household) {
  const json::Value* rules = json::arrayMember(household.settings(), "categoryRules");
  return {rules ? ruleRowsOf(*rules) : std::vector<RuleRow>(), {}, false};
}

std::string wouldChangeText(std::size_t count) {
  return plural(count, "existing transaction") + " would change.";
}

web::ViewData rulesSectionData(const operations::FinanceData& household,
                               const RulesEditorState& state) {
  const json::Value& settings = household.settings();
  web::ViewData rows = web::ViewData::list();
  for (std::size_t index = 0; index < state.rows.size(); ++index) {
    const RuleRow& rule = state.rows[index];
    // This must match the start of the names ruleFieldName makes, because setError looks messages
    // up by those names and ruleRowsOfForm reads the posted fields by them.
    const std::string prefix = "r" + std::to_string(index);
    web::ViewData row;
    row.set("index", std::to_string(index))
        .set("number", std::to_string(index + 1))
        .set("prefix", prefix)
        .set("id", rule.id)
        .set("fields", choices(kFields, rule.field))
        .set("operators", choices(kOperators, rule.op))
        .set("value", rule.value)
        .set("amountMin", rule.amountMin)
        .set("amountMax", rule.amountMax)
        .set("accounts", accountChoices(household.accounts(), rule.accountId))
        .set("categories", categoryChoices(settings, rule.category))
        .set("renamePayee", rule.renamePayee)
        .set("addTags", rule.addTags)
        .set("hideFromSpending", rule.hideFromSpending)
        .set("scopes", choices(kScopes, rule.scope))
        .set("enabled", rule.enabled);
    const json::Value* groups = json::objectMember(settings, "categoryGroups");
    if (const std::string group = groups ? firstGroupOf(*groups, rule.category) : std::string();
        !group.empty())
      row.set("group", capitalizeLabel(group));
    // These are the three fields checkRuleRows can file a message under. A check added there for
    // another field needs its own line here, or its message will not reach the row.
    setError(row, state, index, "value", "valueError");
    setError(row, state, index, "amountMax", "amountError");
    setError(row, state, index, "category", "categoryError");
    rows.push(std::move(row));
  }

  web::ViewData data;
  data.set("rules", std::move(rows)).set("hasRules", !state.rows.empty()).set("dirty", state.dirty);
  const json::Value* saved = json::arrayMember(settings, "categoryRules");
  // Without saved rules the whole `backfill` entry is left out. With rules that change nothing it
  // is present, says that 0 transactions would change, and has `canApply` false.
  if (saved && !saved->Empty()) {
    // The changes are worked out over the household's transactions on each call, and only their
    // number is kept.
    const std::size_t count =
        ruleBackfillChanges(household.transactions(), RuleList(*saved)).size();
    data.set("backfill", web::ViewData()
                             .set("countText", wouldChangeText(count))
                             .set("canApply", count > 0)
                             .set("confirmText", "This re-applies your saved rules to " +
                                                     plural(count, "existing transaction") + "."));
  }
  return data;
}

} // namespace quorrel::categories
