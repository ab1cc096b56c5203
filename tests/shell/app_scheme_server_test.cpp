// The app scheme's answers: embedded files byte for byte, refused paths, the client's answers
// passed through, and the policy and Content-Type on every one.
#include "shell/app_scheme_server.h"
#include "shell/product_assets.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorrel::testing {
// Drives AppSchemeServer with whole addresses and inspects the reply to each. The fixture places
// the server between the embedded test assets and a RecordingClient: an address naming a static
// file is answered from the assets, a refused one ends in 404, and other paths reach the client.
// The client's recorded requests and settable response show what passed through in either
// direction. The two AssetTable tests at the end use the table and its decompression directly,
// without a server.
const platform::AssetTable& shellTestAssets();
}

namespace {

using quorrel::platform::AppReply;
using quorrel::platform::AppRequest;
using quorrel::platform::AppResponse;
using quorrel::platform::Header;
using quorrel::shell::AppSchemeServer;

// Given to the server and also compared with its answers, so both sides of the check come from one
// string.
constexpr const char* policy = "default-src 'self'";

// Binary mode rules out any translation of line ends, since bodies are compared byte for byte. A
// file that cannot be opened yields an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Names are matched case-sensitively, so "content-security-policy" and "Content-Security-Policy"
// count as two headers; the policy test depends on that. The loop runs through the whole list
// instead of stopping at the first match, so that a duplicate is reported. An absent header gives
// nullopt.
std::optional<std::string> header(const AppResponse& response, std::string_view name) {
  std::optional<std::string> found;
  for (const Header& entry : response.headers) {
    if (entry.first == name) {
      EXPECT_FALSE(found) << "two " << name << " headers";
      found = entry.second;
    }
  }
  return found;
}

// Records what reaches it and answers with a fixed response, now or from another thread.
class RecordingClient final : public quorrel::platform::AppRequests {
public:
  void answer(AppRequest request, AppReply reply) override {
    // Recorded before the throw, so a request that makes the client fail is still counted.
    requests.push_back(request);
    if (throws) throw std::runtime_error("the client broke");
    if (answerLater) {
      // Joining at once means the reply runs on another thread but has ended before answer()
      // returns. That lets ask() collect it in a local vector without a lock.
      std::thread([reply, response = response] { reply(response); }).join();
    } else {
      reply(response);
    }
  }
  std::vector<AppRequest> requests;
  AppResponse response{200, {{"Content-Type", "text/html; charset=utf-8"}}, "<p>client</p>"};
  bool throws = false;
  bool answerLater = false;
};

class AppScheme : public ::testing::Test {
protected:
  // Expects exactly one reply by the time the server's answer() returns. Collecting into a vector
  // exposes both a missing and a doubled reply through the count; with none, a default response is
  // returned so that front() is not called on an empty vector.
  AppResponse ask(std::string_view uri, std::string method = "GET", std::string body = "") {
    std::vector<AppResponse> replies;
    server.answer(uri, std::move(method), {{"Accept", "*/*"}}, std::move(body),
                  [&](AppResponse response) { replies.push_back(std::move(response)); });
    EXPECT_EQ(replies.size(), 1u) << uri;
    return replies.empty() ? AppResponse{} : replies.front();
  }

  // Declared ahead of the server, which is constructed with it: members are built in this order
  // and destroyed in reverse.
  RecordingClient client;
  AppSchemeServer server{quorrel::testing::shellTestAssets(), client, policy};
};

TEST_F(AppScheme, ServesEveryEmbeddedFileAsItIsOnDisk) {
  const struct {
    const char* path;
    const char* type;
  } files[] = {
      {"/page.html", "text/html; charset=utf-8"},
      {"/styles/site.css", "text/css; charset=utf-8"},
      {"/app.js", "text/javascript; charset=utf-8"},
      {"/pixel.png", "image/png"},
  };
  for (const auto& file : files) {
    // The added query and fragment must play no part in finding the file.
    const AppResponse response = ask(std::string("quorrel://app") + file.path + "?v=1#top");
    EXPECT_EQ(response.status, 200) << file.path;
    EXPECT_EQ(response.body, readFile(std::string(FIXTURE_DIR "/static") + file.path)) << file.path;
    EXPECT_EQ(header(response, "Content-Type"), file.type) << file.path;
    EXPECT_EQ(header(response, "Content-Security-Policy"), policy) << file.path;
  }
  EXPECT_TRUE(client.requests.empty());
}

TEST_F(AppScheme, RefusesPathsThatClimbAndOtherHosts) {
  // Covers plain and percent-encoded dots, an encoded slash, NUL and backslash, then a wrong host,
  // port or scheme. "a..b" is refused too, although its dots do not form a whole path segment.
  const char* refused[] = {
      "quorrel://app/../page.html",
      "quorrel://app/styles/../page.html",
      "quorrel://app/%2e%2e/page.html",
      "quorrel://app/styles/..%2Fpage.html",
      "quorrel://app/a..b",
      "quorrel://app/page%00.html",
      "quorrel://app/styles%5csite.css",
      "quorrel://app.evil/page.html",
      "quorrel://app:80/page.html",
      "quorrel://other/page.html",
      "https://app/page.html",
  };
  for (const char* uri : refused) {
    const AppResponse response = ask(uri);
    EXPECT_EQ(response.status, 404) << uri;
    EXPECT_EQ(header(response, "Content-Security-Policy"), policy) << uri;
  }
  // The message is evaluated only on failure, when there is a request for front() to return.
  EXPECT_TRUE(client.requests.empty()) << client.requests.front().path;
}

TEST_F(AppScheme, HandsEveryOtherPathToTheClientAndSendsItsAnswerAsItIs) {
  client.response = {201, {{"Location", "/next"}, {"Content-Type", "text/plain"}}, "made"};
  const AppResponse response = ask("quorrel://app/api/things?sort=date&x=%20", "POST", "{\"a\":1}");
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "made");
  EXPECT_EQ(header(response, "Location"), "/next");
  EXPECT_EQ(header(response, "Content-Type"), "text/plain");
  ASSERT_EQ(client.requests.size(), 1u);
  const AppRequest& request = client.requests.front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/things");
  // The query arrives without its question mark and still encoded: %20 has not become a space.
  EXPECT_EQ(request.query, "sort=date&x=%20");
  EXPECT_EQ(request.body, "{\"a\":1}");
  EXPECT_EQ(request.headers, (std::vector<Header>{{"Accept", "*/*"}}));

