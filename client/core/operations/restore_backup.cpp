// Restoring a backup over the working document.
#include "client/core/operations/restore_backup.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "client/core/operations/operation_limits.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validation_error.h"

#include <string>

namespace quorrel::operations {
namespace {

// A payload without an object under `export` (none, null, a text, a number, a list) holds no
// backup at all: saying its size is over the limit would send the person looking for the wrong
// problem.
const json::Value& requireBackup(const json::Value* backup) {
  if (backup == nullptr || !backup->IsObject())
    throw ValidationError("There is no backup in this file.");
  return *backup;
}

void checkSize(const json::Value& backup) {
  const std::size_t bytes = json::stringify(backup).size();
  if (bytes > kUploadBytesLimit)
    throw ValidationError(sizeMessage("backup", bytes, kUploadBytesLimit) +
                          " Remove some data and export again.");
}

const json::Value& documentOf(const json::Value& backup) {
  if (json::stringMember(backup, "app") == "Quorrel")
    if (const json::Value* data = json::objectMember(backup, "data")) return *data;
  return backup;
}

void checkShape(const json::Value& backup) {
  for (std::string_view list : kDocumentLists)
    if (!json::arrayMember(backup, list))
      throw ValidationError("This file isn't a valid backup — \"" + std::string(list) +
                            "\" is missing or not a list.");
  const json::Value* settings = json::objectMember(backup, "settings");
  if (!settings || !json::member(*settings, "homeCurrency") ||
      !json::member(*settings, "homeCurrency")->IsString())
    throw ValidationError("This file isn't a valid backup — settings are missing or malformed.");
}

json::Value listOrEmpty(const json::Value& backup, std::string_view key,
                        json::Allocator& allocator) {
  const json::Value* list = json::arrayMember(backup, key);
  return list ? json::deepCopy(*list, allocator) : json::Value(rapidjson::kArrayType);
}

} // namespace

void restoreBackup(OperationContext& context) {
  const json::Value& backup = requireBackup(json::member(context.payload, "export"));
  checkSize(backup);
  const json::Value& source = documentOf(backup);
  checkShape(source);

  auto& allocator = context.allocator();
  json::Value& document = context.document;
  for (std::string_view list : kDocumentLists)
    json::setMember(document, list, json::deepCopy(*json::arrayMember(source, list), allocator),
                    allocator);
  json::setMember(document, "settings",
                  json::deepCopy(*json::objectMember(source, "settings"), allocator), allocator);
  for (std::string_view list : {"priceHistory", "scenarios", "events"})
    json::setMember(document, list, listOrEmpty(source, list, allocator), allocator);
  if (const json::Value* state = json::objectMember(source, "userState"))
    json::setMember(document, "userState", json::deepCopy(*state, allocator), allocator);
  else
    json::removeMember(document, "userState");
  // What every load would make of it (shape repaired, cash accounts put right), so the document
  // the store keeps in memory is the migrated one it expects.
  migrate(document, allocator);
  context.touched.everything();
  context.replacesDocument = true;

  for (std::string_view list : {"accounts", "transactions", "bills", "goals", "holdings"})
    setResultNumber(context, list, static_cast<double>(listOf(document, list).Size()));
}

} // namespace quorrel::operations
