// Stamping `updatedAt` and recording removed bank imports around each stored change.
#include "client/core/operations/change_wrapper.h"

#include "client/core/operations/removed_imports.h"

namespace quorrel::operations {

void ChangeWrapper::forget() {
  fingerprints_.clear();
  described_.reset();
}

void ChangeWrapper::describe(const json::Document& document) {
  // Inside the change the store holds the write lock, so its current document is exactly the
  // one this change's working copy was made from.
  std::shared_ptr<const json::Document> current;
  try {
    current = store_.loadShared();
  } catch (...) {
    current.reset(); // cannot tell: describe the working copy afresh and trust it for this change
  }
  if (current && current == described_) return;
  fingerprints_.rebuild(document);
  described_ = std::move(current);
}

void ChangeWrapper::run(std::string_view now, const Change& change) {
  std::lock_guard lock(mutex_);
  // A load before the queue stores the empty document when none exists yet, so the load inside
  // the change below never has to write.
  store_.loadShared();
  const json::Document* written = nullptr;
  bool updating = false;
  try {
    store_.mutateDB([&](json::Document& document, storage::TouchedRecords& touched) {
      describe(document);
      const ChangeKind kind = change(document, touched);
      updating = true;
      const std::vector<std::string> gone =
          fingerprints_.update(document, touched, now, document.GetAllocator());
      if (kind == ChangeKind::Edit)
        recordRemovedImports(document, touched, gone, now, document.GetAllocator());
      written = &document;
    });
  } catch (...) {
    // The fingerprints may already describe a document that was never stored.
    if (updating) forget();
    throw;
  }
  std::shared_ptr<const json::Document> stored = store_.loadShared();
  if (stored.get() == written)
    described_ = std::move(stored);
  else
    forget(); // another writer came in between: describe the document afresh next time
}

} // namespace quorrel::operations
