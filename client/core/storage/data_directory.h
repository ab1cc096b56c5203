// Where device storage lives on this computer.
#pragma once

#include <filesystem>

namespace quorrel::storage {

// `$XDG_DATA_HOME/quorrel`, or `~/.local/share/quorrel` when XDG_DATA_HOME is unset, empty or
// not an absolute path (as the base-directory convention asks). Throws std::runtime_error when
// no home directory can be found either.
std::filesystem::path defaultDataDirectory();

// Creates the directory and any missing parents. A directory this call creates is private to the
// user (mode 0700); one that already exists is left as it is. Throws std::filesystem_error.
void prepareDataDirectory(const std::filesystem::path& directory);

} // namespace quorrel::storage
