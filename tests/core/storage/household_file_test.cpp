// The household file itself: damage is refused and left as it was, files are private to the
// user, and a household that cannot be written here opens read-only.
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"
#include "storage_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorrel::storage {
namespace {

// Builds household directories on disk, opens them through DeviceStorage, and compares raw bytes,
// permission bits and side files with what is expected. Several tests begin with
// storedHousehold(), alter the file or its directory from outside, then open it again. Refusals
// arrive as StorageError, from the constructor or from a write, and are told apart by isDamaged(),
// isReadOnly() and the message text. When a DeviceStorage closes matters throughout: while one is
// open, recent changes may sit in the "-wal" file rather than in the household file.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and a
// DeviceStorage opened next reads the complete bytes.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The 0777 mask drops the file type and the sticky bit. If stat fails, the zeroed struct makes the
// result 0 after the failure is recorded.
unsigned modeOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

// Appends to the full file name instead of replacing its extension. An empty suffix gives the file
// itself.
std::filesystem::path besideFile(const std::filesystem::path& file, const char* suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// A household with a few entries, one of them with a note no other row has.
json::Document household() {
  json::Document document = DEFAULT_DB();
  migrate(document, document.GetAllocator());
  auto& allocator = document.GetAllocator();
  for (int number = 0; number < 40; ++number) {
    json::Value record(rapidjson::kObjectType);
    json::setMember(record, "id", "t" + std::to_string(number), allocator);
    // A quarter is exact in binary, so amounts such as 17.25 come through as the same number when
    // written as text and read back.
    json::setMember(record, "amount", number + 0.25, allocator);
    json::setMember(record, "note", number == 17 ? "unmistakable" : "weekly shop", allocator);
    // PushBack moves the record into the array and leaves the local value null, so it must come
    // last in the loop.
    document["transactions"].PushBack(record, allocator);
  }
  return document;
}

class HouseholdFileTest : public testing::StorageTest {
protected:
  // A household stored and closed, as the program leaves it: the file alone holds it.
  std::string storedHousehold() {
    {
      // The inner block closes the storage before the bytes are read; read earlier, the file could
      // lack changes still held in the log.
      DeviceStorage storage(dataDirectory());
      storage.documents().saveDB(household());
    }
    return bytesOf(databaseFile());
  }

  // Overwrites the household file with the given bytes and requires the constructor to throw. The
  // checks after the catch run whether or not it threw, so a wrongly accepted file is also
  // compared.
  void expectDamagedAndUntouched(const std::string& bytes) {
    writeBytes(databaseFile(), bytes);
    try {
      DeviceStorage storage(dataDirectory());
      ADD_FAILURE() << "a damaged household file was opened";
    } catch (const StorageError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(error.isDamaged()) << message;
      EXPECT_NE(message.find(databaseFile().string() + " is damaged"), std::string::npos)
          << message;
      EXPECT_NE(message.find("was left untouched"), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_EQ(bytesOf(databaseFile()), bytes);
    EXPECT_FALSE(std::filesystem::exists(besideFile(databaseFile(), "-wal")));
    EXPECT_FALSE(std::filesystem::exists(besideFile(databaseFile(), "-shm")));
  }
};

TEST_F(HouseholdFileTest, ADamagedFileIsRefusedAndLeftByteForByteAsItWas) {
  const std::string whole = storedHousehold();
  // More than 12288 bytes means the cuts below leave clearly different lengths: one page, a little
  // over half, and all but the last page.
  ASSERT_GT(whole.size(), 4096u * 3);
  const std::size_t note = whole.find("unmistakable");
  ASSERT_NE(note, std::string::npos);
  // The flips below are placed relative to this match, so a second copy elsewhere in the file
  // would make the offset ambiguous.
  ASSERT_EQ(whole.find("unmistakable", note + 1), std::string::npos);

  std::string headerZeroed = whole;
  std::fill_n(headerZeroed.begin(), 100, '\0');
  // The quote that opens the note's text, and a letter inside it, each turned into another byte.
  std::string quoteFlipped = whole;
  // XOR with 0xFF inverts all eight bits, so the byte is sure to change: a quote, 0x22, becomes
  // 0xDD. The file keeps its length and header, so neither gives the damage away.
  quoteFlipped[note - 1] = static_cast<char>(quoteFlipped[note - 1] ^ 0xFF);
  std::string braceFlipped = whole;
  // Searches backwards from the note, so it finds the nearest opening brace before it.
  const std::size_t brace = whole.rfind('{', note);
  braceFlipped[brace] = static_cast<char>(braceFlipped[brace] ^ 0xFF);

  // The mid-page cut adds 123 to half the size: 16384 bytes would be cut at 8315, which is not a
  // multiple of 4096. The 8192 bytes of 'x' do fill two such pages, so their length alone does not
  // show that they are no database.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", whole.substr(0, 1)},
      {"header only", whole.substr(0, 100)},
      {"first page only", whole.substr(0, 4096)},
      {"cut mid-page", whole.substr(0, whole.size() / 2 + 123)},
      {"last page missing", whole.substr(0, whole.size() - 4096)},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"header zeroed", headerZeroed},
      {"not a database", std::string(8192, 'x')},
      {"quote in a record flipped", quoteFlipped},
      {"brace of a record flipped", braceFlipped},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    expectDamagedAndUntouched(test.bytes);
  }
  // The whole file still opens, with everything in it.
  writeBytes(databaseFile(), whole);
  // Opening the same path after the refusals shows that they came from the bytes and left nothing
  // behind that blocks a good file.
  DeviceStorage storage(dataDirectory());
  EXPECT_EQ(storage.documents().loadShared()->operator[]("transactions").Size(), 40u);
}

TEST_F(HouseholdFileTest, ALogLeftByACrashIsNotFoldedIntoADamagedFile) {
  const std::string whole = storedHousehold();
  std::string damaged = whole.substr(0, whole.size() - 4096);
  writeBytes(databaseFile(), damaged);
  // Plain text is enough here, since the test only asks that these bytes are still there after the
  // refusal.
  const std::string log = "a write-ahead log left behind";
  writeBytes(besideFile(databaseFile(), "-wal"), log);
  EXPECT_THROW(DeviceStorage storage(dataDirectory()), StorageError);
  EXPECT_EQ(bytesOf(databaseFile()), damaged);
  EXPECT_EQ(bytesOf(besideFile(databaseFile(), "-wal")), log);
}

// A crash leaves the latest changes in the write-ahead log: the household opens with them.
TEST_F(HouseholdFileTest, ChangesLeftInTheLogByACrashAreKept) {
  storedHousehold();
  std::string file, log;
  {
    DeviceStorage storage(dataDirectory());
    // The callback edits the document in place and names the changed record through touched.
    storage.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
      json::Value& record = document["transactions"][3];
      json::setMember(record, "note", "kept through the crash", document.GetAllocator());
      touched.record("transactions", record);
    });
    // The files as a crash would leave them, taken while the household is still open.
    file = bytesOf(databaseFile());
    // Both copies must be taken before this block ends, because closing the storage moves the
    // log's changes into the household file.
    log = bytesOf(besideFile(databaseFile(), "-wal"));
  }
  // Guards the setup: if the file already held the new note, the test would pass without the log
  // being read.
  ASSERT_EQ(file.find("kept through the crash"), std::string::npos) << "only the log holds it";
  // Clears any shared-memory file so that the reopened storage starts from the copied pair alone.
  // A missing file is not an error for remove.
  std::filesystem::remove(besideFile(databaseFile(), "-shm"));
  writeBytes(databaseFile(), file);
  writeBytes(besideFile(databaseFile(), "-wal"), log);
  DeviceStorage storage(dataDirectory());
  EXPECT_EQ(
      json::stringMember(storage.documents().loadShared()->operator[]("transactions")[3], "note"),
      "kept through the crash");
}

