// What the operations share: the payload and list helpers of the account operations
// (accounts/operation_support.h), and the few more the other resources need.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/accounts/operation_support.h"
#include "client/core/operations/operation_context.h"

#include <string>
#include <string_view>

namespace quorrel::operations {

using accounts::appendRecord;
using accounts::dropAttachments;
using accounts::failMissingRecord;
using accounts::findById;
using accounts::listOf;
using accounts::markRecord;
using accounts::recordWithId;
using accounts::removeRecords;
using accounts::requireRecordId;
using accounts::setResult;
using accounts::setResultNumber;
using accounts::settingsOf;
using accounts::writableList;
using accounts::writableSettings;

// The payload member `key` as text, else "Missing {what} id." (for ids not named `id`).
std::string requireIdMember(const json::Value& payload, std::string_view key,
                            std::string_view what);
// "Unknown operation.".
[[noreturn]] void failUnknownOperation();

// The household's category rules (`settings.categoryRules`), or an empty list.
const json::Value& categoryRulesOf(const json::Value& document);

// Records as dropped the attachment references of `before` that `kept` no longer holds; their
// bytes are deleted once the operation is stored. (dropAttachments drops them all.)
void collectDroppedAttachments(OperationContext& context, const json::Value& before,
                               const json::Value& kept);

} // namespace quorrel::operations
