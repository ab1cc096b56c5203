// The cleaning of a settings patch: each known key cleaned to its stored shape, unknown keys left
// out, and the currency rules checked.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::operations {

// The clean patch, in the patch's member order. A `nickname` that is blank comes out as null,
// which removes it. Throws ValidationError for an unknown or refused currency.
json::Value cleanSettingsPatch(const json::Value& patch, const json::Value& document,
                               std::string_view userKey, json::Allocator& allocator);

// A syntactically valid BCP 47 language tag ("en-US", "de", "zh-Hant-TW").
bool isValidLocaleTag(std::string_view tag);

} // namespace quorrel::operations
