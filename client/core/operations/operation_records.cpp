// Payload ids, unknown operations, rules and dropped attachments for the operations.
#include "client/core/operations/operation_records.h"

#include "client/core/json_access.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quorrel::operations {
namespace {

// Holds the payload checks and list comparisons that operations share. attachmentRefs returns
// views into the entry, so the entry must stay unchanged while they are in use.
// collectDroppedAttachments compares two such lists and adds the difference to the context.
std::vector<std::string_view> attachmentRefs(const json::Value& entry) {
  std::vector<std::string_view> refs;
  if (const json::Value* list = json::arrayMember(entry, "attachments"))
    for (const json::Value& ref : list->GetArray())
      if (ref.IsString()) refs.push_back(json::asStringView(ref));
  return refs;
}

} // namespace

std::string requireIdMember(const json::Value& payload, std::string_view key,
                            std::string_view what) {
  const json::Value* id = json::member(payload, key);
  if (!id || !id->IsString()) failMissingRecord("Missing " + std::string(what) + " id.");
  return std::string(json::asStringView(*id));
}

void failUnknownOperation() {
  throw std::runtime_error("Unknown operation.");
}

const json::Value& categoryRulesOf(const json::Value& document) {
  // Static, so the returned reference stays valid when the settings hold no rules.
  static const json::Value none(rapidjson::kArrayType);
  const json::Value* rules = json::arrayMember(settingsOf(document), "categoryRules");
  return rules ? *rules : none;
}

void collectDroppedAttachments(OperationContext& context, const json::Value& before,
                               const json::Value& kept) {
  const std::vector<std::string_view> keptRefs = attachmentRefs(kept);
  for (std::string_view ref : attachmentRefs(before))
    if (std::find(keptRefs.begin(), keptRefs.end(), ref) == keptRefs.end())
      context.droppedAttachments.emplace_back(ref);
}

} // namespace quorrel::operations
