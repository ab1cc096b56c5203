// Saving export files: a text file in the download folder under a safe name that never replaces
// another file, behind the owner check when the session has ended.
#pragma once

#include "client/platform/device_authentication.h"
#include "client/platform/native_shell.h"

#include <asio/awaitable.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::platform {

enum class ExportOutcome { Saved, Dismissed, Failed, Refused };

enum class ToastKind { Information, Error };

struct Toast {
  ToastKind kind;
  std::string text;
  bool operator==(const Toast&) const = default;
};

struct ExportResult {
  ExportOutcome outcome;
  // What the views show; nothing when the caller is to show nothing.
  std::optional<Toast> toast;
  // The file written, when one was.
  std::filesystem::path file;
};

// The download folder: the shell's, or ~/Downloads without a shell. Throws std::runtime_error
// when no home folder is known.
std::filesystem::path downloadFolder(const NativeShell* shell);

// A file name that is safe in any folder: no folder separators, control characters or
// characters other systems refuse, no leading dots or spaces, at most 255 bytes with the
// extension kept; "export" when nothing is left.
std::string safeFileName(std::string_view fileName);

// Writes `text` into `folder` (made when missing) under the safe form of `fileName`, or under
// "name (1).ext", "name (2).ext"... when that is taken: an existing file is never replaced. The
// information toast names the file saved; a failure leaves no partial file and gives the error
// toast "Could not save {file name}. Try again.".
ExportResult saveTextFile(const std::filesystem::path& folder, std::string_view text,
                          std::string_view fileName);

enum class Quiet { No, Yes };

inline constexpr std::string_view exportReason = "export your data";
inline constexpr std::string_view keepOnDeviceReason = "keep your data on this device";

// saveTextFile behind the gated owner check with the reason "export your data". Refused when the
// check does not pass, with the error toast "The check did not pass, so nothing was exported."
// unless the caller asked for quiet or joined another caller's check.
asio::awaitable<ExportResult> saveExport(OwnerGate& gate, std::filesystem::path folder,
                                         std::string text, std::string fileName, Quiet quiet);

// The gated owner check before a household's data is kept as an offline household on this
// device; false when refused.
asio::awaitable<bool> mayKeepDataOnDevice(OwnerGate& gate);

} // namespace quorrel::platform
