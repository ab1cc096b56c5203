// Applying entry patches in one pass over the transactions.
#include "client/core/operations/batch_patch.h"

#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/rules/categories.h"

#include <unordered_map>

namespace quorrel::operations {

// Copies a stored entry into a patch that the caller can edit, and later writes many patches back
// in one pass over `transactions`. Since a patch starts as a nearly full copy, a field absent from
// it can be read as removed.
EntryPatch patchFrom(const json::Value& entry, json::Allocator& allocator) {
  EntryPatch patch;
  patch.id = std::string(json::stringMember(entry, "id"));
  for (const auto& member : entry.GetObject()) {
    const std::string_view name = json::asStringView(member.name);
    if (name == "id" || name == "createdAt" || name == "updatedAt") continue;
    patch.fields.AddMember(json::deepCopy(member.name, allocator),
                           json::deepCopy(member.value, allocator), allocator);
  }
  return patch;
}

std::size_t applyEntryPatches(OperationContext& context, std::vector<EntryPatch>& patches) {
  if (patches.empty()) return 0;
  // The keys are views into the patches' own ids, so `patches` must keep its size and ids while
  // the map is in use. Of two patches with one id, emplace keeps the first.
  std::unordered_map<std::string_view, EntryPatch*> byId;
  for (EntryPatch& patch : patches)
    byId.emplace(patch.id, &patch);
  auto& allocator = context.allocator();
  std::size_t patched = 0;
  for (json::Value& entry : writableList(context, "transactions").GetArray()) {
    const auto found = byId.find(json::stringMember(entry, "id"));
    if (found == byId.end()) continue;
    // The stored type and category decide, not those in the patch; a skipped entry is not counted.
    if (json::stringMember(entry, "type") == "withdrawal" ||
        isAtmCategory(json::stringMember(entry, "category")))
      continue;
    const json::Value& fields = found->second->fields;
    markRecord(context, "transactions", entry);
    if (!json::member(fields, "foreignAmount")) {
      json::removeMember(entry, "foreignAmount");
      json::removeMember(entry, "rate");
    }
    // Only these keys are cleared when absent; any other field the patch lacks, such as `note`,
    // keeps its stored value.
    for (std::string_view key : {"accountId", "tags", "splits", "attachments", "group"})
      if (!json::member(fields, key)) json::removeMember(entry, key);
    for (const auto& member : fields.GetObject())
      json::setMember(entry, json::asStringView(member.name),
                      json::deepCopy(member.value, allocator), allocator);
    ++patched;
  }
  return patched;
}

} // namespace quorrel::operations
