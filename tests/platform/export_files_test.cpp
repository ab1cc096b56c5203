// Saving export files: safe names, never replacing a file, the toasts, and the gated export.
#include "client/platform/export_files.h"
#include "tests/platform/fake_shell.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quorrel::platform;
using quorrel::testing::FakeShell;
using quorrel::testing::runTask;

// Saves real files in a temporary folder and reads them back here byte for byte. A name goes
// through safeFileName(), then saveTextFile() picks a free name in the folder and returns the
// outcome, the path and a message. saveExport() puts the owner gate in front, so a refused check
// must leave the disk untouched.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ExportFolder : public ::testing::Test {
protected:
  // The process number and the test's name keep parallel runs apart. Downloads itself is not
  // created, so the save has to do that.
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("quorrel-exports-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
             "Downloads";
    std::filesystem::remove_all(folder.parent_path());
  }
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }
  std::filesystem::path folder;
};

// Separators, reserved and control characters become underscores, and dots and spaces at either
// end go. So ../../.bashrc turns into .._.._.bashrc and then, without its leading dots, into
// _.._.bashrc, which cannot climb out of the folder. A name with nothing left becomes export.
TEST(SafeFileName, KeepsNamesInTheirFolderAndWithinLimits) {
  const struct {
    std::string given;
    std::string safe;
  } cases[] = {
      {"quorrel-export.json", "quorrel-export.json"},
      {"../../.bashrc", "_.._.bashrc"},
      {"/etc/passwd", "_etc_passwd"},
      {"a\\b:c*d?e\"f<g>h|i.csv", "a_b_c_d_e_f_g_h_i.csv"},
      {"line\nbreak\t.txt", "line_break_.txt"},
      {"...hidden", "hidden"},
      {"  spaced name.csv  ", "spaced name.csv"},
      {"trailing dots...", "trailing dots"},
      {"", "export"},
      {"...", "export"},
      {"Ümlaut Übersicht 2026.csv", "Ümlaut Übersicht 2026.csv"},
  };
  for (const auto& item : cases)
    EXPECT_EQ(safeFileName(item.given), item.safe) << item.given;

  const std::string longName = std::string(300, 'a') + ".csv";
  // The limit is 255 bytes, and the stem gives way rather than the extension: 251 + 4.
  EXPECT_EQ(safeFileName(longName), std::string(251, 'a') + ".csv");
  // A cut never splits a character.
  std::string accented;
  // é takes two bytes in UTF-8, so 200 of them are 400 bytes and have to be cut.
  for (int i = 0; i < 200; ++i)
    accented += "é";
  const std::string cut = safeFileName(accented + ".json");
  EXPECT_LE(cut.size(), 255u);
  EXPECT_TRUE(cut.ends_with("é.json")) << cut;
}

TEST_F(ExportFolder, SavesUnderANewNameRatherThanReplaceAFile) {
  const ExportResult first = saveTextFile(folder, "first", "transactions.csv");
  EXPECT_EQ(first.outcome, ExportOutcome::Saved);
  EXPECT_EQ(first.file, folder / "transactions.csv");
  EXPECT_EQ(first.toast,
            (Toast{ToastKind::Information, "transactions.csv was saved in Downloads."}));

  const ExportResult second = saveTextFile(folder, "second", "transactions.csv");
  // Cleaning gives this a different name that is still free, so it gets no number.
  const ExportResult third = saveTextFile(folder, "third", "../transactions.csv");
  EXPECT_EQ(second.file, folder / "transactions (1).csv");
  EXPECT_EQ(second.toast->text, "transactions (1).csv was saved in Downloads.");
  EXPECT_EQ(third.file, folder / "_transactions.csv");
  EXPECT_EQ(readFile(folder / "transactions.csv"), "first");
  EXPECT_EQ(readFile(folder / "transactions (1).csv"), "second");
  // The one entry is Downloads, so the name with ../ wrote nothing beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ExportFolder, AFailureLeavesNoFileAndSaysToTryAgain) {
  std::filesystem::create_directories(folder.parent_path());
  // The temporary stream closes at the end of the statement, so the file is there before the save.
  // With a plain file at this path the folder cannot be created.
  std::ofstream(folder) << "a file where the folder should be";
  const ExportResult result = saveTextFile(folder, "text", "quorrel-export.json");
  EXPECT_EQ(result.outcome, ExportOutcome::Failed);
  EXPECT_EQ(result.toast,
            (Toast{ToastKind::Error, "Could not save quorrel-export.json. Try again."}));
  EXPECT_TRUE(result.file.empty());
}

