// Storing many entries at once (a batch of transactions, a statement import): the entry limit,
// and de-duplication by import key with ids derived from bank-feed keys.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string_view>
#include <vector>

namespace quorrel::operations {

// The list under `key` in the payload; nullptr when it is missing or not a list.
const json::Value* payloadList(const json::Value& payload, std::string_view key);
inline std::size_t sizeOf(const json::Value* list) {
  return list ? list->Size() : 0;
}

// The household's locale tag for numbers in messages ("en-US" when unset or not valid).
std::string householdLocale(const json::Value& document);

// Refuses more than 25,000 entries in one batch: "That's {n} entries at once, over the {limit}
// limit. Add them in smaller batches.".
void checkBatchSize(std::size_t count, const json::Value& document);

// Which list the clean records go to, and how their ids are derived from bank-feed keys.
enum class EntryList { Transactions, Transfers };

// Appends the clean records in order, each with an id and `createdAt`, skipping a record whose
// `importKey` a stored record of the list or an earlier record of the batch already carries.
// A bank-feed key gives the id derived from it (prefixed `transfer:` for transfers); any other
// record gets a random id. Returns the positions of the stored records in the list.
std::vector<json::SizeType> storeEntries(OperationContext& context, EntryList list,
                                         std::vector<json::Value>& clean,
                                         std::string_view createdAt);

// The clean record appended with a new id and `createdAt`: `id` first, `createdAt` last.
json::Value& storeNewEntry(OperationContext& context, std::string_view list, json::Value& clean,
                           std::string_view createdAt);

} // namespace quorrel::operations
