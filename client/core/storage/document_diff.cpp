// Finding the rows a write must touch: records are matched to their rows by identity (by content
// when they have none, or share one), kept in place when their order allows, and rewritten only
// when their text differs.
#include "client/core/storage/document_diff.h"

#include "client/core/json_access.h"
#include "client/core/storage/list_positions.h"
#include "client/core/storage/record_identity.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace quorrel::storage {
namespace {

struct RecordText {
  std::string text;
  std::uint64_t fingerprint;
};

RecordText textOf(const json::Value& value) {
  std::string text = json::stringify(value);
  const std::uint64_t fingerprint = fingerprintOf(text);
  return {std::move(text), fingerprint};
}

// The identity as stored in the layout: empty when the record has none.
std::string_view identityView(std::string_view list, const json::Value& record,
                              std::string& scratch) {
  if (const auto simple = simpleRecordIdentity(list, record)) return *simple;
  if (list != "priceHistory") return {};
  scratch = recordIdentity(list, record).value_or(std::string());
  return scratch;
}

struct ListWrite {
  std::string_view list;
  const json::Value& records;
  bool compareAll;
  const TextSet* touched;
  DocumentRowSink& sink;

  bool isTouched(std::string_view identity) const {
    return touched && !identity.empty() && touched->contains(identity);
  }
};

// When the records' identities still line up with the stored rows, one by one, every row stays
// where it is: the records to compare are then the marked ones (or all). Nothing when they do not
// line up. One pass, since walking a large list is what this costs.
std::optional<std::vector<std::size_t>> recordsInPlace(const ListWrite& write,
                                                       const std::vector<StoredRecord>& stored) {
  if (write.records.Size() != stored.size()) return std::nullopt;
  std::vector<std::size_t> toCompare;
  std::string scratch;
  for (json::SizeType index = 0; index < write.records.Size(); ++index) {
    const std::string_view identity = identityView(write.list, write.records[index], scratch);
    if (identity != stored[index].identity) return std::nullopt;
    if (write.compareAll || write.isTouched(identity)) toCompare.push_back(index);
  }
  return toCompare;
}

// Compares the records in place with their fingerprints and rewrites the rows that differ.
std::vector<LayoutUpdate::RecordPatch> updateInPlace(const ListWrite& write,
                                                     const std::vector<StoredRecord>& stored,
                                                     const std::vector<std::size_t>& toCompare) {
  std::vector<LayoutUpdate::RecordPatch> patches;
  for (const std::size_t index : toCompare) {
    const json::Value& record = write.records[static_cast<json::SizeType>(index)];
    RecordText text = textOf(record);
    if (text.fingerprint == stored[index].fingerprint) continue;
    write.sink.writeRecord(write.list, stored[index].position, text.text);
    patches.push_back({index, text.fingerprint, recordObject(record)});
  }
  return patches;
}

// The marked identities of one list and the stored rows that hold them, found by hash first:
// one pass over the list's identity hashes, never a comparison of every identity.
class MarkedIdentities {
public:
  MarkedIdentities(const TextSet* identities, const StoredMember& stored)
      : identities_(identities) {
    if (!identities) return;
    std::vector<std::uint64_t> hashes;
    hashes.reserve(identities->size());
    for (const std::string& identity : *identities)
      hashes.push_back(fingerprintOf(identity));
    std::sort(hashes.begin(), hashes.end());
    for (const std::size_t row : rowsWithHashes(stored.identityHashes, hashes))
      if (identities->contains(stored.records[row].identity)) rows_.push_back(row);
  }
  // Whether stored row `row` is marked; rows must be asked in increasing order.
  bool containsRow(std::size_t row) {
    while (next_ < rows_.size() && rows_[next_] < row)
      ++next_;
    return next_ < rows_.size() && rows_[next_] == row;
  }
  bool contains(std::string_view identity) const {
    return identities_ && !identity.empty() && identities_->contains(identity);
  }

private:
  const TextSet* identities_;
  std::vector<std::size_t> rows_; // in increasing order
  std::size_t next_ = 0;
};

constexpr std::int64_t kPositionLimit = std::int64_t{1} << 62;

// A free position after `previous` and before `next` (either may be absent); nothing when the
// gap is too narrow.
std::optional<std::int64_t> positionBetween(std::optional<std::int64_t> previous,
                                            std::optional<std::int64_t> next) {
  if (!next) {
    const std::int64_t position = previous ? *previous + kPositionStep : 0;
    return position < kPositionLimit ? std::optional(position) : std::nullopt;
  }
  if (!previous) {
    const std::int64_t position = *next - kPositionStep;
    return position > -kPositionLimit ? std::optional(position) : std::nullopt;
  }
  if (*next - *previous < 2) return std::nullopt;
  return *previous + (*next - *previous) / 2;
}

struct WalkedList {
  std::vector<std::size_t> removed;
  std::vector<std::pair<std::size_t, StoredRecord>> inserted;
  std::vector<LayoutUpdate::RecordPatch> patches;
};

// The records of the store's own document, changed in place: walks the list and its stored rows
// side by side. A record at the address its row points at is that row's record, compared only
// when marked; a marked row that is not there any more was removed; a marked record that was
// not there goes into the gap where it stands. Costs a step per record and a look at each
// marked one, never a lookup of every identity. Nothing when the list changed in any other way
// (unmarked records moved, added or gone, or no gap left): the caller then matches it afresh.
std::optional<WalkedList> walkInOrder(const ListWrite& write, const StoredMember& member) {
  const std::vector<StoredRecord>& stored = member.records;
  const std::vector<const void*>& objects = member.objects;
  MarkedIdentities marks(write.touched, member);
  const std::size_t count = write.records.Size();
  WalkedList walked;
  std::vector<std::int64_t> deletions;
  std::vector<std::pair<std::int64_t, std::string>> writes;
  // The position of the last record placed, the last row kept or the last record inserted; a
  // kept row's position is read only when needed, since most records are just passed by.
  constexpr std::size_t kNone = SIZE_MAX;
  std::size_t lastKept = kNone;
  std::int64_t lastInserted = 0;
  bool insertedLast = false;
  auto previous = [&]() -> std::optional<std::int64_t> {
    if (insertedLast) return lastInserted;
    if (lastKept != kNone) return stored[lastKept].position;
    return std::nullopt;
  };
  std::string scratch;
  std::size_t row = 0;

  // The record at `index` takes row `row`: its text is written when it differs.
  auto keep = [&](std::size_t index, const json::Value& value, bool compare, bool newObject) {
    const StoredRecord& old = stored[row];
    if (compare) {
      RecordText text = textOf(value);
      if (text.fingerprint != old.fingerprint) {
        writes.emplace_back(old.position, std::move(text.text));
        walked.patches.push_back({index, text.fingerprint, recordObject(value)});
        newObject = false;
      }
    }
    if (newObject) walked.patches.push_back({index, old.fingerprint, recordObject(value)});
    lastKept = row;
    insertedLast = false;
    ++row;
  };

  for (std::size_t index = 0; index < count;) {
    const json::Value& value = write.records[static_cast<json::SizeType>(index)];
    const void* object = recordObject(value);
    if (row < stored.size() && object && object == objects[row]) {
      const bool marked = marks.containsRow(row);
      // A marked record may have been given another identity where it stands: the layout would
      // then be wrong about it, so the list is matched afresh.
      if (marked && identityView(write.list, value, scratch) != stored[row].identity)
        return std::nullopt;
      keep(index, value, marked, false);
      ++index;
      continue;
    }
    const std::string_view identity = identityView(write.list, value, scratch);
    if (row < stored.size() && !identity.empty() && identity == stored[row].identity) {
      keep(index, value, true, true);
      ++index;
      continue;
    }
    if (row < stored.size() && marks.containsRow(row)) {
      deletions.push_back(stored[row].position);
      walked.removed.push_back(row++);
      continue;
    }
    if (!marks.contains(identity)) return std::nullopt;
    const std::optional<std::int64_t> position = positionBetween(
        previous(), row < stored.size() ? std::optional(stored[row].position) : std::nullopt);
    if (!position) return std::nullopt;
    RecordText text = textOf(value);
    StoredRecord record{std::string(identity),   true,  *position, text.fingerprint,
                        fingerprintOf(identity), object};
    writes.emplace_back(*position, std::move(text.text));
    walked.inserted.emplace_back(index, std::move(record));
    lastInserted = *position;
    insertedLast = true;
    ++index;
  }
  for (; row < stored.size(); ++row) {
    if (!marks.containsRow(row)) return std::nullopt;
    deletions.push_back(stored[row].position);
    walked.removed.push_back(row);
  }
  // Removals first: a new record may take a position a removed one had.
  for (const std::int64_t position : deletions)
    write.sink.deleteRecord(write.list, position);
  for (const auto& [position, text] : writes)
    write.sink.writeRecord(write.list, position, text);
  return walked;
}

// Records were added, removed or reordered: match each record to a stored row, keep the longest
// run of rows still in order, and give the other records new positions.
std::vector<StoredRecord> rewriteOrder(const ListWrite& write,
                                       const std::vector<StoredRecord>& stored) {
  const std::size_t count = write.records.Size();
  std::vector<StoredRecord> records(count);
  std::unordered_map<std::string_view, std::size_t> firstWithIdentity;
  firstWithIdentity.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    StoredRecord& record = records[index];
    record.identity = recordIdentity(write.list, write.records[static_cast<json::SizeType>(index)])
                          .value_or(std::string());
    record.identified =
        !record.identity.empty() && firstWithIdentity.emplace(record.identity, index).second;
    record.identityHash = fingerprintOf(record.identity);
    record.object = recordObject(write.records[static_cast<json::SizeType>(index)]);
  }

