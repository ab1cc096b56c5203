// Loading, saving and changing the working document through its rows and the in-memory copy.
#include "client/core/storage/document_store.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "client/core/storage/document_diff.h"
#include "client/core/storage/document_reader.h"
#include "client/core/storage/sqlite_transaction.h"
#include "client/core/storage/storage_error.h"
#include "client/core/storage/stored_migration.h"

#include <algorithm>
#include <stdexcept>

namespace quorrel::storage {
namespace {

std::shared_ptr<json::Document> copyOf(const json::Value& value) {
  auto copy = std::make_shared<json::Document>();
  json::copyInto(*copy, value);
  return copy;
}

// Marks the thread whose change is running, so that a write from inside it is refused.
class ChangeScope {
public:
  explicit ChangeScope(std::atomic<std::thread::id>& thread) : thread_(thread) {
    thread_.store(std::this_thread::get_id());
  }
  ~ChangeScope() { thread_.store(std::thread::id()); }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

private:
  std::atomic<std::thread::id>& thread_;
};

} // namespace

std::shared_ptr<json::Document> DocumentStore::migratedCopy(const json::Value& stored,
                                                            bool& migrationChanges) const {
  std::shared_ptr<json::Document> migrated = copyOf(stored);
  migrationChanges = migrateStoredDocument(*migrated);
  return migrated;
}

void DocumentStore::readStored() {
  cache_.layout = StoredLayout();
  cache_.migrated.reset();
  cache_.migrationPending = false;
  if (std::optional<StoredDocument> stored = readStoredDocument(connection_.sql())) {
    // Migrated where it was read: no second copy of the household is made.
    auto document = std::make_shared<json::Document>();
    document->Swap(stored->document);
    cache_.migrationPending = migrateStoredDocument(*document);
    cache_.layout = std::move(stored->layout);
    cache_.migrated = std::move(document);
  }
  ++revision_;
}

void DocumentStore::refreshIfStale() {
  const std::int64_t version = connection_.sql().queryInteger("PRAGMA data_version");
  if (cache_.valid && version == cache_.dataVersion) return;
  cache_.valid = false;
  readStored();
  cache_.dataVersion = version;
  cache_.valid = true;
}

void DocumentStore::refuseWriteFromChange() const {
  if (changeThread_.load() == std::this_thread::get_id())
    throw std::logic_error("The working document was written from inside a change of it; the "
                           "write would wait for its own turn.");
}

void DocumentStore::readAtOpen() {
  auto lock = connection_.lock();
  retryOnceIfBusy([&] {
    SqliteTransaction transaction(connection_.sql(), TransactionKind::Read);
    refreshIfStale();
    transaction.commit();
  });
}

std::shared_ptr<const json::Document> DocumentStore::loadShared() {
  {
    auto lock = connection_.lock();
    retryOnceIfBusy([&] {
      SqliteTransaction transaction(connection_.sql(), TransactionKind::Read);
      refreshIfStale();
      transaction.commit();
    });
    if (cache_.migrated) return cache_.migrated;
    if (connection_.readOnly()) {
      ++revision_;
      // Nothing stored and nothing may be: the empty document, shown as a load would store it.
      auto empty = std::make_shared<json::Document>(DEFAULT_DB());
      migrate(*empty, empty->GetAllocator());
      cache_.migrated = std::move(empty);
      return cache_.migrated;
    }
  }
  writeDefaultIfAbsent();
  auto lock = connection_.lock();
  if (!cache_.migrated) throw StorageError("Device storage lost the working document.", 0);
  return cache_.migrated;
}

std::shared_ptr<const json::Document> DocumentStore::loadLive() {
  std::shared_ptr<const json::Document> current = loadShared();
  auto lock = connection_.lock();
  // Changed again in between (on another thread): the snapshot is what there is to give.
  if (current != cache_.migrated) return current;
  if (!live_ || live_->document != cache_.migrated)
    live_ = std::make_shared<LiveAnchor>(LiveAnchor{cache_.migrated});
  current.reset();
  return std::shared_ptr<const json::Document>(live_, live_->document.get());
}

bool DocumentStore::changeableInPlace() const {
  const long anchored = live_ && live_->document == cache_.migrated ? 1 : 0;
  return cache_.migrated && cache_.migrated.use_count() == 1 + anchored;
}

json::Document DocumentStore::loadDB() {
  const std::shared_ptr<const json::Document> shared = loadShared();
  json::Document copy;
  json::copyInto(copy, *shared);
  return copy;
}

DocumentStore::DocumentStore(StorageConnection& connection) : connection_(connection) {
  connection_.sql().setTransactionListener([this](bool committed) {
    // A write made inside a larger transaction is undone with it; the rows are then read again.
    if (!committed && cache_.provisional) cache_.valid = false;
    cache_.provisional = false;
  });
}

void DocumentStore::write(const Prepare& prepare) {
  refuseWriteFromChange();
  connection_.requireWritable();
  WriteQueue::Turn turn = connection_.takeTurn();
  auto lock = connection_.lock();
  const bool nested = connection_.sql().inTransaction();
  std::optional<SqliteTransaction> transaction;
  retryOnceIfBusy([&] {
    transaction.reset();
    transaction.emplace(connection_.sql(), TransactionKind::Write);
    refreshIfStale();
  });
  TouchedRecords touched;
  if (!cache_.migrated || cache_.migrationPending) touched.everything();
  PreparedWrite prepared = prepare(touched);
  if (!prepared.document) return;
  DocumentRowWriter writer(connection_.sql());
  LayoutUpdate update = writeDifferences(*prepared.document, cache_.layout, touched, writer);
  transaction->commit();
  const bool pending = prepared.migrationPending;
  storeChanged(std::move(prepared.migrated), std::move(update), writer.summary(), nested, false);
  cache_.migrationPending = pending;
}

void DocumentStore::storeChanged(std::shared_ptr<json::Document> document, LayoutUpdate update,
                                 const WriteSummary& summary, bool nested, bool inPlace) {
  try {
    cache_.layout = std::move(update).applyTo(std::move(cache_.layout));
  } catch (...) {
    cache_.valid = false; // read the rows again rather than trust a half-updated layout
    ++revision_;
    throw;
  }
  if (inPlace) {
    // The changed document becomes another object, so that whoever compares addresses sees the
    // change; the memory of its records moves along, and the layout's addresses stay true.
    auto moved = std::make_shared<json::Document>();
    moved->Swap(*document);
    document = std::move(moved);
  } else {
    bindRecordObjects(cache_.layout, *document);
  }
  cache_.migrated = std::move(document);
  cache_.migrationPending = false;
  cache_.provisional = nested;
  live_.reset();
  ++revision_;
  lastWrite_ = summary;
}

void DocumentStore::writeDefaultIfAbsent() {
  const json::Document empty = DEFAULT_DB();
  write([&](TouchedRecords&) {
    PreparedWrite prepared;
    if (cache_.migrated) return prepared; // another writer got there first
    prepared.document = &empty;
    prepared.migrated = migratedCopy(empty, prepared.migrationPending);
    return prepared;
  });
}

void DocumentStore::saveDB(const json::Value& document) {
  write([&](TouchedRecords& touched) {
    touched.everything();
    PreparedWrite prepared;
    prepared.document = &document;
    prepared.migrated = migratedCopy(document, prepared.migrationPending);
    return prepared;
  });
}

void DocumentStore::mutate(const Change& change) {
  refuseWriteFromChange();
  connection_.requireWritable();
  WriteQueue::Turn turn = connection_.takeTurn();
  auto lock = connection_.lock();
  const bool nested = connection_.sql().inTransaction();
  std::optional<SqliteTransaction> transaction;
  retryOnceIfBusy([&] {
    transaction.reset();
    transaction.emplace(connection_.sql(), TransactionKind::Write);
    refreshIfStale();
  });
  TouchedRecords touched;
  if (!cache_.migrated || cache_.migrationPending) touched.everything();

  // Nobody holds the document but the store and the live holders, who are filled again after
  // the write: the change works on it where it is.
  const bool inPlace = changeableInPlace();
  std::shared_ptr<json::Document> working;
  if (inPlace) {
    working = cache_.migrated;
  } else if (cache_.migrated) {
    working = copyOf(*cache_.migrated);
  } else {
    // Nothing stored yet: start from the empty document, as a load would.
    working = std::make_shared<json::Document>(DEFAULT_DB());
    migrate(*working, working->GetAllocator());
  }
  try {
    {
      ChangeScope scope(changeThread_);
      change(*working, touched);
    }
    DocumentRowWriter writer(connection_.sql());
    LayoutUpdate update =
        writeDifferences(*working, cache_.layout, touched, writer,
                         inPlace ? ObjectMatching::Trusted : ObjectMatching::Untrusted);
    transaction->commit();
    // Kept in memory as written: the change started from the migrated document.
    storeChanged(std::move(working), std::move(update), writer.summary(), nested, inPlace);
  } catch (...) {
    if (inPlace && cache_.valid) {
      transaction.reset(); // the rows are as they were again
      restoreTouched(working, touched);
    }
    throw;
  }
}

json::Value DocumentStore::readListRows(std::string_view list, json::Allocator& allocator) {
  json::Value records(rapidjson::kArrayType);
  StatementUse rows(connection_.sql().statement(
      "SELECT value FROM document_records WHERE list = ?1 ORDER BY position"));
  rows->bind(1, list);
  while (rows->step())
    records.PushBack(json::parse(rows->text(0), allocator), allocator);
  return records;
}

// Puts back, from the rows, what a failed change marked or visibly altered: the store's own
// document must be as it was before the change.
void DocumentStore::restoreTouched(const std::shared_ptr<json::Document>& working,
                                   const TouchedRecords& touched) {
  json::Document& document = *working;
  const StoredLayout& layout = cache_.layout;
  bool sameShape = !cache_.migrationPending && !touched.isEverything() && document.IsObject() &&
                   document.MemberCount() == layout.members.size();
  if (sameShape) {
    std::size_t index = 0;
    for (const auto& member : document.GetObject())
      sameShape = sameShape && json::asStringView(member.name) == layout.members[index++].name;
  }
  try {
    if (!sameShape) {
      // Members were added, removed or moved, or the stored form is not the one in memory:
      // the document is read again as a whole, into the same object.
      readStored();
      if (cache_.migrated) {
        // The records' memory moves with the swap, so the layout's addresses stay true.
        document.Swap(*cache_.migrated);
        cache_.migrated = working;
      }
      return;
    }
    json::Allocator& allocator = document.GetAllocator();
    std::size_t index = 0;
    for (auto& member : document.GetObject()) {
      StoredMember& stored = cache_.layout.members[index++];
      const std::string_view name = stored.name;
      json::Value& value = member.value;
      if (stored.isRecordList) {
        const bool altered = !value.IsArray() || value.Size() != stored.records.size() ||
                             touched.touchesMember(name) || touched.identitiesIn(name);
        if (!altered) continue;
        value = readListRows(name, allocator);
        for (std::size_t row = 0; row < stored.records.size(); ++row)
          stored.records[row].object =
              row < value.Size() ? recordObject(value[static_cast<json::SizeType>(row)]) : nullptr;
        stored.mirrorRecords();
      } else if (touched.touchesMember(name)) {
        StatementUse row(
            connection_.sql().statement("SELECT value FROM document_members WHERE name = ?1"));
        row->bind(1, name);
        if (row->step() && !row->isNull(0)) value = json::parse(row->text(0), allocator);
      }
    }
  } catch (...) {
    // The rows could not be read back: forget the document, which is read again on next use.
    cache_.valid = false;
    ++revision_;
  }
}

DocumentStore::StoredRecordTexts DocumentStore::storedRecords(std::string_view list,
                                                              const TextSet& identities) {
  auto lock = connection_.lock();
  StoredRecordTexts found;
  const StoredMember* member = cache_.layout.member(list);
  if (!member || !member->isRecordList || identities.empty()) return found;
  std::vector<std::uint64_t> hashes;
  hashes.reserve(identities.size());
  for (const std::string& identity : identities)
    hashes.push_back(fingerprintOf(identity));
  std::sort(hashes.begin(), hashes.end());
  StatementUse row(connection_.sql().statement(
      "SELECT value FROM document_records WHERE list = ?1 AND position = ?2"));
  for (const std::size_t index : rowsWithHashes(member->identityHashes, hashes)) {
    const StoredRecord& record = member->records[index];
    if (record.identity.empty() || !identities.contains(record.identity)) continue;
    row->bind(1, list).bind(2, record.position);
    if (!row->step()) continue;
    found[record.identity].push_back({index, std::string(row->text(0))});
    row->reset();
  }
  return found;
}

std::vector<std::string> DocumentStore::storedListTexts(std::string_view list) {
  auto lock = connection_.lock();
  std::vector<std::string> texts;
  const StoredMember* member = cache_.layout.member(list);
  if (!member || !member->isRecordList) return texts;
  texts.reserve(member->records.size());
  StatementUse rows(connection_.sql().statement(
      "SELECT value FROM document_records WHERE list = ?1 ORDER BY position"));
  rows->bind(1, list);
  while (rows->step())
    texts.emplace_back(rows->text(0));
  return texts;
}

std::optional<std::string> DocumentStore::storedMemberText(std::string_view name) {
  auto lock = connection_.lock();
  StatementUse row(
      connection_.sql().statement("SELECT value FROM document_members WHERE name = ?1"));
  row->bind(1, name);
  if (!row->step() || row->isNull(0)) return std::nullopt;
  return std::string(row->text(0));
}

std::size_t DocumentStore::storedListSize(std::string_view list) {
  auto lock = connection_.lock();
  const StoredMember* member = cache_.layout.member(list);
  return member && member->isRecordList ? member->records.size() : 0;
}

WriteSummary DocumentStore::lastWrite() const {
  auto lock = connection_.lock();
  return lastWrite_;
}

} // namespace quorrel::storage
