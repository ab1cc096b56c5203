// Where device storage lives on this computer.
#pragma once

#include <filesystem>

namespace quorrel::storage {

// `$XDG_DATA_HOME/quorrel`, or `~/.local/share/quorrel` when XDG_DATA_HOME is unset, empty or
// not an absolute path (as the base-directory convention asks). Throws std::runtime_error when
// no home directory can be found either.
std::filesystem::path defaultDataDirectory();

// Creates the directory and any missing parents, private to the user (mode 0700). A directory
// that already exists and belongs to the user is made private too (unless it cannot be written
// here, when it is left as it is); one that belongs to someone else, or is shared with the sticky
// bit as /tmp is, is refused with StorageError, since what is kept in it would not be private.
// Throws std::filesystem_error when the directory cannot be made.
void prepareDataDirectory(const std::filesystem::path& directory);

} // namespace quorrel::storage