  // Templates are the client's to render, never files to fetch.
  ask("quorrel://app/card.html");
  EXPECT_EQ(client.requests.back().path, "/card.html");
  // An address with no path reaches the client as "/".
  ask("quorrel://app");
  EXPECT_EQ(client.requests.back().path, "/");
}

TEST_F(AppScheme, PutsItsOwnPolicyAndAContentTypeOnTheClientsAnswers) {
  // The client's policy is spelled in lower case and there is no Content-Type. The server must
  // therefore remove a header whose case differs from its own, not merely add another, and must
  // fill in the missing type.
  client.response = {200, {{"content-security-policy", "script-src *"}}, "x"};
  const AppResponse response = ask("quorrel://app/");
  EXPECT_EQ(header(response, "Content-Security-Policy"), policy);
  EXPECT_EQ(header(response, "content-security-policy"), std::nullopt);
  EXPECT_EQ(header(response, "Content-Type"), "application/octet-stream");
}

TEST_F(AppScheme, AnswersOnceWhenTheClientFailsOrAnswersLater) {
  client.throws = true;
  EXPECT_EQ(ask("quorrel://app/").status, 500);
  // Must be cleared first, because the client tests `throws` before `answerLater`.
  client.throws = false;
  client.answerLater = true;
  EXPECT_EQ(ask("quorrel://app/").body, "<p>client</p>");
}

TEST_F(AppScheme, HeadGetsNoBodyAndOtherMethodsNoFile) {
  const AppResponse head = ask("quorrel://app/styles/site.css", "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  // The path names an embedded file, so the server itself answers 405; the client would have
  // answered 200.
  const AppResponse post = ask("quorrel://app/styles/site.css", "POST");
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(header(post, "Allow"), "GET, HEAD");
}

TEST(AssetTable, RecordsTheDigestsOfScriptFilesAndInlineScripts) {
  const auto& assets = quorrel::testing::shellTestAssets();
  // Compared as a sequence, so the table's order counts too. A digest covers the exact bytes of a
  // script, so even a whitespace edit to a fixture script changes its entry.
  const std::vector<std::string_view> digests(assets.scriptDigests().begin(),
                                              assets.scriptDigests().end());
  // app.js, the inline script of page.html and the one of the template card.html.
  EXPECT_EQ(digests, (std::vector<std::string_view>{
                         "'sha256-ogmL2SsQv4uBbSS3VWsc6MSah50TBIkGXvEFHBfgQvY='",
                         "'sha256-oKJhYmpKZNlOnhrnb90LNJoPdsIqU2/N8zPHmI9EDoQ='",
                         "'sha256-pWfhmSox/u5IN/2mh4CD3TWdjrDjNOCyybGlAXjJuS0='"}));
  // Templates are found by bare name and are not static files. Static files are keyed with the
  // leading slash, so "page.html" finds nothing where "/page.html" would.
  EXPECT_NE(assets.findTemplate("card.html"), nullptr);
  EXPECT_EQ(assets.findStaticFile("/card.html"), nullptr);
  EXPECT_EQ(assets.findStaticFile("page.html"), nullptr);
}

TEST(AssetTable, RefusesADamagedFile) {
  static constexpr std::uint8_t garbage[] = {0x8b, 0x02, 0x80, 0x41, 0x42};
  const quorrel::platform::Asset damaged{quorrel::platform::AssetKind::StaticFile, "/x.txt",
                                         garbage, 10};
  // Damage has to surface as an AssetError, not as an empty or shortened result.
  EXPECT_THROW(quorrel::platform::decompress(damaged), quorrel::platform::AssetError);
}

} // namespace
