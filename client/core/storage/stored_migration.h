// Migrating the document read from storage in place, and telling whether its migrated form
// differs from what is stored, without copying or comparing the whole household.
#pragma once

#include "client/core/json.h"

namespace quorrel::storage {

// Runs migrate on `document` and returns true when the result differs from the document as it
// was. Migration changes the records of the long lists (every record list but `accounts`) only
// together with `version` or `accounts`, so those lists are compared by their length alone and
// every other member in full.
bool migrateStoredDocument(json::Document& document);

} // namespace quorrel::storage