  constexpr std::size_t kNoRow = SIZE_MAX;
  std::vector<std::size_t> matchedRow(count, kNoRow);
  std::vector<bool> rowMatched(stored.size(), false);
  std::vector<std::optional<RecordText>> texts(count);
  std::unordered_map<std::string_view, std::size_t> rowByIdentity;
  rowByIdentity.reserve(stored.size());
  for (std::size_t row = 0; row < stored.size(); ++row)
    if (stored[row].identified) rowByIdentity.emplace(stored[row].identity, row);
  bool anyUnidentified = false;
  for (std::size_t index = 0; index < count; ++index) {
    if (!records[index].identified) {
      anyUnidentified = true;
      continue;
    }
    const auto found = rowByIdentity.find(records[index].identity);
    if (found == rowByIdentity.end()) continue;
    matchedRow[index] = found->second;
    rowMatched[found->second] = true;
  }
  // Records without an identity of their own find a free row with the same text, if any.
  if (anyUnidentified && !stored.empty()) {
    std::unordered_multimap<std::uint64_t, std::size_t> freeRowByFingerprint;
    for (std::size_t row = 0; row < stored.size(); ++row)
      if (!rowMatched[row]) freeRowByFingerprint.emplace(stored[row].fingerprint, row);
    for (std::size_t index = 0; index < count; ++index) {
      if (records[index].identified) continue;
      texts[index] = textOf(write.records[static_cast<json::SizeType>(index)]);
      const auto found = freeRowByFingerprint.find(texts[index]->fingerprint);
      if (found == freeRowByFingerprint.end()) continue;
      matchedRow[index] = found->second;
      rowMatched[found->second] = true;
      freeRowByFingerprint.erase(found);
    }
  }

