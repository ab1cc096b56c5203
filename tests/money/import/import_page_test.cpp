// The import flow's steps through the product's client, as the window asks them: the upload, the
// mapping with its checks, the review and the commit.
#include "client/cli/product_client.h"
#include "client/core/json.h"
#include "client/web/app_client.h"
#include "client/web/product_assets.h"
#include "client/web/url_encoding.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>

namespace quorrel::statement {
namespace {

// Builds a request to the import page. The parameters are parsed before the query string is moved
// into the request; the other way round they would be read from a moved-from string.
web::Request request(std::string method, std::string query, std::string body = {}) {
  web::Request made;
  made.method = std::move(method);
  made.path = "/import";
  made.parameters = web::parseQuery(query);
  made.query = std::move(query);
  made.body = std::move(body);
  // This is the header htmx puts on its own requests, so the page is asked as the window's script
  // would ask it.
  made.headers.emplace_back("HX-Request", "true");
  return made;
}

// Returns the text between the first marker and the next closing one. It is empty when the first
// marker is missing; when just the closing one is missing, substr clamps the length and the rest
// of the text comes back.
std::string between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(after, start + before.size());
  return text.substr(start + before.size(), end - start - before.size());
}

// Holds a product client in the test's own process over a household with one bank account. Each
// test opens a flow, reads its id from the page and sends that id with the later steps, which is
// how the client ties them together.
class ImportPage : public ::testing::Test {
protected:
  void SetUp() override {
    // Tests of one process share this path, since it holds nothing but the process id. Removing
    // the directory before the client is made is what gives each test an empty household.
    directory_ = ::testing::TempDir() + "quorrel_import_page_" + std::to_string(getpid());
    std::filesystem::remove_all(directory_);
    client_ = cli::makeProductClient(directory_, assets::productAssets(), {"Quorrel", "test"});
    post("/api/settings", R"({"homeCurrency":"USD","setupComplete":true})");
    post("/api/accounts",
         R"({"op":"create","name":"Everyday","kind":"bank","openingBalance":0,"currency":"USD"})");
  }
  void TearDown() override {
    // The client goes before the directory it was built on, so its data is not deleted while it is
    // still alive.
    client_.reset();
    std::filesystem::remove_all(directory_);
  }
  // Sends a JSON call outside the import flow, used for the setup. A failed assertion leaves this
  // function alone and SetUp carries on, but GoogleTest then skips the test body.
  void post(std::string path, std::string body) {
    web::Request made;
    made.method = "POST";
    made.path = std::move(path);
    made.body = std::move(body);
    made.headers.emplace_back("Content-Type", "application/json");
    ASSERT_EQ(client_->handle(made).status, 200);
  }
  // Steps carry the flow id and their fields in a form body. An upload differs: its fields go in
  // the query, because the body is the file's bytes.
  web::Response step(const std::string& flow, const std::string& fields) {
    return client_->handle(request("POST", "", "flow=" + flow + "&" + fields));
  }

