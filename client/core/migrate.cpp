// Schema migration.
#include "client/core/migrate.h"

namespace quorrel {

void migrate(json::Value&, json::Allocator&) {}

} // namespace quorrel
