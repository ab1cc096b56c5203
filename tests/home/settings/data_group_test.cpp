// The "Your data" and "Erase device data" groups through the page, and `quorrel restore`: files
// saved in the download folder, an export restored into the same household, refusals that leave
// the household as it was, the confirmation, and erasing the open offline household.
#include "client/cli/household_command.h"
#include "client/cli/restore_command.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/storage/device_storage.h"
#include "client/core/storage/offline_accounts.h"
#include "client/home/settings/data/household_export.h"
#include "client/home/settings/erase_group.h"
#include "tests/home/settings/settings_requests.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorrel::web::testing {
namespace {

// Binary mode keeps line endings as they were written, so the "\r\n" of a CSV reaches the test
// unchanged. A file that cannot be opened gives an empty string, and the caller's check on the
// text then fails.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Points HOME at a directory beside the test's data directory and fills a household there through
// the API: settings, an account, a transaction, a bill and a goal. An export or a restore that
// loses one of these changes the text that household() returns.
class DataGroupTest : public WebClientTest {
protected:
  DataGroupTest() : home_(dataDirectory().parent_path() / "home") {
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // no longer be valid once the variable changes.
    const char* home = std::getenv("HOME");
    if (home) previousHome_ = home;
    ::setenv("HOME", home_.c_str(), 1);
    mutate("/api/settings", R"({"nickname":"Sam","foreignCurrency":"EUR","defaultRate":1.1})");
    mutate("/api/accounts",
           R"({"op":"create","kind":"bank","name":"Checking","openingBalance":"1200"})");
    mutate("/api/transactions", R"({"op":"create","type":"payment","method":"card",)"
                                R"("date":"2026-12-01","amount":"42.50","category":"groceries",)"
                                R"("payee":"Market","tags":"food, weekly"})");
    mutate("/api/bills", R"({"op":"create","name":"Rent","amount":900,"dueDay":1})");
    mutate("/api/goals", R"({"op":"create","name":"Trip","target":2000})");
    // The first page notes the day as active; every later request leaves the household alone.
    get("/settings?group=data");
  }
  // The environment belongs to the whole process, so later tests would otherwise look for their
  // home here. A variable that was unset is removed again, not left empty; one that was set to an
  // empty string comes back empty.
  ~DataGroupTest() override {
    if (previousHome_)
      ::setenv("HOME", previousHome_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }

  // Refreshes first, so the text shows what earlier requests stored and not what the client held
  // before them. Tests compare two of these texts to tell whether anything in the household
  // changed.
  std::string household() {
    client().refreshHousehold();
    return cli::householdJson(client().services().household.data());
  }

  // Sends a backup the way the page sends a file: the body is the raw text, so the action has to
  // travel in the query string. The HX-Request header makes the answer the htmx one, with its
  // toast.
  Response postText(std::string_view action, std::string_view text) {
    Request request = requestFor("POST", "/settings?group=data&action=" + std::string(action));
    request.headers.emplace_back("Content-Type", "text/plain;charset=utf-8");
    request.headers.emplace_back("HX-Request", "true");
    request.body = std::string(text);
    return client().handle(request);
  }

  // Follows from the HOME set in the constructor and creates nothing itself; the folder appears
  // when the first export is saved.
  std::filesystem::path downloads() const { return home_ / "Downloads"; }

private:
  std::filesystem::path home_;
  std::optional<std::string> previousHome_;
};

TEST_F(DataGroupTest, ExportsAreSavedInTheDownloadFolderWithoutReplacingAFile) {
  // Taken before the request, as the file has to hold the household exactly as it stood when the
  // export was asked for.
  const std::string before = household();
  const Response first = htmxPost(client(), "/settings?group=data", "action=export-json");
  EXPECT_EQ(first.status, 200);
  EXPECT_NE(toastOf(first).find("quorrel-export.json was saved in Downloads."), std::string::npos);
  const std::string text = fileText(downloads() / "quorrel-export.json");
  const json::Document exported = json::parse(text);
  EXPECT_EQ(json::stringMember(exported, "app"), "Quorrel");
  // An exact time can be expected because the client under test runs on a fixed clock. The same
  // day returns in the "Last exported on" line and in the name of the CSV.
  EXPECT_EQ(json::stringMember(exported, "exportedAt"), "2026-12-15T10:00:00.000Z");
  // The file is indented, so its data is parsed and written again compactly before comparing.
  // Equality also needs the same member order and the same way of writing numbers as household().
  EXPECT_EQ(json::stringify(exported["data"]), before);
  // Exporting notes the day, per person, and the group says so.
  EXPECT_NE(first.body.find(R"(Last exported on <time datetime="2026-12-15">)"), std::string::npos);

  // The name is taken now, so a number goes in before the extension: "quorrel-export (1).json".
  // The first file stays where it is.
  const Response second = htmxPost(client(), "/settings?group=data", "action=export-json");
  EXPECT_NE(toastOf(second).find("quorrel-export (1).json was saved in Downloads."),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(downloads() / "quorrel-export (1).json"));

  // The CSV has a name of its own with the day in it, so the two JSON files beside it cause no
  // number here.
  const Response csv = htmxPost(client(), "/settings?group=data", "action=export-csv");
  EXPECT_NE(toastOf(csv).find("quorrel-transactions-2026-12-15.csv was saved in Downloads."),
            std::string::npos);
  EXPECT_TRUE(fileText(downloads() / "quorrel-transactions-2026-12-15.csv")
                  .starts_with("Date,Type,Method,Category,Payee,Amount"));
}

TEST_F(DataGroupTest, AnExportRestoredGivesBackTheSameHousehold) {
  const std::string before = household();
  // Made by calling the function directly, so no file is saved and no export day is noted. It
  // reads the data that household() has just refreshed.
  const std::string exported = household_data::exportJsonText(client().services().household.data(),
                                                              "2026-12-15T10:00:00.000Z");

  // The edits replace one setting, set the locale and add a transaction. A restore that merged the
  // backup into the household would leave the extra transaction behind and fail the last
  // comparison.
  mutate("/api/settings", R"({"nickname":"Someone else","locale":"de-DE"})");
  mutate("/api/transactions", R"({"op":"create","type":"income","method":"card",)"
                              R"("date":"2026-12-02","amount":"10","category":"gift"})");
  // Without this the test could pass for nothing: had the edits not been stored, the household
  // would equal the snapshot before any restore.
  ASSERT_NE(household(), before);

  // The check answers whether the text may be restored; the restore then gets the whole text a
  // second time.
  const Response checked = postText("restore-check", exported);
  EXPECT_EQ(checked.body, R"({"ok":true})");
  const Response restored = postText("restore", exported);
  // The counts come from the backup, not from what was there: the household held two transactions
  // just before this, the file holds one. The three accounts include two besides the "Checking"
  // made by the fixture.
  EXPECT_EQ(restored.body,
            R"({"restored":true,"message":"Restored 3 accounts and 1 transaction."})");
  EXPECT_NE(toastOf(restored).find(R"("tone":"success")"), std::string::npos);
  EXPECT_EQ(household(), before);
}

TEST_F(DataGroupTest, RefusedBackupsLeaveTheHouseholdAsItWas) {
  const std::string before = household();
  // The text is an owned string because the last case builds its text at run time, and a view of
  // that temporary would dangle. The messages are literals, so views are enough.
  struct Case {
    std::string text;
    std::string_view message;
  };
  // The second case wraps its lists in "data" and has transactions, so "bills" is the first list
  // found missing. The third has no wrapper and still gets as far as its settings, where a
  // currency of 7 is refused. The last is valid JSON of 20,971,520 letters and two quotes,
  // 20,971,522 bytes: two over the limit of 20 × 1,048,576.
  const Case cases[] = {
      {"not json", "That file is not valid JSON."},
      {R"({"app":"Quorrel","data":{"transactions":[]}})",
       "This file isn't a valid backup — \"bills\" is missing or not a list."},
      {R"({"transactions":[],"bills":[],"billPayments":[],"goals":[],"goalContributions":[],)"
       R"("accounts":[],"transfers":[],"holdings":[],"snapshots":[],"settings":{"homeCurrency":7}})",
       "This file isn't a valid backup — settings are missing or malformed."},
      {"[1, 2]", "There is no backup in this file."},
      {"\"" + std::string(20'971'520, 'a') + "\"",
       "That backup is 20.0 MB, over the 20 MB limit. Remove some data and export again."},
  };
  for (const Case& test : cases) {
    // No restore-check goes before it, so the restore has to make the same checks by itself.
    const Response restored = postText("restore", test.text);
    const json::Document answer = json::parse(restored.body);
    // The message labels a failure, as the text of the last case would print 20 MB.
    EXPECT_FALSE(json::isTrue(answer, "restored")) << test.message;
    EXPECT_EQ(json::stringMember(answer, "message"), test.message);
    EXPECT_NE(toastOf(restored).find(R"("tone":"error")"), std::string::npos) << test.message;
    EXPECT_EQ(household(), before) << test.message;
  }
}

TEST_F(DataGroupTest, AFileTooLargeToSendIsRefusedFromItsSize) {
  // Only the size is posted, as a form field, and no file text at all: 52,428,800 / 1,048,576 =
  // 50.0 MB.
  const Response refused =
      htmxPost(client(), "/settings?group=data", "action=restore-check&bytes=52428800");
  EXPECT_EQ(refused.body, R"({"ok":false,"error":"That backup is 50.0 MB, over the 20 MB )"
                          R"(limit. Remove some data and export again."})");
  // The same action with a text body judges the text itself, so a small broken file is refused for
  // its JSON.
  EXPECT_EQ(postText("restore-check", "{nope").body,
            R"({"ok":false,"error":"That file is not valid JSON."})");
}

