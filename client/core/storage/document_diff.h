// Compares a finance document with the rows stored for it and hands only the rows that differ
// to a sink: new, changed or moved records and members, and the rows that went away.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/stored_layout.h"
#include "client/core/storage/touched_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::storage {

// Receives the row changes of one write, in an order that is safe to apply as it comes: within a
// list, every removal comes before any write.
class DocumentRowSink {
public:
  virtual ~DocumentRowSink() = default;
  virtual void markPresent() = 0;
  // A top-level member's row: its place among the members and its JSON text; no text for a list
  // kept record by record.
  virtual void writeMember(std::string_view name, std::int64_t position,
                           const std::string* text) = 0;
  virtual void moveMember(std::string_view name, std::int64_t position) = 0;
  virtual void deleteMember(std::string_view name) = 0;
  virtual void clearList(std::string_view list) = 0;
  virtual void deleteRecord(std::string_view list, std::int64_t position) = 0;
  virtual void writeRecord(std::string_view list, std::int64_t position, std::string_view text) = 0;
};

// Whether the records of `document` are the very objects the stored layout points at (the
// store's own document, changed in place), so that an unmarked record still at the same address
// is known to be the same, unchanged record without looking into it.
enum class ObjectMatching { Trusted, Untrusted };

// How the stored layout changes with a write. It is applied only once the write has committed,
// so a failed write leaves the store's knowledge of its rows as it was.
class LayoutUpdate {
public:
  // The layout after the write; takes the records of unchanged lists from `stored` without
  // copying them.
  StoredLayout applyTo(StoredLayout stored) &&;

  // A record whose row was rewritten, or whose object is another now: by its index in the list
  // after the write.
  struct RecordPatch {
    std::size_t index = 0;
    std::uint64_t fingerprint = 0;
    const void* object = nullptr;
  };

private:
  friend LayoutUpdate writeDifferences(const json::Value&, const StoredLayout&,
                                       const TouchedRecords&, DocumentRowSink&, ObjectMatching);
  struct Member {
    std::string name;
    bool isRecordList = false;
    std::uint64_t fingerprint = 0;
    // Take the records of stored member `storedIndex`: drop `removed` (stored indices, in
    // order), put `inserted` in (indices after the write, in order), then apply `patches`.
    bool keepsStoredRecords = false;
    std::size_t storedIndex = 0;
    std::vector<std::size_t> removed;
    std::vector<std::pair<std::size_t, StoredRecord>> inserted;
    std::vector<RecordPatch> patches;
    std::vector<StoredRecord> rebuiltRecords;
  };
  std::vector<Member> members_;
};

// Sends to `sink` the rows by which `document` differs from `stored`, looking only at what
// `touched` marks (plus members that are new, gone or moved, and lists whose length changed).
// `document` must be a JSON object whose member names are unique; else std::invalid_argument.
LayoutUpdate writeDifferences(const json::Value& document, const StoredLayout& stored,
                              const TouchedRecords& touched, DocumentRowSink& sink,
                              ObjectMatching matching = ObjectMatching::Untrusted);

} // namespace quorrel::storage
