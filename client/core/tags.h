// The tag rules of every record: trimmed, lower-cased, cut to 40 characters, unique, at most 20.
#pragma once

#include "client/core/json.h"

#include <span>
#include <string>
#include <vector>

namespace quorrel {

// The raw tag texts of a list (strings and numbers), or of one comma-separated text.
std::vector<std::string> tagTexts(const json::Value& value);
// Each text trimmed, lower-cased, cut to 40 UTF-16 units and trimmed again; empty ones and repeats
// dropped; the first 20 kept.
std::vector<std::string> normalizedTags(std::span<const std::string> texts);

} // namespace quorrel
