// The change wrapper: runs an operation's change as one step of the document store's write queue
// and, on the way out, stamps `updatedAt` on what changed and marks bank-feed entries that went.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/household_fingerprints.h"
#include "client/core/storage/document_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorrel::operations {

enum class ChangeKind {
  Edit,    // removed bank-feed entries are marked in `plaidRemovedImports`
  Replace, // the whole document was replaced (restore): no removed-import markers
};

class ChangeWrapper {
public:
  using Change = std::function<ChangeKind(json::Document&, storage::TouchedRecords&)>;

  explicit ChangeWrapper(storage::DocumentStore& store) : store_(store) {}

  // Runs `change` inside DocumentStore::mutateDB. Every record (and the settings) whose content
  // differs afterwards gets `updatedAt` = `now`; only the records the change marked in `touched`
  // are looked at. A change that throws stores nothing, and the exception reaches the caller.
  // Safe to call from several threads: changes take turns.
  void run(std::string_view now, const Change& change);

private:
  // Makes the fingerprints describe `document`, the store's document the change starts from:
  // what they knew stays when nothing else changed it since, else they start afresh and learn
  // what each change marks from the stored rows.
  void describe(const json::Document& document, const storage::TouchedRecords& touched);
  void forget();

  storage::DocumentStore& store_;
  std::mutex mutex_;
  HouseholdFingerprints fingerprints_;
  // The store's revision of the document the fingerprints describe.
  std::optional<std::uint64_t> described_;
};

} // namespace quorrel::operations
