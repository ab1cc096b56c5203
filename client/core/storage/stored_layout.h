// What the document store knows of the rows it last read or wrote: for each top-level member
// and each record, where its row is and a fingerprint of its text.
#pragma once

#include <cstdint>
#include <functional>
#include <rapidjson/document.h>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

// A 64-bit hash of a JSON text. It stays in memory, so the hash need not be stable across builds.
inline std::uint64_t fingerprintOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

struct StoredRecord {
  std::string identity; // empty when the record has no usable identity
  // The record has an identity to be matched by. When several rows share one, the first of them
  // is the one matched by it.
  bool identified = false;
  std::int64_t position = 0;
  std::uint64_t fingerprint = 0;
  std::uint64_t identityHash = 0; // fingerprintOf(identity), to look for marked records quickly
  // Where the record's members live in the store's own copy of the document: the same address
  // there means the same record object, untouched unless the change marked it. Null when unknown.
  const void* object = nullptr;
};

// The address that tells a record object apart (see StoredRecord::object).
inline const void* recordObject(const rapidjson::Value& record) {
  return record.IsObject() && record.MemberCount() > 0
             ? static_cast<const void*>(&*record.MemberBegin())
             : nullptr;
}

struct StoredMember {
  std::string name;
  // A list kept record by record; otherwise the member's value is one row of text.
  bool isRecordList = false;
  std::uint64_t fingerprint = 0; // of the value's text, for a member that is not a record list
  std::vector<StoredRecord> records;
  // The records' objects and identity hashes again, side by side, for the walks over a whole
  // list that every write of it makes: they touch a fraction of the memory.
  std::vector<const void*> objects;
  std::vector<std::uint64_t> identityHashes;

  // Makes `objects` and `identityHashes` match `records`.
  void mirrorRecords() {
    objects.resize(records.size());
    identityHashes.resize(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
      objects[index] = records[index].object;
      identityHashes[index] = records[index].identityHash;
    }
  }
};

struct StoredLayout {
  bool present = false; // a working document is stored at all
  std::vector<StoredMember> members;

  const StoredMember* member(std::string_view name) const {
    for (const StoredMember& member : members)
      if (member.name == name) return &member;
    return nullptr;
  }
};

// The indices of `rowHashes` whose hash is one of `wanted` (sorted), in increasing order: a pass
// over the hashes alone, the cheap first step of looking for marked records.
std::vector<std::size_t> rowsWithHashes(const std::vector<std::uint64_t>& rowHashes,
                                        const std::vector<std::uint64_t>& wanted);

// Points each record of the layout at its object in `document`, whose lists must be the ones the
// layout describes; a list of another length is left unknown.
void bindRecordObjects(StoredLayout& layout, const rapidjson::Value& document);

} // namespace quorrel::storage
