// The client's way into the desktop shell: native commands run on the main thread, and their
// answers resume the client's task on its own executor.
#pragma once

#include "client/platform/native_shell.h"
#include "shell/native_commands.h"

#include <filesystem>

namespace quorrel::shell {

class DesktopShellConnection final : public platform::NativeShell {
public:
  // Call on the main thread; `services` must outlive the connection and every command it runs.
  explicit DesktopShellConnection(NativeServices& services);

  asio::awaitable<std::string> invoke(std::string command, std::string argumentsJson) override;
  // The user's download folder (XDG_DOWNLOAD_DIR), or ~/Downloads when none is set.
  std::filesystem::path downloadFolder() const override { return downloadFolder_; }

private:
  NativeServices& services_;
  std::filesystem::path downloadFolder_;
};

} // namespace quorrel::shell
