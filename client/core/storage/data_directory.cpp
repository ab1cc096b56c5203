// The default data directory and its creation.
#include "client/core/storage/data_directory.h"

#include "client/core/storage/storage_error.h"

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

// An existing directory: the household's files are only for its owner, so a directory of the
// user's that others may enter is closed to them, and one of someone else's is not used.
void makePrivate(const std::filesystem::path& directory) {
  struct stat status {};
  if (stat(directory.c_str(), &status) != 0)
    throw std::filesystem::filesystem_error("Cannot look at the data directory", directory,
                                            std::error_code(errno, std::generic_category()));
  if (status.st_uid != geteuid())
    throw StorageError("The data directory " + directory.string() +
                           " belongs to another user, so what Quorrel keeps there would not be "
                           "private; choose a directory of your own with --data-dir.",
                       0);
  if ((status.st_mode & 077) == 0) return;
  if (status.st_mode & S_ISVTX)
    throw StorageError("The data directory " + directory.string() +
                           " is shared with other users, so what Quorrel keeps there would not be "
                           "private; choose a directory of your own with --data-dir.",
                       0);
  // A directory that cannot be written here is opened read-only and changed in no way.
  if (chmod(directory.c_str(), status.st_mode & 07700) != 0 && errno != EROFS && errno != EPERM)
    throw std::filesystem::filesystem_error("Cannot make the data directory private", directory,
                                            std::error_code(errno, std::generic_category()));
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
  if (std::filesystem::is_directory(directory)) {
    makePrivate(directory);
    return;
  }
  if (directory.has_parent_path()) std::filesystem::create_directories(directory.parent_path());
  if (mkdir(directory.c_str(), 0700) == 0) {
    // The umask may have taken bits off; the owner needs exactly these.
    if (chmod(directory.c_str(), 0700) != 0)
      throw std::filesystem::filesystem_error("Cannot make the data directory private", directory,
                                              std::error_code(errno, std::generic_category()));
    return;
  }
  if (errno != EEXIST)
    throw std::filesystem::filesystem_error("Cannot create the data directory", directory,
                                            std::error_code(errno, std::generic_category()));
  if (!std::filesystem::is_directory(directory))
    throw std::filesystem::filesystem_error("The data directory is not a directory", directory,
                                            std::make_error_code(std::errc::not_a_directory));
  makePrivate(directory); // made by another program at the same moment
}

} // namespace quorrel::storage
