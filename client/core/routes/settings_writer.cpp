// Settings writes through the mutation entry point.
#include "client/core/routes/settings_writer.h"

#include "client/core/operations/mutations.h"

namespace quorrel::routes {

bool MutationSettingsWriter::writeSettings(const json::Value& patch) {
  return mutations_.postMutation("/api/settings", patch).ok;
}

} // namespace quorrel::routes
