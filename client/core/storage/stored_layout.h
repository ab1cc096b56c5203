// What the document store knows of the rows it last read or wrote: for each top-level member
// and each record, where its row is and a fingerprint of its text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

// A 64-bit hash of a JSON text. It stays in memory, so the hash need not be stable across builds.
inline std::uint64_t fingerprintOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

struct StoredRecord {
  std::string identity;    // empty when the record has no usable identity
  bool identified = false; // the first record of its list with this identity
  std::int64_t position = 0;
  std::uint64_t fingerprint = 0;
};

struct StoredMember {
  std::string name;
  // A list kept record by record; otherwise the member's value is one row of text.
  bool isRecordList = false;
  std::uint64_t fingerprint = 0; // of the value's text, for a member that is not a record list
  std::vector<StoredRecord> records;
};

struct StoredLayout {
  bool present = false; // a working document is stored at all
  std::vector<StoredMember> members;
};

} // namespace quorrel::storage
