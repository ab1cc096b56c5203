// `quorrel get` and `quorrel post` as a script runs them: the answer as the web view receives it.
#include "tests/support/run_quorrel.h"

#include <filesystem>
#include <stdlib.h>

namespace {

using quorrel::testing::CommandOutcome;

class PageCommands : public ::testing::Test {
protected:
  PageCommands() {
    std::string pattern = ::testing::TempDir() + "quorrel_pages_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", "2026-12-15T08:30:00+02:00", 1);
  }
  ~PageCommands() override {
    unsetenv("QUORREL_NOW");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Arguments go in single quotes, so they must hold none.
  CommandOutcome run(const std::string& arguments) {
    return quorrel::testing::runQuorrel(
        "--data-dir '" + (directory_ / "data").string() + "' " + arguments, "");
  }

  std::filesystem::path directory_;
};

TEST_F(PageCommands, GetPrintsARedirectAsTheWebViewReceivesIt) {
  const CommandOutcome goals = run("get /goals");
  EXPECT_EQ(goals.status, 0) << goals.err;
  EXPECT_TRUE(goals.out.starts_with("HTTP/1.1 307 Temporary Redirect\n"
                                    "Content-Type: text/html; charset=utf-8\n"
                                    "Cache-Control: no-store\n"
                                    "Location: /planning\n"
                                    "\n"))
      << goals.out;
  // The web view does not follow a scheme's redirect itself; the body sends it on.
  EXPECT_NE(goals.out.find(R"(<meta http-equiv="refresh" content="0; url=/planning">)"),
            std::string::npos);
  const CommandOutcome missing = run("get /nowhere");
  EXPECT_EQ(missing.status, 0);
  EXPECT_TRUE(missing.out.starts_with("HTTP/1.1 404 Not Found\n")) << missing.out;
}

TEST_F(PageCommands, TheHomePageShowsAnAccountCreatedByOpOrPost) {
  const CommandOutcome created = run(
      R"(op accounts '{"op":"create","kind":"bank","name":"Everyday","openingBalance":1234.5,"currency":"USD"}')");
  ASSERT_EQ(created.status, 0) << created.err;
  const CommandOutcome posted = run(
      R"(post /api/accounts '{"op":"create","kind":"card","name":"Visa","openingBalance":20,"currency":"USD"}')");
  EXPECT_EQ(posted.status, 0) << posted.err;
  EXPECT_TRUE(posted.out.starts_with("HTTP/1.1 200 OK\n")) << posted.out;
  EXPECT_NE(
      posted.out.find("HX-Trigger: {\"quorrel:toast\":{\"tone\":\"success\",\"message\":\"Account "
                      "added.\"}}\n"),
      std::string::npos)
      << posted.out;

  // A household that has not finished set-up is sent to the wizard.
  ASSERT_EQ(run(R"(op settings '{"setupComplete":true,"themeChosen":true}')").status, 0);
  const CommandOutcome home = run("get /");
  EXPECT_EQ(home.status, 0) << home.err;
  EXPECT_TRUE(home.out.starts_with("HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n"))
      << home.out;
  EXPECT_NE(home.out.find("\n\n<!doctype html>"), std::string::npos);
  EXPECT_NE(home.out.find("<title>Quorrel</title>"), std::string::npos);
  // The net worth: what the bank account holds less what the card owes.
  EXPECT_NE(home.out.find(R"(title="$1,214.50">$1.2k</p>)"), std::string::npos) << home.out;
}

TEST_F(PageCommands, ARefusedPostIsStillAnAnswer) {
  const CommandOutcome refused = run(R"(post /api/accounts '{"op":"create","kind":"bank"}')");
  EXPECT_EQ(refused.status, 0) << refused.err;
  EXPECT_TRUE(refused.out.starts_with("HTTP/1.1 422 Unprocessable Content\n")) << refused.out;
}

TEST_F(PageCommands, ARequestThatCannotBeMadeFailsWithAMessage) {
  const CommandOutcome relative = run("get calendar");
  EXPECT_EQ(relative.status, 1);
  EXPECT_EQ(relative.out, "");
  EXPECT_EQ(relative.err, "quorrel get: the path must start with /, as in / or /accounts\n");

  // A data directory that is a file cannot hold device storage.
  std::ofstream(directory_ / "file") << "x";
  const CommandOutcome blocked =
      quorrel::testing::runQuorrel("--data-dir '" + (directory_ / "file").string() + "' get /", "");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.out, "");
  EXPECT_TRUE(blocked.err.starts_with("quorrel get: ")) << blocked.err;
}

} // namespace
