// The failure of a key derivation, key id or key wrap, with the message shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace quorrel::security {

class KeyingError : public std::runtime_error {
public:
  explicit KeyingError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorrel::security
