// Loading, saving and changing the working document through its rows and the in-memory copy.
#include "client/core/storage/document_store.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "client/core/storage/document_diff.h"
#include "client/core/storage/document_reader.h"
#include "client/core/storage/same_json.h"
#include "client/core/storage/sqlite_transaction.h"
#include "client/core/storage/storage_error.h"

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

std::shared_ptr<const json::Document> DocumentStore::migratedCopy(const json::Value& stored,
                                                                  bool& migrationChanges) const {
  std::shared_ptr<json::Document> migrated = copyOf(stored);
  migrate(*migrated, migrated->GetAllocator());
  migrationChanges = !sameJson(stored, *migrated);
  return migrated;
}

void DocumentStore::refreshIfStale() {
  const std::int64_t version = connection_.sql().queryInteger("PRAGMA data_version");
  if (cache_.valid && version == cache_.dataVersion) return;
  cache_ = Cache();
  if (std::optional<StoredDocument> stored = readStoredDocument(connection_.sql())) {
    cache_.migrated = migratedCopy(stored->document, cache_.migrationPending);
    cache_.layout = std::move(stored->layout);
  }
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
  const PreparedWrite prepared = prepare(touched);
  if (!prepared.document) return;
  DocumentRowWriter writer(connection_.sql());
  LayoutUpdate update = writeDifferences(*prepared.document, cache_.layout, touched, writer);
  transaction->commit();
  try {
    cache_.layout = std::move(update).applyTo(std::move(cache_.layout));
  } catch (...) {
    cache_.valid = false; // read the rows again rather than trust a half-updated layout
    throw;
  }
  cache_.migrated = prepared.migrated;
  cache_.migrationPending = prepared.migrationPending;
  cache_.provisional = nested;
  lastWrite_ = writer.summary();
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
  write([&](TouchedRecords& touched) {
    auto working = std::make_shared<json::Document>();
    if (cache_.migrated) {
      json::copyInto(*working, *cache_.migrated);
    } else {
      // Nothing stored yet: start from the empty document, as a load would.
      *working = DEFAULT_DB();
      migrate(*working, working->GetAllocator());
    }
    {
      ChangeScope scope(changeThread_);
      change(*working, touched);
    }
    // Kept in memory as written: the change started from the migrated document.
    PreparedWrite prepared;
    prepared.document = working.get();
    prepared.migrated = std::move(working);
    return prepared;
  });
}

WriteSummary DocumentStore::lastWrite() const {
  auto lock = connection_.lock();
  return lastWrite_;
}

} // namespace quorrel::storage
