// The migrated form of a stored document, told apart from the stored one by the members that
// migration rewrites.
#include "client/core/storage/stored_migration.h"

#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "client/core/storage/record_identity.h"
#include "client/core/storage/same_json.h"

#include <optional>
#include <vector>

namespace quorrel::storage {
namespace {

// Migrates a parsed document in place and reports whether that changed it. Before migrate runs, a
// snapshot is taken of each member: the length of a long record list, a deep copy of anything
// else. Afterwards the migrated members are walked in step with the snapshot, and the first
// difference ends the walk with true.
bool comparedByLength(std::string_view member, const json::Value& value) {
  return isRecordList(member) && member != "accounts" && value.IsArray();
}

} // namespace

bool migrateStoredDocument(json::Document& document) {
  if (!document.IsObject()) {
    // A root that is not an object has no members to snapshot, so it is reported as changed
    // without a comparison.
    migrate(document, document.GetAllocator());
    return true;
  }
  struct Before {
    json::Value name;
    std::optional<json::SizeType> length; // a long list, compared by length
    json::Value value;                    // any other member, copied
  };
  // Lends its allocator to the copied names and values, so it must live as long as `before`.
  json::Document copies;
  std::vector<Before> before;
  before.reserve(document.MemberCount());
  for (const auto& member : document.GetObject()) {
    Before& entry = before.emplace_back();
    entry.name.CopyFrom(member.name, copies.GetAllocator());
    if (comparedByLength(json::asStringView(member.name), member.value))
      entry.length = member.value.Size();
    else
      entry.value.CopyFrom(member.value, copies.GetAllocator());
  }

  migrate(document, document.GetAllocator());

  // Equal counts also keep the index below within `before`. Names are compared by position, so a
  // reordered member counts as a change.
  if (!document.IsObject() || document.MemberCount() != before.size()) return true;
  std::size_t index = 0;
  for (const auto& member : document.GetObject()) {
    const Before& entry = before[index++];
    if (member.name != entry.name) return true;
    if (entry.length) {
      if (!member.value.IsArray() || member.value.Size() != *entry.length) return true;
    } else if (!sameJson(entry.value, member.value)) {
      return true;
    }
  }
  return false;
}

} // namespace quorrel::storage
