// Reassembling the working document: each row is read as one JSON value straight into the
// document's memory, in the rows' stored order, with the same JSON semantics as every other read.
#include "client/core/storage/document_reader.h"

#include "client/core/json_access.h"
#include "client/core/storage/record_identity.h"
#include "client/core/storage/storage_refusals.h"

#include <algorithm>

namespace quorrel::storage {
namespace {

// A row that is not one whole JSON value (damaged, or edited by hand) fails the whole read: a
// household is never loaded with a part of it missing or changed.
json::Value readRow(SqliteConnection& connection, std::string_view text, json::Allocator& allocator,
                    std::string_view where) {
  try {
    return json::parse(text, allocator);
  } catch (const json::ParseError& error) {
    throw damagedHousehold(connection.file(), "a stored row of " + std::string(where) +
                                                  " does not read back: " + error.what());
  }
}

// What the layout keeps of a record just read. A repeated identity may count as identified too:
// rows are matched to the first row of each identity, so a later row of the same identity is
// never taken for it.
void describeRecord(std::string_view list, const json::Value& value, StoredRecord& record) {
  if (const auto simple = simpleRecordIdentity(list, value))
    record.identity = std::string(*simple);
  else
    record.identity = recordIdentity(list, value).value_or(std::string());
  record.identityHash = fingerprintOf(record.identity);
  record.identified = !record.identity.empty();
  // Migration may give a record new members, and so a new address: the old one then matches
  // nothing, since the document's memory is never handed out twice.
  record.object = recordObject(value);
}

} // namespace

std::vector<std::size_t> rowsWithHashes(const std::vector<std::uint64_t>& rowHashes,
                                        const std::vector<std::uint64_t>& wanted) {
  std::vector<std::size_t> rows;
  if (wanted.empty()) return rows;
  if (wanted.size() == 1) {
    const std::uint64_t only = wanted.front();
    for (std::size_t row = 0; row < rowHashes.size(); ++row)
      if (rowHashes[row] == only) rows.push_back(row);
    return rows;
  }
  for (std::size_t row = 0; row < rowHashes.size(); ++row)
    if (std::binary_search(wanted.begin(), wanted.end(), rowHashes[row])) rows.push_back(row);
  return rows;
}

void bindRecordObjects(StoredLayout& layout, const rapidjson::Value& document) {
  for (StoredMember& member : layout.members) {
    if (!member.isRecordList) continue;
    const json::Value* records = json::arrayMember(document, member.name);
    const bool matches = records && records->Size() == member.records.size();
    for (std::size_t index = 0; index < member.records.size(); ++index)
      member.records[index].object =
          matches ? recordObject((*records)[static_cast<json::SizeType>(index)]) : nullptr;
    member.mirrorRecords();
  }
}

std::optional<StoredDocument> readStoredDocument(SqliteConnection& connection) {
  if (connection.queryInteger("SELECT EXISTS (SELECT 1 FROM document_presence)") == 0)
    return std::nullopt;

  StoredDocument stored;
  stored.layout.present = true;
  json::Document& document = stored.document;
  json::Allocator& allocator = document.GetAllocator();
  document.SetObject();
  StatementUse members(
      connection.statement("SELECT name, value FROM document_members ORDER BY position, name"));
  while (members->step()) {
    StoredMember& member = stored.layout.members.emplace_back();
    member.name = std::string(members->text(0));
    json::Value value;
    if (!members->isNull(1)) {
      const std::string_view text = members->text(1);
      member.fingerprint = fingerprintOf(text);
      value = readRow(connection, text, allocator, member.name);
    } else {
      member.isRecordList = true;
      value.SetArray();
      StatementUse records(connection.statement(
          "SELECT position, value FROM document_records WHERE list = ?1 ORDER BY position"));
      records->bind(1, member.name);
      // One pass: each record is described while it is at hand.
      while (records->step()) {
        const std::string_view text = records->text(1);
        StoredRecord& record = member.records.emplace_back();
        record.position = records->integer(0);
        record.fingerprint = fingerprintOf(text);
        value.PushBack(readRow(connection, text, allocator, member.name), allocator);
        describeRecord(member.name, value[value.Size() - 1], record);
      }
      member.mirrorRecords();
    }
    document.AddMember(json::makeString(member.name, allocator), value, allocator);
  }
  return stored;
}

} // namespace quorrel::storage
