// The executable runs headless without the window's libraries, and loads them only with the
// window module: it names no GTK, WebKit or PAM library, and a missing or broken module is one
// line and status 101.
#include "tests/shell/elf_needed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using quorrel::testing::neededLibraries;

// Checks the split between executable and window module in two ways. First it compares the library
// names each binary asks for: the executable must name none of the window's, the module must name
// them. Then it runs a copy of the executable from an empty folder, without a module and with a
// broken one, and reads the exit status and standard error of each run.
bool namesWindowLibrary(const std::string& library) {
  // Parts of names, so a library is caught whatever its version: "gtk" matches both
  // `libgtk-3.so.0` and `libwebkit2gtk-4.1.so.0`.
  for (const char* part : {"gtk", "gdk", "webkit", "javascriptcore", "soup", "libpam"})
    if (library.find(part) != std::string::npos) return true;
  return false;
}

TEST(WindowModule, OnlyTheModuleNamesTheWindowsLibraries) {
#ifdef QUORREL_WINDOW_LIBRARIES_AT_START
  GTEST_SKIP() << "the sanitizer build loads the window's libraries at start (see shell/)";
#endif
  const std::vector<std::string> executable = neededLibraries(QUORREL_EXECUTABLE);
  ASSERT_FALSE(executable.empty());
  // A library the executable surely needs, which shows that the list was really read; the loop
  // below would pass on an empty one.
  EXPECT_NE(std::find(executable.begin(), executable.end(), "libc.so.6"), executable.end());
  for (const std::string& library : executable)
    EXPECT_FALSE(namesWindowLibrary(library)) << library;

  const std::vector<std::string> module = neededLibraries(QUORREL_WINDOW_MODULE);
  for (const char* library : {"libwebkit2gtk-4.1.so.0", "libgtk-3.so.0", "libpam.so.0"})
    EXPECT_NE(std::find(module.begin(), module.end(), library), module.end()) << library;
}

struct Outcome {
  int status;
  std::string err;
};

// The error file lies beside the data directory, as in `data-missing.err`. The paths go to the
// shell unquoted, so they must hold no spaces or shell characters.
Outcome runWindow(const std::filesystem::path& executable, const std::filesystem::path& data) {
  const std::filesystem::path err = data.string() + ".err";
  const std::string command =
      executable.string() + " --data-dir " + data.string() + " </dev/null 2>" + err.string();
  const int raw = std::system(command.c_str());
  std::ifstream file(err);
  // `std::system` gives a wait status, not the exit code: on Linux, exit 101 comes back as 25856
  // (101 * 256) and is unpacked here.
  return {WEXITSTATUS(raw), {std::istreambuf_iterator<char>(file), {}}};
}

TEST(WindowModule, AMissingOrBrokenModuleFailsWithOneLineAndStatus101) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("quorrel-module-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A copy of the executable with nothing beside it.
  const std::filesystem::path executable = folder / "quorrel";
  // The module is looked for beside the running executable, as the path in the expected message
  // shows, so a copy in an empty folder finds none.
  std::filesystem::copy_file(QUORREL_EXECUTABLE, executable);
  std::filesystem::permissions(executable, std::filesystem::perms::owner_all);

  const Outcome missing = runWindow(executable, folder / "data-missing");
  EXPECT_EQ(missing.status, 101);
  EXPECT_TRUE(missing.err.starts_with("error while running the Quorrel application: the window "
                                      "module cannot be loaded: " +
                                      (folder / "quorrel-window.so").string()))
      << missing.err;
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;

  // Now the file exists but the loader cannot read it; it must fail in the same way as a missing
  // one.
  std::ofstream(folder / "quorrel-window.so") << "not a shared object";
  const Outcome broken = runWindow(executable, folder / "data-broken");
  EXPECT_EQ(broken.status, 101);
  EXPECT_TRUE(broken.err.starts_with(
      "error while running the Quorrel application: the window module cannot be loaded: "))
      << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  std::filesystem::remove_all(folder);
}

} // namespace
