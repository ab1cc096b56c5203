// Stamping `updatedAt` and recording removed bank imports around each stored change.
#include "client/core/operations/change_wrapper.h"

#include "client/core/operations/removed_imports.h"

namespace quorrel::operations {
namespace {

// The rows the store holds, which inside a change are the document as the change received it.
class StoredPriorRecords final : public PriorRecords {
public:
  explicit StoredPriorRecords(storage::DocumentStore& store) : store_(store) {}

  storage::TextMap<std::vector<std::pair<std::size_t, std::string>>>
  records(std::string_view list, const storage::TextSet& identities) override {
    storage::TextMap<std::vector<std::pair<std::size_t, std::string>>> records;
    for (auto& [identity, texts] : store_.storedRecords(list, identities)) {
      auto& entries = records[identity];
      for (auto& text : texts)
        entries.emplace_back(text.index, std::move(text.text));
    }
    return records;
  }
  std::vector<std::string> allRecords(std::string_view list) override {
    return store_.storedListTexts(list);
  }
  std::size_t listSize(std::string_view list) override { return store_.storedListSize(list); }
  std::optional<std::string> settings() override { return store_.storedMemberText("settings"); }

private:
  storage::DocumentStore& store_;
};

} // namespace

void ChangeWrapper::forget() {
  fingerprints_.clear();
  described_.reset();
}

void ChangeWrapper::describe(const json::Document& document,
                             const storage::TouchedRecords& touched) {
  // Inside the change the store holds the write lock, so its revision is that of the document
  // this change received.
  const std::uint64_t revision = store_.revision();
  if (described_ != revision) {
    fingerprints_.clear();
    described_ = revision;
  }
  // The whole document is compared when its stored rows are not what the change received (a
  // migration not yet written, or nothing stored yet): the fingerprints must then come from the
  // document itself.
  if (touched.isEverything()) fingerprints_.rebuild(document);
}

void ChangeWrapper::run(std::string_view now, const Change& change) {
  std::lock_guard lock(mutex_);
  // A load before the queue stores the empty document when none exists yet, so the load inside
  // the change below never has to write.
  store_.loadShared();
  bool updating = false;
  std::uint64_t received = 0;
  try {
    store_.mutateDB([&](json::Document& document, storage::TouchedRecords& touched) {
      describe(document, touched);
      received = store_.revision();
      const ChangeKind kind = change(document, touched);
      updating = true;
      StoredPriorRecords prior(store_);
      const std::vector<std::string> gone =
          fingerprints_.update(document, touched, now, document.GetAllocator(), &prior);
      if (kind == ChangeKind::Edit)
        recordRemovedImports(document, touched, gone, now, document.GetAllocator());
    });
  } catch (...) {
    // The fingerprints may already describe a document that was never stored.
    if (updating) forget();
    throw;
  }
  // The store's write moves its revision on by one; any other change in between shows as more.
  described_ = received + 1;
}

} // namespace quorrel::operations