TEST_F(DataGroupTest, TheCommandLineAsksBeforeRestoringAndOnlyThenRestores) {
  const std::string exported = household_data::exportJsonText(client().services().household.data(),
                                                              "2026-12-15T10:00:00.000Z");
  // A separate data directory, so the command never touches the household that the fixture's
  // client has open.
  const std::filesystem::path other = dataDirectory().parent_path() / "other";
  struct Case {
    cli::Confirmation confirmation;
    std::string_view answer;
    int status;
    std::string_view output;
    std::string_view errors;
  };
  // Missing refuses without reading an answer, and Given restores without a question. Ask takes
  // "n" and the end of input alike as no, and " Yes" as yes, so blanks and case do not count. The
  // question goes to the error stream, which leaves the output stream with the result alone.
  const Case cases[] = {
      {cli::Confirmation::Missing, "", 1, "",
       "quorrel restore: this replaces the household on this device; add --yes to restore "
       "without a terminal to confirm on\n"},
      {cli::Confirmation::Ask, "n\n", 1, "",
       "Restore from backup? Everything in the household on this device is replaced. This "
       "cannot be undone.\nReplace my data? [y/N] Nothing was restored.\n"},
      {cli::Confirmation::Ask, "", 1, "",
       "Restore from backup? Everything in the household on this device is replaced. This "
       "cannot be undone.\nReplace my data? [y/N] Nothing was restored.\n"},
      {cli::Confirmation::Ask, " Yes\n", 0, "Restored 3 accounts and 1 transaction.\n",
       "Restore from backup? Everything in the household on this device is replaced. This "
       "cannot be undone.\nReplace my data? [y/N] "},
      {cli::Confirmation::Given, "", 0, "Restored 3 accounts and 1 transaction.\n", ""},
  };
  for (const Case& test : cases) {
    // Each case starts without a household in the directory, so none depends on what an earlier
    // one restored.
    std::filesystem::remove_all(other);
    std::istringstream answers{std::string(test.answer)};
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(cli::restoreBackupFile(other, exported, test.confirmation, answers, output, errors),
              test.status)
        << test.answer;
    EXPECT_EQ(output.str(), test.output) << test.answer;
    EXPECT_EQ(errors.str(), test.errors) << test.answer;
  }

  // Refusals come before any question, and change nothing.
  std::istringstream answers{"y\n"};
  std::ostringstream output;
  std::ostringstream errors;
  // A "y" is waiting in the input, so a question would have been answered with yes. The error text
  // holds the refusal and no question, which shows that the backup is checked first.
  EXPECT_EQ(
      cli::restoreBackupFile(other, "{\"app\":", cli::Confirmation::Ask, answers, output, errors),
      1);
  EXPECT_EQ(errors.str(), "That file is not valid JSON.\n");
}