TEST(DownloadFolder, IsTheShellsOrTheHomeDownloadsFolder) {
  asio::io_context io;
  FakeShell shell(io);
  EXPECT_EQ(downloadFolder(&shell), "/shell/Downloads");
  const char* home = std::getenv("HOME");
  // Stops here when HOME is unset, as a path cannot be built from a null pointer.
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(downloadFolder(nullptr), std::filesystem::path(home) / "Downloads");
}

// The session has ended, so every export asks for the owner.
class EndedSession final : public SessionState {
public:
  asio::awaitable<bool> sessionEnded() override { co_return true; }
};

class GatedExport : public ExportFolder {
protected:
  void SetUp() override {
    // This override replaces the base one, which has to be called for the folder to be set.
    ExportFolder::SetUp();
    shell.answer("device_auth_availability", {R"({"available":true,"method":"password"})"});
  }
  // Declared in order of dependence: the gate uses deviceAuth and the session, deviceAuth the
  // shell, and the shell io.
  asio::io_context io;
  FakeShell shell{io};
  DeviceAuthentication deviceAuth{&shell};
  EndedSession ended;
  OwnerGate gate{deviceAuth, &ended};
};

TEST_F(GatedExport, SavesOnceTheOwnerIsProven) {
  shell.answer("device_auth_authenticate", {R"("passed")"});
  const ExportResult result =
      runTask(io, saveExport(gate, folder, "{}", "quorrel-export.json", Quiet::No));
  EXPECT_EQ(result.outcome, ExportOutcome::Saved);
  EXPECT_EQ(readFile(folder / "quorrel-export.json"), "{}");
  EXPECT_EQ(shell.asked.back(), R"(device_auth_authenticate {"reason":"export your data"})");
}

TEST_F(GatedExport, ARefusalSaysSoOnceAndWritesNothing) {
  // This one answer serves both prompts of the test.
  shell.answer("device_auth_authenticate", {R"("cancelled")"});
  const ExportResult quiet =
      runTask(io, saveExport(gate, folder, "{}", "quorrel-export.json", Quiet::Yes));
  EXPECT_EQ(quiet.outcome, ExportOutcome::Refused);
  // Quiet leaves out the message, while the outcome still reports the refusal.
  EXPECT_EQ(quiet.toast, std::nullopt);

  // Two exports at once: one prompt, and only the first caller tells the person.
  shell.holdPrompts();
  std::vector<ExportResult> results;
  for (const char* name : {"quorrel-export.json", "transactions.csv"})
    asio::co_spawn(io, saveExport(gate, folder, "x", name, Quiet::No),
                   [&](std::exception_ptr, ExportResult result) { results.push_back(result); });
  // The runTask above let the io context run out of work, which leaves it stopped. Without the
  // restart, poll would return at once.
  io.restart();
  io.poll();
  shell.release();
  io.run();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].outcome, ExportOutcome::Refused);
  EXPECT_EQ(results[0].toast,
            (Toast{ToastKind::Error, "The check did not pass, so nothing was exported."}));
  EXPECT_EQ(results[1].outcome, ExportOutcome::Refused);
  EXPECT_EQ(results[1].toast, std::nullopt);
  // One prompt came from the quiet export and one was shared by the two.
  EXPECT_EQ(std::count_if(shell.asked.begin(), shell.asked.end(),
                          [](const std::string& asked) {
                            return asked.starts_with("device_auth_authenticate");
                          }),
            2);
  // The refusal comes before the folder would be created.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(GatedExport, KeepingDataOnTheDeviceAsksWithItsOwnReason) {
  shell.answer("device_auth_authenticate", {R"("failed")"});
  EXPECT_FALSE(runTask(io, mayKeepDataOnDevice(gate)));
  EXPECT_EQ(shell.asked.back(),
            R"(device_auth_authenticate {"reason":"keep your data on this device"})");
}

} // namespace
