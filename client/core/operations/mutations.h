// The one entry point through which the views change data: the dispatcher, then the shared
// household refilled, the sync scheduler told and the activity recorded.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/mutation_hooks.h"
#include "client/core/operations/shared_household.h"
#include "client/core/storage/document_store.h"

#include <string>
#include <string_view>

namespace quorrel::operations {

// A failure of a mutation as the page shows it.
struct MutationError {
  // The ValidationError's own; for a household that is read-only here or damaged, the line that
  // says so; else "Something went wrong."
  std::string message;
  std::string field; // the draft field at fault, when the validator named one
};

struct MutationOutcome {
  bool ok = false;
  json::Document result{rapidjson::kObjectType}; // the operation's result when ok
  MutationError error;                           // when not ok
};

class Mutations {
public:
  Mutations(Dispatcher& dispatcher, storage::DocumentStore& store, SharedHousehold& household,
            ActivityLog& activity, SyncNotifier& sync)
      : dispatcher_(dispatcher), store_(store), household_(household), activity_(activity),
        sync_(sync) {}

  // `path` is `/api/` followed by the resource. On success the shared household is refilled from
  // the stored document (a live hold, so the next change need not copy the household), the sync
  // scheduler is notified and the activity recorded; on failure the household stays as it was.
  // The set-up guard of the pages is theirs, not this call's.
  MutationOutcome postMutation(std::string_view path, const json::Value& payload);

private:
  Dispatcher& dispatcher_;
  storage::DocumentStore& store_;
  SharedHousehold& household_;
  ActivityLog& activity_;
  SyncNotifier& sync_;
};

} // namespace quorrel::operations
