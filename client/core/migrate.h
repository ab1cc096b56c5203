// Schema migration: every document read from storage, decrypted or pulled passes through it.
#pragma once

#include "client/core/json.h"

namespace quorrel {

// Repairs and upgrades a document in place: missing lists and settings come back, old schema
// versions are stepped up to the current one, and cash accounts are put right. A document of a
// newer schema keeps its version and gets only the repairs. Anything that is not an object (no
// document) becomes a copy of the empty document. Never fails; unknown members survive.
void migrate(json::Value& document, json::Allocator& allocator);

} // namespace quorrel