TEST_F(HouseholdFileTest, OnlyAMissingFileStartsANewHousehold) {
  {
    DeviceStorage storage(dataDirectory());
    EXPECT_EQ(storage.documents().loadShared()->operator[]("transactions").Size(), 0u);
  }
  // No temporary file is left beside it.
  std::size_t files = 0;
  // Name and count are both needed: the count alone would accept one wrong file, and the names
  // alone an empty directory.
  for (const auto& entry : std::filesystem::directory_iterator(dataDirectory())) {
    EXPECT_EQ(entry.path().filename(), DeviceStorage::kDatabaseFileName);
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

// Sets the umask for one scope. umask() returns the previous mask, which the destructor puts back;
// the mask belongs to the whole process, so a leaked one would affect later tests.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~ScopedUmask() { umask(old_); }

private:
  mode_t old_;
};

TEST_F(HouseholdFileTest, FilesArePrivateToTheUserWhateverTheUmask) {
  // With a mask of 0 nothing is stripped from the requested modes, so 0700 and 0600 have to come
  // from the storage itself. A usual mask of 022 would already turn 0666 into 0644.
  ScopedUmask open(0);
  DeviceStorage storage(dataDirectory());
  storage.documents().saveDB(household());
  EXPECT_EQ(modeOf(dataDirectory()), 0700u);
  // The modes are read while the storage is open and after a save, when the two side files exist.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(modeOf(besideFile(databaseFile(), suffix)), 0600u);
  }
}

