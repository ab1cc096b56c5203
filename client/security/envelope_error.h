// The failure of an envelope operation, with the message shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace quorrel::security {

class EnvelopeError : public std::runtime_error {
public:
  explicit EnvelopeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorrel::security
