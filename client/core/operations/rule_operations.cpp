// The `rules` resource: saving the category rules and applying them to existing entries.
#include "client/core/json_access.h"
#include "client/core/operations/batch_patch.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/operations/settings_change.h"
#include "client/core/rules/category_rule.h"
#include "client/core/rules/rule_backfill.h"
#include "client/core/rules/rule_list.h"

#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// The rule list goes through the settings patch instead of being written directly, so it is
// cleaned again there: the `categoryRules` case keeps only objects whose `id` and `category` are
// text. The scratch allocator is declared before the patch because the patch's values live in it.
void save(OperationContext& context) {
  json::Allocator scratch;
  const json::Value none;
  const json::Value* rules = json::member(context.payload, "rules");
  json::Value patch(rapidjson::kObjectType);
  patch.AddMember("categoryRules", cleanCategoryRules(rules ? *rules : none, scratch), scratch);
  applySettingsPatch(context, patch);
}

void backfill(OperationContext& context) {
  RuleList rules(categoryRulesOf(context.document));
  // Without a `ruleIds` array the whole saved rule list applies; with one, ids that are not text
  // are skipped.
  if (const json::Value* ids = json::arrayMember(context.payload, "ruleIds")) {
    std::vector<std::string> chosen;
    for (const json::Value& id : ids->GetArray())
      if (id.IsString()) chosen.emplace_back(json::asStringView(id));
    rules = rules.only(chosen);
  }
  const json::Value& transactions = listOf(context.document, "transactions");
  std::vector<EntryPatch> patches;
  // Each change names its entry by position, so the patches are gathered first and applied after
  // the loop, while the list stays as it was when the positions were found.
  for (const RuleChange& change : ruleBackfillChanges(transactions, rules)) {
    json::Allocator scratch;
    // The rewritten entry lives in this turn's scratch memory, so the patch is built with the
    // context's allocator to outlast it.
    const json::Value rewritten = applyRuleChange(transactions[change.index], change, scratch);
    patches.push_back(patchFrom(rewritten, context.allocator()));
  }
  setResultNumber(context, "updated", static_cast<double>(applyEntryPatches(context, patches)));
}

} // namespace

void runRuleOperation(std::string_view op, OperationContext& context) {
  if (op == "save") return save(context);
  if (op == "backfill") return backfill(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
