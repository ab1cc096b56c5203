// The default data directory and its creation.
#include "client/core/storage/data_directory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorrel::storage {
namespace {

std::filesystem::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  throw std::runtime_error("No home directory is known for this user, so device storage has no "
                           "place; give one with --data-dir.");
}

} // namespace

std::filesystem::path defaultDataDirectory() {
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
    const std::filesystem::path base(dataHome);
    if (base.is_absolute()) return base / "quorrel";
  }
  return homeDirectory() / ".local" / "share" / "quorrel";
}

void prepareDataDirectory(const std::filesystem::path& given) {
  // "dir/" names the same directory as "dir"; its parent is what must exist first.
  const std::filesystem::path directory = given.has_filename() ? given : given.parent_path();
  if (std::filesystem::is_directory(directory)) return;
  if (directory.has_parent_path()) std::filesystem::create_directories(directory.parent_path());
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::filesystem::filesystem_error("Cannot create the data directory", directory,
                                            std::error_code(errno, std::generic_category()));
  if (!std::filesystem::is_directory(directory))
    throw std::filesystem::filesystem_error("The data directory is not a directory", directory,
                                            std::make_error_code(std::errc::not_a_directory));
}

} // namespace quorrel::storage
