// What the account, holding and price operations share: reading the payload, finding records,
// editing lists in place with every change marked, and filling the result.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorrel::operations::accounts {

// The document's list of that name; an empty list when it is missing or not a list.
const json::Value& listOf(const json::Value& document, std::string_view name);
// The list to edit, made (and marked) when it is missing or not a list.
json::Value& writableList(OperationContext& context, std::string_view name);
// The household settings; an empty object when missing.
const json::Value& settingsOf(const json::Value& document);
// The settings to edit, marked as changed.
json::Value& writableSettings(OperationContext& context);

// Accounts, holdings and bills count as active unless they say `active` false.
bool isActiveRecord(const json::Value& record);

json::Value* findById(json::Value& list, std::string_view id);
const json::Value* findById(const json::Value& list, std::string_view id);

// The payload's `id` as text, else "Missing {what} id.".
std::string requireRecordId(const json::Value& payload, std::string_view what);
// A record that is gone, where the page shows only "Something went wrong.".
[[noreturn]] void failMissingRecord(std::string_view message);

// A number argument, or text holding one ("1,234.5"); NaN when missing, null, blank or not numeric.
double numberArgument(const json::Value& payload, std::string_view key);
// A text argument, trimmed; empty when missing or null.
std::string textArgument(const json::Value& payload, std::string_view key);

// A stored record: `id` first, then the clean record's members (moved) in their order.
json::Value recordWithId(std::string_view id, json::Value& clean, json::Allocator& allocator);

// Appends a record and marks it.
json::Value& appendRecord(OperationContext& context, std::string_view list, json::Value record);
// Removes the records the test selects, marking each; `removed` sees each one before it goes.
std::size_t removeRecords(OperationContext& context, std::string_view list,
                          const std::function<bool(const json::Value&)>& selects,
                          const std::function<void(const json::Value&)>& removed = {});
// Notes the attachment references of an entry that is going away, for deletion after the write.
void dropAttachments(OperationContext& context, const json::Value& entry);
void markRecord(OperationContext& context, std::string_view list, const json::Value& record);

// Puts a record at its place in a list kept in `before` order. A list that was not in order is
// sorted (stably) and marked as a whole, since its records moved.
void insertInOrder(OperationContext& context, std::string_view list, json::Value record,
                   const std::function<bool(const json::Value&, const json::Value&)>& before);

// Dated points ({date, …}) inside a record: the point of `date` takes `value` under `key`, or a
// new point is added; the points stay sorted by date. Returns the point.
json::Value& setDatedPoint(json::Value& points, std::string_view date, std::string_view key,
                           double value, json::Allocator& allocator);
// Removes the point of that date; false when there was none.
bool removeDatedPoint(json::Value& points, std::string_view date);
// Sorts points by date, stably.
void sortByDate(json::Value& points);

// A result member, copied into the result document.
void setResult(OperationContext& context, std::string_view key, const json::Value& value);
void setResultNumber(OperationContext& context, std::string_view key, double value);

// The person's user key as `createdBy` records it: nothing for a device without an account.
bool recordsCreator(std::string_view userKey);

} // namespace quorrel::operations::accounts
