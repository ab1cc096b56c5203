// Posting a mutation and everything that follows a successful one.
#include "client/core/operations/mutations.h"

#include "client/core/operations/person_settings.h"
#include "client/core/storage/storage_error.h"
#include "client/core/validation_error.h"

namespace quorrel::operations {

MutationOutcome Mutations::postMutation(std::string_view path, const json::Value& payload) {
  constexpr std::string_view kPrefix = "/api/";
  const std::string_view resource = path.starts_with(kPrefix) ? path.substr(kPrefix.size()) : path;
  MutationOutcome outcome;
  try {
    outcome.result = dispatcher_.dispatch(resource, payload);
  } catch (const ValidationError& error) {
    outcome.error = {error.what(), error.field()};
    return outcome;
  } catch (const storage::StorageError& error) {
    // A household that is read-only here, or damaged, is something the person can act on.
    const bool explained = error.isReadOnly() || error.isDamaged();
    outcome.error = {explained ? error.what() : "Something went wrong.", {}};
    return outcome;
  } catch (...) {
    outcome.error = {"Something went wrong.", {}};
    return outcome;
  }
  outcome.ok = true;
  // The operation is stored; what follows must not turn it into a failure.
  try {
    // A live hold: the household does not keep the next change from being made in place.
    household_.fill(toFinanceData(store_.loadLive(), currentUserKey()));
  } catch (...) {
    // The next successful operation or load refills the household.
  }
  try {
    sync_.notifyMutation();
    activity_.recordMutation(activityCode(resource, payload));
  } catch (...) {
  }
  return outcome;
}

} // namespace quorrel::operations
