// Where the wizard goes after a step, or the message that keeps it on the step.
#pragma once

#include <optional>
#include <string>

namespace quorrel::setup {

struct StepOutcome {
  std::optional<std::string> error; // shown as it stands; nothing on success
  std::string next;                 // the address to go to on success

  bool ok() const { return !error; }
};

} // namespace quorrel::setup
