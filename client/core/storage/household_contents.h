// Whether a working document holds a household's data, or only what every new document has.
#pragma once

#include "client/core/json.h"

namespace quorrel::storage {

// True when the document has any account that is not a cash account, or any transaction, bill,
// goal or holding.
bool holdsHouseholdData(const json::Value& document);

} // namespace quorrel::storage