  std::vector<std::optional<std::int64_t>> storedPositions(count);
  for (std::size_t index = 0; index < count; ++index)
    if (matchedRow[index] != kNoRow) storedPositions[index] = stored[matchedRow[index]].position;
  std::optional<PositionPlan> plan = planPositions(storedPositions);
  const bool fresh = !plan;
  const std::vector<std::int64_t> positions = fresh ? freshPositions(count) : plan->positions;

  // Removals first: a new position may be one a departing row had.
  if (fresh) {
    write.sink.clearList(write.list);
  } else {
    for (std::size_t row = 0; row < stored.size(); ++row)
      if (!rowMatched[row]) write.sink.deleteRecord(write.list, stored[row].position);
    for (std::size_t index = 0; index < count; ++index)
      if (matchedRow[index] != kNoRow && !plan->kept[index])
        write.sink.deleteRecord(write.list, stored[matchedRow[index]].position);
  }

  for (std::size_t index = 0; index < count; ++index) {
    StoredRecord& record = records[index];
    const json::Value& value = write.records[static_cast<json::SizeType>(index)];
    record.position = positions[index];
    const bool kept = !fresh && plan->kept[index];
    if (kept && !texts[index] && !write.compareAll && !write.isTouched(record.identity)) {
      record.fingerprint = stored[matchedRow[index]].fingerprint;
      continue;
    }
    if (!texts[index]) texts[index] = textOf(value);
    record.fingerprint = texts[index]->fingerprint;
    if (!kept || record.fingerprint != stored[matchedRow[index]].fingerprint)
      write.sink.writeRecord(write.list, record.position, texts[index]->text);
    texts[index].reset();
  }
  return records;
}

} // namespace

