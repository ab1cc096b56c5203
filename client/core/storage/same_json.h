// Ordered equality of JSON values: true when both would be written as the same text.
#pragma once

#include "client/core/json.h"

namespace quorrel::storage {

// Member order counts, as it does in the written text. Numbers compare by value (0 and -0 are
// both written "0"). Values whose text would only coincide through JSON.stringify's rewriting
// (NaN written as null) count as different, which errs on the side of writing.
bool sameJson(const json::Value& left, const json::Value& right);

} // namespace quorrel::storage
