// The `payees` resource: merging spellings of a payee, or renaming one everywhere.
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/batch_patch.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/rules/categories.h"
#include "client/core/validation_error.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// Renames payees across the transactions by turning a `merge` payload into one patch per matching
// entry. The payload is checked in full before the list is walked, so a bad name or an empty
// selection throws with nothing changed. The patches then go to applyEntryPatches in one call,
// whose count becomes the result's `updated`.
void merge(OperationContext& context) {
  const json::Value* toValue = json::member(context.payload, "to");
  const std::string to =
      toValue && toValue->IsString() ? jsTrim(json::asStringView(*toValue)) : std::string();
  if (to.empty()) throw ValidationError("Enter a name to use for these payees.", "to");
  if (utf16Length(to) > validation::kNameLength)
    validation::fail(validation::lengthMessage("the payee", validation::kNameLength), "to");
  // These spellings are not trimmed, unlike `to`: they must equal the stored payee exactly,
  // including case and outer spaces.
  std::vector<std::string_view> from;
  if (const json::Value* list = json::arrayMember(context.payload, "from"))
    for (const json::Value& payee : list->GetArray())
      if (payee.IsString() && payee.GetStringLength() > 0)
        from.push_back(json::asStringView(payee));
  if (from.empty()) throw ValidationError("Choose at least one payee to rename.", "from");

  // Patches are gathered first and applied after the loop, so the list is not edited while it is
  // being iterated.
  std::vector<EntryPatch> patches;
  for (const json::Value& entry : listOf(context.document, "transactions").GetArray()) {
    // Withdrawals and entries in an ATM category keep their payee even when it is among the chosen
    // spellings.
    if (json::stringMember(entry, "type") == "withdrawal" ||
        isAtmCategory(json::stringMember(entry, "category")))
      continue;
    const std::string_view payee = json::stringMember(entry, "payee");
    // An entry that already has the new name gets no patch, even when `from` lists that name too.
    if (payee == to || std::find(from.begin(), from.end(), payee) == from.end()) continue;
    EntryPatch patch = patchFrom(entry, context.allocator());
    json::setMember(patch.fields, "payee", to, context.allocator());
    patches.push_back(std::move(patch));
  }
  setResultNumber(context, "updated", static_cast<double>(applyEntryPatches(context, patches)));
}

} // namespace

void runPayeeOperation(std::string_view op, OperationContext& context) {
  if (op == "merge") return merge(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
