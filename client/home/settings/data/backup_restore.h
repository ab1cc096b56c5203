// "Restore from backup": a chosen file checked (size, then JSON) before the person confirms, and
// the restore operation run on it, with the messages the settings page and `quorrel restore`
// both show.
#pragma once

#include "client/core/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::household_data {

inline constexpr std::string_view kNotJsonMessage = "That file is not valid JSON.";
inline constexpr std::string_view kRestoreFailedMessage = "Could not restore the backup.";

// The refusal of a backup file of that many bytes, known before it is read: "That backup is
// 21.0 MB, over the 20 MB limit. Remove some data and export again."; nothing within the limit
// (exactly 20,971,520 bytes passes).
std::optional<std::string> backupSizeRefusal(std::size_t bytes);

// The checks before the confirmation: the text's size, then whether it is JSON. The refusal's
// message, or nothing when the restore may be offered. The backup's shape is the operation's to
// judge.
std::optional<std::string> backupFileRefusal(std::string_view text);

struct RestoreOutcome {
  bool restored = false;
  // "Restored 3 accounts and 1 transaction.", or why nothing changed.
  std::string message;
};

// Checks the text as backupFileRefusal does and runs the restore operation on it. On refusal
// the household is left exactly as it was. A leading UTF-8 byte-order mark is not part of the
// JSON (a browser reading the file drops it too).
RestoreOutcome restoreBackupText(operations::Mutations& mutations, std::string_view text);

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

} // namespace quorrel::household_data
