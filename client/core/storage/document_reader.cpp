// Reassembling the working document: its rows are joined back into one JSON text in their stored
// order and read once, which keeps the JSON semantics of every other read.
#include "client/core/storage/document_reader.h"

#include "client/core/json_access.h"
#include "client/core/storage/record_identity.h"
#include "client/core/storage/storage_error.h"

#include <unordered_set>

namespace quorrel::storage {
namespace {

[[noreturn]] void damaged(const std::string& detail) {
  throw StorageError("Device storage holds a damaged working document (" + detail + ").", 0);
}

} // namespace

void describeRecords(std::string_view list, const json::Value& records, StoredMember& member) {
  std::unordered_set<std::string> seen;
  for (json::SizeType index = 0; index < records.Size(); ++index) {
    StoredRecord& record = member.records[index];
    record.identity = recordIdentity(list, records[index]).value_or(std::string());
    record.identified = !record.identity.empty() && seen.insert(record.identity).second;
  }
}

std::optional<StoredDocument> readStoredDocument(SqliteConnection& connection) {
  if (connection.queryInteger("SELECT EXISTS (SELECT 1 FROM document_presence)") == 0)
    return std::nullopt;

  StoredDocument stored;
  stored.layout.present = true;
  std::string text = "{";
  {
    StatementUse members(
        connection.statement("SELECT name, value FROM document_members ORDER BY position, name"));
    while (members->step()) {
      StoredMember& member = stored.layout.members.emplace_back();
      member.name = std::string(members->text(0));
      if (text.size() > 1) text += ',';
      json::appendQuoted(text, member.name);
      text += ':';
      if (!members->isNull(1)) {
        const std::string_view value = members->text(1);
        member.fingerprint = fingerprintOf(value);
        text += value;
        continue;
      }
      member.isRecordList = true;
      text += '[';
      StatementUse records(connection.statement(
          "SELECT position, value FROM document_records WHERE list = ?1 ORDER BY position"));
      records->bind(1, member.name);
      while (records->step()) {
        const std::string_view value = records->text(1);
        if (!member.records.empty()) text += ',';
        text += value;
        member.records.push_back({{}, false, records->integer(0), fingerprintOf(value)});
      }
      text += ']';
    }
  }
  text += '}';

  try {
    stored.document = json::parse(text);
  } catch (const json::ParseError& error) {
    damaged(error.what());
  }
  text = std::string();

  // Each row must have been one whole value: a row holding more or less would shift the rest.
  if (stored.document.MemberCount() != stored.layout.members.size()) damaged("member rows");
  std::size_t index = 0;
  for (auto& entry : stored.document.GetObject()) {
    StoredMember& member = stored.layout.members[index++];
    if (json::asStringView(entry.name) != member.name) damaged("member " + member.name);
    if (!member.isRecordList) continue;
    if (!entry.value.IsArray() || entry.value.Size() != member.records.size())
      damaged("records of " + member.name);
    describeRecords(member.name, entry.value, member);
  }
  return stored;
}

} // namespace quorrel::storage
