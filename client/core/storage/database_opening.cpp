// Opening the household file without writing to one that turns out to be damaged.
#include "client/core/storage/database_opening.h"

#include "client/core/storage/storage_error.h"
#include "client/core/storage/storage_refusals.h"
#include "client/core/storage/storage_schema.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel::storage {
namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
  return std::filesystem::path(file.string() + suffix);
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool isPresent(const std::filesystem::path& file) {
  struct stat status {};
  return lstat(file.c_str(), &status) == 0;
}

// A write-ahead log with frames in it: the household's latest changes may be there, not yet
// folded into the file.
bool holdsLog(const std::filesystem::path& file) {
  struct stat status {};
  return stat(withSuffix(file, "-wal").c_str(), &status) == 0 && status.st_size > 0;
}

class FileDescriptor {
public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return descriptor_; }

private:
  int descriptor_;
};

[[noreturn]] void failOn(const std::filesystem::path& file, const char* what) {
  throw StorageError("Device storage could not " + std::string(what) + " " + file.string() + ": " +
                         std::strerror(errno) + ".",
                     0);
}

// What the file's size and first page say, read with plain file calls so that SQLite has not yet
// touched it: an empty file, a file that is not SQLite's, or one shorter than its header says.
void checkFileHeader(const std::filesystem::path& file) {
  FileDescriptor descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (descriptor.get() < 0) failOn(file, "read");
  struct stat status {};
  if (fstat(descriptor.get(), &status) != 0) failOn(file, "read");
  if (!S_ISREG(status.st_mode)) throw damagedHousehold(file, "not a file");
  if (status.st_size == 0) throw damagedHousehold(file, "the file is empty");
  std::array<unsigned char, kHeaderSize> header{};
  const ssize_t read = pread(descriptor.get(), header.data(), header.size(), 0);
  if (read < 0) failOn(file, "read");
  if (static_cast<std::size_t>(read) < header.size() ||
      std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    throw damagedHousehold(file, "not a household database");
  const std::uint32_t storedPageSize = (std::uint32_t{header[16]} << 8) | header[17];
  const std::uint32_t pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
    throw damagedHousehold(file, "not a household database");
  // With frames in the log the file may be mid-way through taking them in; SQLite reads both.
  if (holdsLog(file)) return;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const std::uint32_t pageCount = bigEndian32(&header[28]);
  const bool countValid = bigEndian32(&header[92]) == bigEndian32(&header[24]) && pageCount > 0;
  if (size % pageSize != 0 || (countValid && size < std::uint64_t{pageCount} * pageSize))
    throw damagedHousehold(file, "the file is cut short");
}

void syncPath(const std::filesystem::path& path, int flags) {
  FileDescriptor descriptor(open(path.c_str(), flags | O_CLOEXEC));
  if (descriptor.get() < 0 || fsync(descriptor.get()) != 0) failOn(path, "store");
}

// A new household is made whole under a temporary name and then given its name in one step, so
// that no crash leaves an empty or half-made household file behind, and two programs starting
// at once end up with the same one.
void createHouseholdFile(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
  std::string name = ".";
  name += file.filename().string();
  name += ".new-XXXXXX";
  std::string pattern = (file.parent_path() / name).string();
  {
    FileDescriptor descriptor(mkstemp(pattern.data()));
    if (descriptor.get() < 0) failOn(file.parent_path(), "make a household file in");
    // Private to the user whatever the umask; SQLite gives its -wal and -shm the same mode.
    if (fchmod(descriptor.get(), 0600) != 0) failOn(pattern, "make private");
  }
  const std::filesystem::path temporary(pattern);
  try {
    {
      SqliteConnection connection(temporary, OpenMode::ReadWrite);
      prepareStorage(connection, busyTimeout);
    } // closing folds the log into the file and removes it
    syncPath(temporary, O_RDONLY);
    // link() never replaces a file another program made meanwhile.
    if (link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
      if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) failOn(file, "make");
      // Without hard links: a rename, after one more look that the name is still free.
      if (!isPresent(file) && rename(temporary.c_str(), file.c_str()) != 0) failOn(file, "make");
    }
    std::remove(temporary.c_str());
    syncPath(file.parent_path(), O_RDONLY | O_DIRECTORY);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
}

bool writableHere(const std::filesystem::path& file) {
  if (access(file.parent_path().c_str(), W_OK) != 0) return false;
  return !isPresent(file) || access(file.c_str(), W_OK) == 0;
}

// Files of the user's own that others could read are closed to them; a file of someone else's
// is left as it is (the directory, which is the user's, already keeps others out).
void makePrivate(const std::filesystem::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 077))
    chmod(file.c_str(), status.st_mode & 0700);
}

} // namespace

OpenedDatabase openHouseholdFile(const std::filesystem::path& file, StorageAccess access,
                                 std::chrono::milliseconds busyTimeout) {
  OpenedDatabase opened;
  opened.readOnly = access == StorageAccess::ReadOnly || !writableHere(file);
  const std::filesystem::path directory = file.parent_path();
  if (!isPresent(file)) {
    if (opened.readOnly) throw noHouseholdInReadOnlyDirectory(directory);
    createHouseholdFile(file, busyTimeout);
  } else {
    opened.existing = true;
    checkFileHeader(file);
  }

  const bool log = holdsLog(file);
  OpenMode mode = OpenMode::ReadWrite;
  if (opened.readOnly)
    // Without a log nothing is pending, and nothing need be made beside the file to read it.
    mode = log || isPresent(withSuffix(file, "-shm")) ? OpenMode::ReadOnly
                                                      : OpenMode::ReadOnlyImmutable;
  opened.connection = std::make_unique<SqliteConnection>(file, mode);
  SqliteConnection& connection = *opened.connection;
  // A log left by a crash stays as it is until the household has proved whole.
  if (!opened.readOnly && log) connection.setCheckpointOnClose(false);
  connection.setBusyTimeout(static_cast<int>(busyTimeout.count()));

  switch (inspectSchema(connection)) {
  case SchemaState::Ours:
    break;
  case SchemaState::Newer:
    refuseNewerSchema(connection.queryInteger("PRAGMA user_version"));
  case SchemaState::Empty:
    // A database with nothing in it, such as one whose making was cut short: a new household.
    if (opened.readOnly) throw noHouseholdInReadOnlyDirectory(directory);
    prepareStorage(connection, busyTimeout);
    opened.existing = false;
    break;
  case SchemaState::Foreign:
    throw damagedHousehold(file, "not a household database");
  }
  return opened;
}

void finishOpening(OpenedDatabase& opened, std::chrono::milliseconds busyTimeout) {
  if (opened.readOnly) return;
  opened.connection->setCheckpointOnClose(true);
  prepareStorage(*opened.connection, busyTimeout);
  if (!opened.existing) return;
  const std::filesystem::path& file = opened.connection->file();
  for (const char* suffix : {"", "-wal", "-shm"})
    makePrivate(withSuffix(file, suffix));
}

} // namespace quorrel::storage