StoredLayout LayoutUpdate::applyTo(StoredLayout stored) && {
  StoredLayout layout;
  layout.present = true;
  layout.members.reserve(members_.size());
  for (Member& member : members_) {
    StoredMember& out = layout.members.emplace_back();
    out.name = std::move(member.name);
    out.isRecordList = member.isRecordList;
    out.fingerprint = member.fingerprint;
    if (member.keepsStoredRecords) {
      StoredMember& kept = stored.members[member.storedIndex];
      out.records = std::move(kept.records);
      out.objects = std::move(kept.objects);
      out.identityHashes = std::move(kept.identityHashes);
      const bool appendOnly =
          member.removed.empty() &&
          (member.inserted.empty() || member.inserted.front().first == out.records.size());
      if (appendOnly) {
        for (auto& [index, record] : member.inserted) {
          out.objects.push_back(record.object);
          out.identityHashes.push_back(record.identityHash);
          out.records.push_back(std::move(record));
        }
      } else {
        std::vector<StoredRecord> merged;
        merged.reserve(out.records.size() - member.removed.size() + member.inserted.size());
        std::size_t removed = 0, inserted = 0;
        for (std::size_t row = 0; row <= out.records.size(); ++row) {
          while (inserted < member.inserted.size() &&
                 member.inserted[inserted].first == merged.size())
            merged.push_back(std::move(member.inserted[inserted++].second));
          if (row == out.records.size()) break;
          if (removed < member.removed.size() && member.removed[removed] == row) {
            ++removed;
            continue;
          }
          merged.push_back(std::move(out.records[row]));
        }
        out.records = std::move(merged);
        out.mirrorRecords();
      }
      for (const RecordPatch& patch : member.patches) {
        out.records[patch.index].fingerprint = patch.fingerprint;
        out.records[patch.index].object = patch.object;
        out.objects[patch.index] = patch.object;
      }
    } else {
      out.records = std::move(member.rebuiltRecords);
      out.mirrorRecords();
    }
  }
  return layout;
}

