// The two editions a household lives in: only on this device (`local`) or in a cloud account
// (`cloud`).
#pragma once

#include <string_view>

namespace quorrel::routes {

enum class Edition { Local, Cloud };

constexpr std::string_view editionName(Edition edition) {
  return edition == Edition::Cloud ? "cloud" : "local";
}

} // namespace quorrel::routes
