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

web::Request request(std::string method, std::string query, std::string body = {}) {
  web::Request made;
  made.method = std::move(method);
  made.path = "/import";
  made.parameters = web::parseQuery(query);
  made.query = std::move(query);
  made.body = std::move(body);
  made.headers.emplace_back("HX-Request", "true");
  return made;
}

std::string between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(after, start + before.size());
  return text.substr(start + before.size(), end - start - before.size());
}

class ImportPage : public ::testing::Test {
protected:
  void SetUp() override {
    directory_ = ::testing::TempDir() + "quorrel_import_page_" + std::to_string(getpid());
    std::filesystem::remove_all(directory_);
    client_ = cli::makeProductClient(directory_, assets::productAssets(), {"Quorrel", "test"});
    post("/api/settings", R"({"homeCurrency":"USD","setupComplete":true})");
    post("/api/accounts",
         R"({"op":"create","name":"Everyday","kind":"bank","openingBalance":0,"currency":"USD"})");
  }
  void TearDown() override {
    client_.reset();
    std::filesystem::remove_all(directory_);
  }
  void post(std::string path, std::string body) {
    web::Request made;
    made.method = "POST";
    made.path = std::move(path);
    made.body = std::move(body);
    made.headers.emplace_back("Content-Type", "application/json");
    ASSERT_EQ(client_->handle(made).status, 200);
  }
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

  const web::Response refused =
      client_->handle(request("POST", "intent=upload&flow=" + flow + "&name=empty.csv", ""));
  EXPECT_NE(refused.body.find("No transactions were found in that file."), std::string::npos);

  const web::Response mapping = client_->handle(
      request("POST", "intent=upload&flow=" + flow + "&name=a.csv",
              "Date,Description,Amount\n01/05/2024,Coffee,-4.50\n01/06/2024,Coffee,-4.50\n"));
  ASSERT_NE(mapping.body.find("Map the columns"), std::string::npos) << mapping.body;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(mapping.body, found,
                                std::regex("<option value=\"([^\"]+)\" selected>Everyday")));
  const std::string account = found[1];
  ASSERT_FALSE(account.empty()) << "the only bank account is preselected";

  const web::Response missing =
      step(flow, "intent=mapContinue&accountId=" + account +
                     "&dateColumn=Date&amountColumn=Amount&layout=single");
  EXPECT_NE(missing.body.find("Choose at least the date and description columns."),
            std::string::npos);

  const web::Response review =
      step(flow, "intent=mapContinue&accountId=" + account +
                     "&dateColumn=Date&descriptionColumn=Description&"
                     "amountColumn=Amount&layout=single&dateFormat=MM%2FDD%2FYYYY&decimalMark=.&"
                     "delimiter=comma&currency=USD");
  ASSERT_NE(review.body.find("2 to import"), std::string::npos) << review.body;
  // The coffee repeats, so Smart Assign opens over the list the first time.
  EXPECT_NE(review.body.find("These payees appear more than once."), std::string::npos);
  EXPECT_EQ(review.body.find("Unassigned ·"), std::string::npos);
  EXPECT_NE(step(flow, "intent=smartClose").body.find("Unassigned · 2"), std::string::npos);

  const web::Response categorised = step(flow, "intent=category%3A0&category%3A0=dining");
  EXPECT_NE(categorised.body.find("Unassigned · 1"), std::string::npos);
  EXPECT_NE(categorised.body.find("Suggested from a category"), std::string::npos);

  const web::Response confirm = step(flow, "intent=confirm");
  EXPECT_NE(confirm.body.find("Confirm import"), std::string::npos) << confirm.body;
  const web::Response done = step(flow, "intent=commit");
  EXPECT_NE(done.header("HX-Trigger").value_or("").find("Imported 2 transactions."),
            std::string::npos);
  EXPECT_NE(done.header("HX-Trigger").value_or("").find("\"quorrel:import-done\":{\"next\":\"\"}"),
            std::string::npos);
}

} // namespace
} // namespace quorrel::statement
