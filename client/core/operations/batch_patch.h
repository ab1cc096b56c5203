// Patching many stored entries at once (rules applied to existing entries, payees merged).
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string>
#include <vector>

namespace quorrel::operations {

struct EntryPatch {
  std::string id;
  json::Value fields{rapidjson::kObjectType}; // built in the document's allocator
};

// A patch of an entry: the stored entry without `id`, `createdAt` and `updatedAt`, so that only
// the fields the caller then changes differ.
EntryPatch patchFrom(const json::Value& entry, json::Allocator& allocator);

// Each patch is applied to the entry with its id, unless that entry is a withdrawal or in the ATM
// category: the patch's fields are assigned, and `foreignAmount` (with `rate`), `accountId`,
// `tags`, `splits`, `attachments` and `group` are removed when the patch lacks them. Returns how
// many entries were patched.
std::size_t applyEntryPatches(OperationContext& context, std::vector<EntryPatch>& patches);

} // namespace quorrel::operations
