// Batches of entries: the limit, import-key de-duplication and derived ids.
#include "client/core/operations/entry_batches.h"

#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/household_fingerprints.h"
#include "client/core/operations/operation_limits.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/settings_cleaning.h"
#include "client/core/validation_error.h"

#include <string>
#include <unordered_set>

namespace quorrel::operations {

// Takes clean entries into the household's lists, one by one or as a batch. storeEntries gathers
// the import keys already in the list, skips records that repeat one, and gives the rest an id and
// a `createdAt` before appending them. checkBatchSize is a separate step that storeEntries does
// not make itself, so a caller has to run it before storing.
const json::Value* payloadList(const json::Value& payload, std::string_view key) {
  return json::arrayMember(payload, key);
}

std::string householdLocale(const json::Value& document) {
  const std::string_view locale = json::stringMember(settingsOf(document), "locale");
  return isValidLocaleTag(locale) ? std::string(locale) : std::string("en-US");
}

void checkBatchSize(std::size_t count, const json::Value& document) {
  // The limit itself is allowed; only a count above it is refused. The locale is looked up after
  // this test, just for the message.
  if (count <= kEntriesPerOperation) return;
  const std::string locale = householdLocale(document);
  throw ValidationError("That's " + groupedNumber(static_cast<double>(count), locale) +
                        " entries at once, over the " +
                        groupedNumber(static_cast<double>(kEntriesPerOperation), locale) +
                        " limit. Add them in smaller batches.");
}

json::Value& storeNewEntry(OperationContext& context, std::string_view list, json::Value& clean,
                           std::string_view createdAt) {
  json::Value record = recordWithId(newId(), clean, context.allocator());
  json::setMember(record, "createdAt", createdAt, context.allocator());
  return appendRecord(context, list, std::move(record));
}

std::vector<json::SizeType> storeEntries(OperationContext& context, EntryList list,
                                         std::vector<json::Value>& clean,
                                         std::string_view createdAt) {
  const std::string_view name = list == EntryList::Transactions ? "transactions" : "transfers";
  // Holds the keys of stored records and, as the loop below goes on, those of the batch, so one
  // set catches both kinds of repeat.
  std::unordered_set<std::string> keys;
  for (const json::Value& stored : listOf(context.document, name).GetArray()) {
    const std::string_view key = json::stringMember(stored, "importKey");
    if (!key.empty()) keys.emplace(key);
  }
  std::vector<json::SizeType> positions;
  for (json::Value& record : clean) {
    const std::string key(json::stringMember(record, "importKey"));
    // Records without a key are not compared with each other. If the list holds key A and the
    // batch brings A, B, B and two records without a key, three are stored: the first B and both
    // keyless ones.
    if (!key.empty() && !keys.insert(key).second) continue;
    std::string id;
    if (isBankFeedKey(key))
      id = idFromImportKey(list == EntryList::Transactions ? key : "transfer:" + key);
    else
      id = newId();
    json::Value stored = recordWithId(id, record, context.allocator());
    json::setMember(stored, "createdAt", createdAt, context.allocator());
    appendRecord(context, name, std::move(stored));
    // The record was just appended, so it sits at the last index. Positions are returned because
    // later appends may move the array's storage and leave references dangling.
    positions.push_back(listOf(context.document, name).Size() - 1);
  }
  return positions;
}

} // namespace quorrel::operations
