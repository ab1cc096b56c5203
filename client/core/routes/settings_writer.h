// Where the set-up state and the open-time effects write the person's settings: the `settings`
// operation, posted like any other mutation.
#pragma once

#include "client/core/json.h"

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::routes {

class SettingsWriter {
public:
  virtual ~SettingsWriter() = default;
  // Writes the settings patch; false when the operation failed (nothing was stored).
  virtual bool writeSettings(const json::Value& patch) = 0;
};

// Posts the patch to `/api/settings`, so the shared household is refilled, sync hears of it and
// the activity is recorded, as for any change the views make.
class MutationSettingsWriter final : public SettingsWriter {
public:
  explicit MutationSettingsWriter(operations::Mutations& mutations) : mutations_(mutations) {}
  bool writeSettings(const json::Value& patch) override;

private:
  operations::Mutations& mutations_;
};

} // namespace quorrel::routes