class EraseGroupTest : public WebClientTest {};

TEST_F(EraseGroupTest, TypingDeleteErasesTheOpenHouseholdAndLeavesTheOthers) {
  mutate("/api/transactions", R"({"op":"create","type":"payment","method":"cash",)"
                              R"("date":"2026-12-01","amount":"5","category":"dining"})");
  storage::DeviceStorage& storage = client().storage();
  // Turns the data stored so far into an open offline household named "Sam"; the erase group is
  // offered only while one is open.
  storage::OfflineAccounts(storage).adoptCurrentData("Sam");
  // Another household parked on this device, as another edition could have left it.
  storage.objects().put("offline:store:parked", json::parse(R"({"transactions":[{"id":"p"}]})"));

  // A wrong word brings the form back with what was typed and a message, and the transaction count
  // below shows that nothing was erased.
  const Response wrong = htmxPost(client(), "/settings?group=danger", "action=erase&confirm=del");
  EXPECT_NE(wrong.body.find("Type delete to confirm."), std::string::npos);
  EXPECT_NE(wrong.body.find(R"(value="del")"), std::string::npos);
  client().refreshHousehold();
  EXPECT_EQ(client().services().household.data().transactions().Size(), 1u);

  // The plus signs decode to blanks, so the posted word is " Delete ".
  const Response erased =
      htmxPost(client(), "/settings?group=danger", "action=erase&confirm=+Delete+");
  EXPECT_NE(toastOf(erased).find("The data on this device has been erased."), std::string::npos);
  // An htmx answer replaces the group alone, so it also names the address from which the whole
  // page is to be loaded again.
  EXPECT_NE(erased.body.find(R"(data-reload-to="/")"), std::string::npos);
  client().refreshHousehold();
  EXPECT_EQ(client().services().household.data().transactions().Size(), 0u);
  // The entry for the open household goes while the parked one stays: erasing is bound to the open
  // household and does not empty the device's storage.
  EXPECT_FALSE(storage.objects().has(storage::kOfflineCurrentKey));
  EXPECT_TRUE(storage.objects().has("offline:store:parked"));
  // Nothing is open any more, so there is nothing to erase here.
  EXPECT_EQ(get("/settings?group=danger").body.find("Erase my data"), std::string::npos);
}

// Blanks at the ends and letter case are ignored, but the rest must be the whole word: neither a
// shortened word nor one with more text after it confirms.
TEST(ErasureConfirmed, OnlyTheWordDeleteConfirms) {
  EXPECT_TRUE(settings::erasureConfirmed("delete"));
  EXPECT_TRUE(settings::erasureConfirmed("  DELETE "));
  EXPECT_FALSE(settings::erasureConfirmed("delet"));
  EXPECT_FALSE(settings::erasureConfirmed("delete it"));
  EXPECT_FALSE(settings::erasureConfirmed(""));
}

} // namespace
} // namespace quorrel::web::testing
