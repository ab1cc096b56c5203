// The working finance document on this device: the only way the rest of the client reads or
// writes it.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/document_diff.h"
#include "client/core/storage/document_row_writer.h"
#include "client/core/storage/storage_connection.h"
#include "client/core/storage/stored_layout.h"
#include "client/core/storage/touched_records.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace quorrel::storage {

// The document is stored member by member and record by record, so a write stores only what
// differs. The store keeps the last document it read or wrote in memory and reads the rows again
// only when another connection (the command line on the same data directory) has changed them.
//
// Writes (saveDB, mutateDB) take turns in one first-in-first-out queue and each is one SQLite
// transaction: it returns only once committed, and a failed write stores nothing and does not
// hold up the writes behind it. A database kept locked by another program fails with
// StorageError after the busy timeout, and each request is tried once more before that error
// reaches the caller.
class DocumentStore {
public:
  // One document store per connection: it listens to the connection's transactions.
  explicit DocumentStore(StorageConnection& connection);
  DocumentStore(const DocumentStore&) = delete;
  DocumentStore& operator=(const DocumentStore&) = delete;

  // The working document passed through migrate. When none is stored, the empty document is
  // stored first. The migrated form is not written back. Does not queue behind waiting writes
  // (only a write already running on another thread finishes first).
  json::Document loadDB();
  // The same, shared and read-only: no copy is made. It stays valid and unchanged while held
  // (a change made while it is held works on a copy).
  std::shared_ptr<const json::Document> loadShared();
  // The same for a holder on the client's thread that is filled again after every write (the
  // shared household and what reads from it): holding it does not keep the next change from
  // being made in place. It stays valid while held, but the next successful mutateDB may leave it
  // empty; the changed document is then another object, so comparing addresses with loadShared
  // tells whether to fill again.
  std::shared_ptr<const json::Document> loadLive();
  // Counts the changes of the document in memory: it grows whenever loadShared would give a
  // different document. Inside a change, the revision of the document the change received.
  std::uint64_t revision() const { return revision_.load(); }

  // Replaces the working document with `document` (a JSON object), writing only the rows that
  // differ from what is stored.
  void saveDB(const json::Value& document);

  // Loads the document, lets `change(document, touched)` edit it in place, stores it and returns
  // what `change` returned. `change` marks in `touched` what it may have altered; only that is
  // compared and written (see TouchedRecords). If `change` throws, nothing is stored, the
  // exception reaches the caller, and what `change` marked is put back as stored, so the
  // document in memory is as it was (this is why a change marks what it alters before it may
  // fail, as every change must mark it anyway). The document `change` gets is the store's own
  // when no loadShared result is held, else a copy: a change costs what it touches, not the
  // household. The result must not refer into the document. Calling saveDB or mutateDB from
  // inside `change` is a programming error (std::logic_error): it would wait for its own turn.
  template <typename Change> auto mutateDB(Change&& change) {
    using Result = std::invoke_result_t<Change&, json::Document&, TouchedRecords&>;
    if constexpr (std::is_void_v<Result>) {
      mutate([&](json::Document& document, TouchedRecords& touched) { change(document, touched); });
    } else {
      std::optional<Result> result;
      mutate([&](json::Document& document, TouchedRecords& touched) {
        result.emplace(change(document, touched));
      });
      return std::move(*result);
    }
  }

  // The rows the last successful write changed.
  WriteSummary lastWrite() const;

  // Reads the stored document into memory as the household is opened, before anything may
  // write: a row that does not read back fails here (StorageError, isDamaged()).
  void readAtOpen();

  // The stored rows behind the document a running change received, for what must know how a
  // record was before the change (the change wrapper's stamps). Only the change's own thread
  // may call these while it runs. A record with an identity is found by it; the index is its
  // place in the list as stored.
  struct StoredRecordText {
    std::size_t index = 0;
    std::string text;
  };
  using StoredRecordTexts = TextMap<std::vector<StoredRecordText>>;
  StoredRecordTexts storedRecords(std::string_view list, const TextSet& identities);
  // The length of the list as stored; 0 when there is none.
  std::size_t storedListSize(std::string_view list);
  // The texts of every stored record of the list, in order.
  std::vector<std::string> storedListTexts(std::string_view list);
  // The text of a top-level member kept in one row; nothing for a missing member or a list.
  std::optional<std::string> storedMemberText(std::string_view name);

private:
  using Change = std::function<void(json::Document&, TouchedRecords&)>;

  struct Cache {
    bool valid = false;
    std::int64_t dataVersion = 0;
    StoredLayout layout;
    // Null while no document is stored. Its record objects are the ones the layout points at.
    std::shared_ptr<json::Document> migrated;
    // The migrated form differs from the stored one, so the next write compares everything.
    bool migrationPending = false;
    // Written inside a transaction that is still open; forgotten if that transaction rolls back.
    bool provisional = false;
  };

  // What a write stores, and the migrated form the store keeps of it afterwards.
  struct PreparedWrite {
    const json::Value* document = nullptr; // nothing to write when null
    std::shared_ptr<json::Document> migrated;
    bool migrationPending = false;
  };
  // Keeps a document alive for the holders of loadLive without counting as a holder of it.
  struct LiveAnchor {
    std::shared_ptr<const json::Document> document;
  };
  using Prepare = std::function<PreparedWrite(TouchedRecords&)>;

  // Takes a turn in the queue, opens the transaction, lets `prepare` produce the document inside
  // it and stores the rows that differ.
  void write(const Prepare& prepare);
  void mutate(const Change& change);
  void writeDefaultIfAbsent();
  void refuseWriteFromChange() const;
  void refreshIfStale();
  void readStored();
  bool changeableInPlace() const;
  void storeChanged(std::shared_ptr<json::Document> document, LayoutUpdate update,
                    const WriteSummary& summary, bool nested, bool inPlace);
  void restoreTouched(const std::shared_ptr<json::Document>& document,
                      const TouchedRecords& touched);
  json::Value readListRows(std::string_view list, json::Allocator& allocator);
  std::shared_ptr<json::Document> migratedCopy(const json::Value& stored,
                                               bool& migrationChanges) const;

  StorageConnection& connection_;
  Cache cache_;
  std::shared_ptr<LiveAnchor> live_;
  std::atomic<std::uint64_t> revision_{0};
  WriteSummary lastWrite_;
  std::atomic<std::thread::id> changeThread_{};
};

} // namespace quorrel::storage
