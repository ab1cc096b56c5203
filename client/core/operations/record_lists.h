// The document's record lists as every operation reads and edits them: look-up, and edits in place
// with every change marked for the store.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <functional>
#include <string_view>

namespace quorrel::operations {

// The document's list of that name; an empty list when it is missing or not a list.
const json::Value& listOf(const json::Value& document, std::string_view name);
// The list to edit, made (and marked) when it is missing or not a list.
json::Value& writableList(OperationContext& context, std::string_view name);
// The household settings; an empty object when missing.
const json::Value& settingsOf(const json::Value& document);
// The settings to edit, marked as changed.
json::Value& writableSettings(OperationContext& context);
// The household's category rules (`settings.categoryRules`), or an empty list.
const json::Value& categoryRulesOf(const json::Value& document);

// Accounts, holdings, bills and goals count as active unless they say `active` false.
bool isActiveRecord(const json::Value& record);

json::Value* findById(json::Value& list, std::string_view id);
const json::Value* findById(const json::Value& list, std::string_view id);

// A stored record: `id` first, then the clean record's members (moved) in their order.
json::Value recordWithId(std::string_view id, json::Value& clean, json::Allocator& allocator);

// Appends a record and marks it.
json::Value& appendRecord(OperationContext& context, std::string_view list, json::Value record);
// Removes the records the test selects, marking each; `removed` sees each one before it goes.
std::size_t removeRecords(OperationContext& context, std::string_view list,
                          const std::function<bool(const json::Value&)>& selects,
                          const std::function<void(const json::Value&)>& removed = {});
void markRecord(OperationContext& context, std::string_view list, const json::Value& record);

// Puts a record at its place in a list kept in `before` order. A list that was not in order is
// sorted (stably) and marked as a whole, since its records moved.
void insertInOrder(OperationContext& context, std::string_view list, json::Value record,
                   const std::function<bool(const json::Value&, const json::Value&)>& before);

// Notes the attachment references of an entry that is going away, for deletion after the write.
void dropAttachments(OperationContext& context, const json::Value& entry);
// Notes the attachment references of `before` that `kept` no longer holds (dropAttachments drops
// them all).
void collectDroppedAttachments(OperationContext& context, const json::Value& before,
                               const json::Value& kept);

} // namespace quorrel::operations