LayoutUpdate writeDifferences(const json::Value& document, const StoredLayout& stored,
                              const TouchedRecords& touched, DocumentRowSink& sink,
                              ObjectMatching matching) {
  if (!document.IsObject())
    throw std::invalid_argument("The working document must be a JSON object.");
  if (!stored.present) sink.markPresent();

  TextMap<std::size_t> storedIndex;
  for (std::size_t index = 0; index < stored.members.size(); ++index)
    storedIndex.emplace(stored.members[index].name, index);
  std::vector<bool> storedSeen(stored.members.size(), false);
  TextSet names;

  LayoutUpdate update;
  std::int64_t position = 0;
  for (const auto& entry : document.GetObject()) {
    const std::string_view name = json::asStringView(entry.name);
    if (!names.emplace(name).second)
      throw std::invalid_argument("The working document has the member \"" + std::string(name) +
                                  "\" twice.");
    const json::Value& value = entry.value;
    LayoutUpdate::Member& out = update.members_.emplace_back();
    out.name = std::string(name);
    out.isRecordList = isRecordList(name) && value.IsArray();

    const auto found = storedIndex.find(name);
    const StoredMember* old = found == storedIndex.end() ? nullptr : &stored.members[found->second];
    if (old) storedSeen[found->second] = true;
    bool moved = !old || found->second != static_cast<std::size_t>(position);

    if (!old || old->isRecordList != out.isRecordList) {
      // New, or changed between a list of records and a single value: written afresh.
      if (out.isRecordList || (old && old->isRecordList)) sink.clearList(name);
      if (out.isRecordList) {
        sink.writeMember(name, position, nullptr);
        out.rebuiltRecords = rewriteOrder({name, value, true, nullptr, sink}, {});
      } else {
        RecordText text = textOf(value);
        sink.writeMember(name, position, &text.text);
        out.fingerprint = text.fingerprint;
      }
    } else if (out.isRecordList) {
      // A list whose length changed is matched again by identity even when nothing in it was
      // marked, so an unmarked insertion or removal is still stored; the records' texts are
      // compared only where marked (or for the whole list when the list itself was marked).
      const bool compareAll = touched.touchesMember(name);
      const bool lengthChanged = value.Size() != old->records.size();
      const TextSet* identities = touched.identitiesIn(name);
      const ListWrite write{name, value, compareAll, identities, sink};
      std::optional<WalkedList> walked;
      std::optional<std::vector<std::size_t>> inPlace;
      if (!compareAll && (identities || lengthChanged) && matching == ObjectMatching::Trusted)
        walked = walkInOrder(write, *old);
      if (!walked && (compareAll || identities)) inPlace = recordsInPlace(write, old->records);
      if (!compareAll && !identities && !lengthChanged) {
        out.keepsStoredRecords = true;
        out.storedIndex = found->second;
      } else if (walked) {
        out.keepsStoredRecords = true;
        out.storedIndex = found->second;
        out.removed = std::move(walked->removed);
        out.inserted = std::move(walked->inserted);
        out.patches = std::move(walked->patches);
      } else if (inPlace) {
        out.keepsStoredRecords = true;
        out.storedIndex = found->second;
        out.patches = updateInPlace(write, old->records, *inPlace);
      } else {
        out.rebuiltRecords = rewriteOrder(write, old->records);
      }
      if (moved) sink.moveMember(name, position);
    } else {
      out.fingerprint = old->fingerprint;
      if (touched.touchesMember(name)) {
        RecordText text = textOf(value);
        if (text.fingerprint != old->fingerprint) {
          sink.writeMember(name, position, &text.text);
          out.fingerprint = text.fingerprint;
          moved = false;
        }
      }
      if (moved) sink.moveMember(name, position);
    }
    ++position;
  }

  for (std::size_t index = 0; index < stored.members.size(); ++index) {
    if (storedSeen[index]) continue;
    if (stored.members[index].isRecordList) sink.clearList(stored.members[index].name);
    sink.deleteMember(stored.members[index].name);
  }
  return update;
}

} // namespace quorrel::storage