  std::string directory_;
  std::unique_ptr<web::AppClient> client_;
};

TEST_F(ImportPage, FromUploadToCommit) {
  const web::Response opened = client_->handle(request("GET", "sheet=1"));
  ASSERT_EQ(opened.status, 200);
  const std::string flow = between(opened.body, "name=\"flow\" value=\"", "\"");
  ASSERT_FALSE(flow.empty());

  // An empty body is refused without ending the flow: the next upload uses the same flow id.
  const web::Response refused =
      client_->handle(request("POST", "intent=upload&flow=" + flow + "&name=empty.csv", ""));
  EXPECT_NE(refused.body.find("No transactions were found in that file."), std::string::npos);

  const web::Response mapping = client_->handle(
      request("POST", "intent=upload&flow=" + flow + "&name=a.csv",
              "Date,Description,Amount\n01/05/2024,Coffee,-4.50\n01/06/2024,Coffee,-4.50\n"));
  ASSERT_NE(mapping.body.find("Map the columns"), std::string::npos) << mapping.body;
  // The match holds iterators into mapping.body, so the response must outlive it and is kept in a
  // variable. The pattern takes the value of the option that is selected and whose text starts
  // with Everyday.
  std::smatch found;
  ASSERT_TRUE(std::regex_search(mapping.body, found,
                                std::regex("<option value=\"([^\"]+)\" selected>Everyday")));
  const std::string account = found[1];
  ASSERT_FALSE(account.empty()) << "the only bank account is preselected";

  // The description column is left out, so the step must answer with the message and not go on to
  // the review.
  const web::Response missing =
      step(flow, "intent=mapContinue&accountId=" + account +
                     "&dateColumn=Date&amountColumn=Amount&layout=single");
  EXPECT_NE(missing.body.find("Choose at least the date and description columns."),
            std::string::npos);

  // The form values are URL encoded, so %2F stands for the slash. With the month first, 01/05/2024
  // is January 5; with the day first it would be May 1.
  const web::Response review =
      step(flow, "intent=mapContinue&accountId=" + account +
                     "&dateColumn=Date&descriptionColumn=Description&"
                     "amountColumn=Amount&layout=single&dateFormat=MM%2FDD%2FYYYY&decimalMark=.&"
                     "delimiter=comma&currency=USD");
  ASSERT_NE(review.body.find("2 to import"), std::string::npos) << review.body;
  // The coffee repeats, so Smart Assign opens over the list the first time.
  EXPECT_NE(review.body.find("These payees appear more than once."), std::string::npos);
  // While Smart Assign is open the tab counts are not in the page; closing it brings them back
  // with both rows unassigned.
  EXPECT_EQ(review.body.find("Unassigned ·"), std::string::npos);
  EXPECT_NE(step(flow, "intent=smartClose").body.find("Unassigned · 2"), std::string::npos);

  // %3A is a colon, so the intent category:0 names the row and the field category:0 holds its new
  // category. The count falls from 2 to 1: choosing for one Coffee row does not assign the other.
  const web::Response categorised = step(flow, "intent=category%3A0&category%3A0=dining");
  EXPECT_NE(categorised.body.find("Unassigned · 1"), std::string::npos);
  EXPECT_NE(categorised.body.find("Suggested from a category"), std::string::npos);

  const web::Response confirm = step(flow, "intent=confirm");
  EXPECT_NE(confirm.body.find("Confirm import"), std::string::npos) << confirm.body;
  // The outcome is read from the HX-Trigger header and not from the body: it carries the message
  // to show and the event that tells the window the import is done.
  const web::Response done = step(flow, "intent=commit");
  EXPECT_NE(done.header("HX-Trigger").value_or("").find("Imported 2 transactions."),
            std::string::npos);
  EXPECT_NE(done.header("HX-Trigger").value_or("").find("\"quorrel:import-done\":{\"next\":\"\"}"),
            std::string::npos);
}

// The mapping fields for the header Date,Description,Amount. It starts with an ampersand because
// it is appended after accountId, which differs from run to run.
constexpr std::string_view kMapping =
    "&dateColumn=Date&descriptionColumn=Description&amountColumn=Amount&layout=single&"
    "dateFormat=MM%2FDD%2FYYYY&decimalMark=.&delimiter=comma&currency=USD";

// A response without the header gives an empty string, so a search in it fails the check instead
// of crashing.
std::string trigger(const web::Response& response) {
  return std::string(response.header("HX-Trigger").value_or(""));
}

TEST_F(ImportPage, TransferAndAtmRowsAreFinishedBeforeTheConfirmation) {
  const std::string flow =
      between(client_->handle(request("GET", "sheet=1")).body, "name=\"flow\" value=\"", "\"");
  // The steps below name rows by their index in this file: 0 is the cash withdrawal, 1 the
  // transfer and 2 the shop. No payee repeats, so Smart Assign stays closed.
  const web::Response mapping =
      client_->handle(request("POST", "intent=upload&flow=" + flow + "&name=a.csv",
                              "Date,Description,Amount\n01/05/2024,ATM Main St,-40\n"
                              "01/06/2024,To savings,-100\n01/07/2024,Corner Shop,-5\n"));
  std::smatch found;
  ASSERT_TRUE(std::regex_search(mapping.body, found,
                                std::regex("<option value=\"([^\"]+)\" selected>Everyday")));
  const std::string account = found[1];
  const web::Response review =
      step(flow, "intent=mapContinue&accountId=" + account + std::string(kMapping));
  ASSERT_NE(review.body.find("3 to import"), std::string::npos) << review.body;
  EXPECT_EQ(review.body.find("These payees appear more than once."), std::string::npos);

  // Marking a row opens the fields it now needs. Both rows are left unfinished here so that
  // confirming has something to list.
  EXPECT_NE(step(flow, "intent=atm%3A0").body.find("Cash landed in"), std::string::npos);
  const web::Response transfer = step(flow, "intent=transfer%3A1");
  EXPECT_NE(transfer.body.find("Transfer to"), std::string::npos);

  // Confirming lists only the rows that still miss something, with what is missing marked.
  const web::Response finish = step(flow, "intent=confirm");
  ASSERT_NE(finish.body.find("Finish these entries"), std::string::npos) << finish.body;
  EXPECT_NE(finish.body.find("2 entries still need a required detail."), std::string::npos);
  EXPECT_EQ(finish.body.find("Corner Shop"), std::string::npos);
  EXPECT_NE(finish.body.find("is-missing"), std::string::npos);

  // A new account for the transfer, made from inside the row.
  EXPECT_NE(step(flow, "intent=other%3A1&other%3A1=__new__").body.find("e.g. Schwab Savings"),
            std::string::npos);
  // No field names the row: the flow remembers it from the step that opened the form. The plus
  // signs decode to spaces, and the name is trimmed to "Rainy day". With the new account selected,
  // the entries still open fall from 2 to 1.
  const web::Response created = step(
      flow, "intent=rowAccountCreate&rowNewKind=savings&rowNewName=+Rainy+day+&rowNewCurrency=USD");
  EXPECT_NE(trigger(created).find("Account added."), std::string::npos);
  EXPECT_NE(created.body.find("1 entry still needs a required detail."), std::string::npos);
  EXPECT_NE(created.body.find("selected>Rainy day · USD"), std::string::npos);

  // The fee is the last detail the withdrawal lacks, as the test chooses no cash account itself.
  // The expected text has &#39; for apostrophes because the page escapes them.
  const web::Response fee = step(flow, "intent=fee%3A0&fee%3A0=2.50");
  EXPECT_NE(fee.body.find("Everything&#39;s filled in — you&#39;re ready to import."),
            std::string::npos)
      << fee.body;
  step(flow, "intent=finishClose");

  // A category made from a row's picker is saved and given to the row.
  EXPECT_NE(step(flow, "intent=category%3A2&category%3A2=__add__").body.find("New spend category"),
            std::string::npos);
  EXPECT_NE(step(flow, "intent=categoryCreate&catName=ATM&catGroup=").body.find("is reserved"),
            std::string::npos);
  // The group __new__ makes the step take the name from catNewGroup. As with the account, the row
  // is remembered from the picker, and the trimmed name gives the id snacks in lower case.
  const web::Response category =
      step(flow, "intent=categoryCreate&catName=+Snacks+&catGroup=__new__&catNewGroup=Food");
  EXPECT_NE(trigger(category).find("Settings saved."), std::string::npos) << category.body;
  EXPECT_EQ(category.body.find("New spend category"), std::string::npos);
  EXPECT_NE(step(flow, "intent=tab%3Aassigned").body.find("value=\"snacks\" selected"),
            std::string::npos);

  // The same intent that listed unfinished rows before now reaches the confirmation, since no row
  // misses a detail.
  const web::Response confirm = step(flow, "intent=confirm");
  ASSERT_NE(confirm.body.find("Confirm import"), std::string::npos) << confirm.body;
  EXPECT_NE(confirm.body.find("1 ATM withdrawal"), std::string::npos);
  // The trailing < pins the end of the text, so a plural would not match. The withdrawal is
  // counted on its own line and not as a transfer.
  EXPECT_NE(confirm.body.find("1 transfer<"), std::string::npos);
  const web::Response done = step(flow, "intent=commit");
  EXPECT_NE(trigger(done).find("quorrel:import-done"), std::string::npos) << trigger(done);
}

TEST_F(ImportPage, RulesAppliedToThePreviewAndARemapAsksFirst) {
  const std::string flow =
      between(client_->handle(request("GET", "sheet=1")).body, "name=\"flow\" value=\"", "\"");
  const web::Response mapping = client_->handle(
      request("POST", "intent=upload&flow=" + flow + "&name=a.csv",
              "Date,Description,Amount\n01/05/2024,Corner Shop,-5\n01/06/2024,Bakery,-3\n"));
  std::smatch found;
  ASSERT_TRUE(std::regex_search(mapping.body, found,
                                std::regex("<option value=\"([^\"]+)\" selected>Everyday")));
  const std::string account = found[1];
  step(flow, "intent=mapContinue&accountId=" + account + std::string(kMapping));
  // Bakery gets its category by hand before any rule exists, so the test can tell whether applying
  // rules overwrites such a choice.
  step(flow, "intent=category%3A1&category%3A1=dining");

  EXPECT_NE(step(flow, "intent=settings").body.find("Auto-categorization rules"),
            std::string::npos);
  EXPECT_NE(step(flow, "intent=ruleAdd").body.find("id=\"rule-value-0\""), std::string::npos);
  // The rule's fields carry its index 0. The category is missing here because the steps below add
  // their own, first an empty one to be refused.
  const std::string rule = "&ruleField%3A0=description&ruleOp%3A0=contains&ruleValue%3A0=corner";
  EXPECT_NE(step(flow, "intent=rulesApply" + rule + "&ruleCategory%3A0=")
                .body.find("Choose a category for every rule."),
            std::string::npos);
  // ruleOp and ruleValue are sent twice, as rule already holds them, and the later pair has to
  // count for the pattern to be seen. It decodes to (?=x), a lookahead.
  EXPECT_NE(step(flow, "intent=rulesApply" + rule + "&ruleOp%3A0=regex&ruleValue%3A0=(%3F%3Dx)" +
                           "&ruleCategory%3A0=groceries")
                .body.find("field-error"),
            std::string::npos); // a pattern the matcher cannot run is refused
  const web::Response applied =
      step(flow, "intent=rulesApply" + rule + "&ruleCategory%3A0=groceries");
  EXPECT_NE(trigger(applied).find("Preview updated."), std::string::npos);
  // Applying changes the preview, while saving keeps the rules in the settings. Both steps send
  // the whole rule again.
  const web::Response saved = step(flow, "intent=rulesSave" + rule + "&ruleCategory%3A0=groceries");
  EXPECT_NE(trigger(saved).find("Rules saved."), std::string::npos) << saved.body;
  EXPECT_NE(step(flow, "intent=settingsClose").body.find("Assigned · 2"), std::string::npos);
  const web::Response closed = step(flow, "intent=tab%3Aassigned");
  EXPECT_NE(closed.body.find("value=\"groceries\" selected"), std::string::npos);
  EXPECT_NE(closed.body.find("value=\"dining\" selected"), std::string::npos); // kept

  // A mapping that turns every row into another asks before the choices go.
  EXPECT_NE(step(flow, "intent=editMapping").body.find("Map the columns"), std::string::npos);
  // The inverted sign turns -5 into 5 and -3 into 3, so no row keeps its amount. There is no
  // leading ampersand because the steps below put one before it.
  const std::string inverted = "accountId=" + account + std::string(kMapping) + "&invertSign=1";
  const web::Response asked = step(flow, "intent=mapContinue&" + inverted);
  EXPECT_NE(asked.body.find("This changes which rows are which"), std::string::npos);
  // The count is 2 although one category was chosen by hand: the rule gave the other row its own.
  EXPECT_NE(asked.body.find("2 edits to categories, transfers, and ATM marks will be reset."),
            std::string::npos)
      << asked.body;
  // The inverted mapping is sent along but not taken over, and the review comes back with its
  // choices.
  EXPECT_NE(step(flow, "intent=remapCancel&" + inverted).body.find("value=\"dining\" selected"),
            std::string::npos);
  // Cancelling left the mapping step, so it has to be opened again before the same change can be
  // confirmed.
  step(flow, "intent=editMapping");
  const web::Response fresh = step(flow, "intent=remapConfirm&" + inverted);
  EXPECT_NE(fresh.body.find("2 to import"), std::string::npos);
  EXPECT_EQ(fresh.body.find("value=\"dining\" selected"), std::string::npos);

  // Going back to the start asks first while the person's edits would go with it.
  step(flow, "intent=category%3A1&category%3A1=dining");
  step(flow, "intent=editMapping");
  // The question has two ways out, tried in turn: keeping returns to the mapping with the flow
  // intact, and starting over leads to the file choice. Keeping must come first, as nothing is
  // left to keep afterwards.
  const web::Response ask = step(flow, "intent=back&" + inverted);
  EXPECT_NE(ask.body.find("Start over with another file?"), std::string::npos);
  EXPECT_NE(ask.body.find("2 edits to categories, transfers, and ATM marks will be lost."),
            std::string::npos);
  EXPECT_NE(step(flow, "intent=keepReviewing&" + inverted).body.find("Map the columns"),
            std::string::npos);
  EXPECT_NE(step(flow, "intent=startOver&" + inverted).body.find("click to choose a file"),
            std::string::npos);
}

} // namespace
} // namespace quorrel::statement
