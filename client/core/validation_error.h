// The one error whose message the views show as it stands, with the draft field at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace quorrel {

class ValidationError : public std::runtime_error {
public:
  explicit ValidationError(const std::string& message, std::string field = {})
      : std::runtime_error(message), field_(std::move(field)) {}
  // The draft field at fault; empty for the few messages that name none.
  const std::string& field() const { return field_; }

private:
  std::string field_;
};

} // namespace quorrel