TEST_F(HouseholdFileTest, AnOpenDirectoryOfTheUsersIsClosedToOthers) {
  ScopedUmask open(0);
  std::filesystem::create_directories(dataDirectory());
  ASSERT_EQ(chmod(dataDirectory().c_str(), 0755), 0);
  { DeviceStorage storage(dataDirectory()); }
  ASSERT_EQ(chmod(databaseFile().c_str(), 0644), 0);
  // The first open has already closed the directory to others, so it is loosened again to give the
  // second open both a loose directory and a loose file.
  ASSERT_EQ(chmod(dataDirectory().c_str(), 0755), 0);
  DeviceStorage storage(dataDirectory());
  EXPECT_EQ(modeOf(dataDirectory()), 0700u);
  EXPECT_EQ(modeOf(databaseFile()), 0600u);
}

TEST_F(HouseholdFileTest, ADirectoryOfAnotherUserIsRefused) {
  std::filesystem::create_directories(dataDirectory());
  const uid_t someoneElse = geteuid() + 1;
  // A group of -1 leaves the group unchanged. An ordinary user's chown fails and the test is
  // skipped; an administrator could still write to the directory afterwards, so the refusal has to
  // come from checking the owner.
  if (chown(dataDirectory().c_str(), someoneElse, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "only an administrator can give a directory away";
  try {
    DeviceStorage storage(dataDirectory());
    ADD_FAILURE() << "a directory of another user was used";
  } catch (const StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("belongs to another user"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(databaseFile()));
}

TEST_F(HouseholdFileTest, ADirectorySharedWithOthersIsRefusedAndLeftAsItIs) {
  std::filesystem::create_directories(dataDirectory());
  // Everyone may write here, with the sticky bit set. Unlike the 0755 directory above, which is
  // tightened, this one must be refused with its mode unchanged.
  ASSERT_EQ(chmod(dataDirectory().c_str(), 01777), 0);
  try {
    DeviceStorage storage(dataDirectory());
    ADD_FAILURE() << "a shared directory was used";
  } catch (const StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("is shared with other users"), std::string::npos)
        << error.what();
  }
  struct stat status {};
  ASSERT_EQ(stat(dataDirectory().c_str(), &status), 0);
  // Masks with 07777 because modeOf() would drop the sticky bit and report 0777.
  EXPECT_EQ(status.st_mode & 07777, 01777u);
  EXPECT_FALSE(std::filesystem::exists(databaseFile()));
}

// Every kind of write is refused with the one line, and nothing is written.
void expectWritesRefused(DeviceStorage& storage) {
  const json::Document value = json::parse(R"({"a":1})");
  // The empty mutation and the empty transaction must throw too, so refusal depends on the attempt
  // and not on whether anything would change.
  const std::function<void()> writes[] = {
      [&] { storage.documents().saveDB(household()); },
      [&] { storage.documents().mutateDB([](json::Document&, TouchedRecords&) {}); },
      [&] { storage.objects().put("kept:someone", value); },
      [&] { storage.objects().del("kept:someone"); },
      [&] { storage.localStorage().set("finance-display-currency", "EUR"); },
      [&] { storage.attachments().put("2026/receipt.pdf", {}, "application/pdf"); },
      [&] { storage.transaction([] {}); },
  };
  for (const auto& write : writes) {
    try {
      write();
      ADD_FAILURE() << "a write went through";
    } catch (const StorageError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(error.isReadOnly()) << message;
      EXPECT_NE(message.find("is read-only here, so nothing can be changed"), std::string::npos)
          << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST_F(HouseholdFileTest, AReadOnlyHouseholdShowsItsDocumentAndRefusesEveryWrite) {
  const std::string whole = storedHousehold();
  {
    // The directory itself is still writable, so the refusals come from the requested access and
    // not from permissions.
    DeviceStorage storage(dataDirectory(), {.access = StorageAccess::ReadOnly});
    EXPECT_TRUE(storage.readOnly());
    // Compares the full text with a newly built household, which works because household() gives
    // the same document on each call.
    EXPECT_EQ(json::stringify(*storage.documents().loadShared()), json::stringify(household()));
    EXPECT_FALSE(storage.localStorage().get("finance-display-currency").has_value());
    expectWritesRefused(storage);
  }
  // Checked after the storage has closed, so a write made during closing would show as well.
  EXPECT_EQ(bytesOf(databaseFile()), whole);
  EXPECT_FALSE(std::filesystem::exists(besideFile(databaseFile(), "-wal")));
  EXPECT_FALSE(std::filesystem::exists(besideFile(databaseFile(), "-shm")));
}

// A missing file normally starts a new household; with read-only access it cannot be created, so
// opening fails as read-only.
TEST_F(HouseholdFileTest, ADirectoryWithoutAHouseholdThatCannotBeWrittenIsRefused) {
  try {
    DeviceStorage storage(dataDirectory(), {.access = StorageAccess::ReadOnly});
    ADD_FAILURE() << "a household was started where nothing may be written";
  } catch (const StorageError& error) {
    EXPECT_TRUE(error.isReadOnly()) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(databaseFile()));
}

// Permissions are what make a directory read-only for a person; an administrator is not held by
// them, so the check runs as an ordinary user in a child process.
TEST_F(HouseholdFileTest, ADirectoryTheUserCannotWriteOpensReadOnly) {
  const std::string whole = storedHousehold();
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    // The child runs as kNobody and must own these paths, because a directory belonging to another
    // user is refused outright.
    for (const auto& path : {directory_.path(), dataDirectory(), databaseFile()})
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(directory_.path().c_str(), 0755), 0);
  }
  // The owner may list and enter the directory but not create files in it. This follows the chown,
  // so it binds the new owner.
  ASSERT_EQ(chmod(dataDirectory().c_str(), 0500), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to do
    // so. Test failures recorded in the child would not reach the parent, so each outcome has its
    // own exit code, and _exit skips the exit handlers inherited from the test program.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(10);
    try {
      DeviceStorage storage(dataDirectory());
      if (!storage.readOnly()) _exit(11);
      if (storage.documents().loadShared()->operator[]("transactions").Size() != 40) _exit(12);
      try {
        storage.localStorage().set("finance-display-currency", "EUR");
        _exit(13);
      } catch (const StorageError& error) {
        if (!error.isReadOnly()) _exit(14);
      }
    } catch (...) {
      // Catches a constructor that throws instead of opening read-only, as well as unexpected
      // errors from the reads or the write.
      _exit(15);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has meaning only after a normal exit; a child killed by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Gives the owner write access back, without which an ordinary user could not delete the
  // directory's contents.
  ASSERT_EQ(chmod(dataDirectory().c_str(), 0700), 0);
  EXPECT_EQ(bytesOf(databaseFile()), whole);
}

} // namespace
} // namespace quorrel::storage
