// The routing and headers of app-scheme answers.
#include "shell/app_scheme_server.h"

#include "client/web/url_encoding.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <utility>

namespace quorrel::shell {

using web::percentDecode;

using platform::AppResponse;
using platform::Header;

namespace {

// Answers a request in steps: appLocation splits the URL, isRefusedPath turns away unwanted paths,
// and then the asset table or, failing that, the client supplies the answer. Refusals and static
// files are replied to at once; the client gets a callback that may run later and shares a
// OnceReply with the error path. Each of these routes goes through finish, so the policy header, a
// missing Content-Type and the HEAD rule are handled in one place.
bool sameHeaderName(std::string_view left, std::string_view right) {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](unsigned char a, unsigned char b) {
           return std::tolower(a) == std::tolower(b);
         });
}

// Drops every header of this name, in whatever case, before adding the new one, so exactly one is
// left.
void setHeader(std::vector<Header>& headers, std::string_view name, std::string value) {
  std::erase_if(headers, [&](const Header& header) { return sameHeaderName(header.first, name); });
  headers.emplace_back(std::string(name), std::move(value));
}

bool hasHeader(const std::vector<Header>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const Header& header) { return sameHeaderName(header.first, name); });
}

AppResponse plainText(int status, std::string text) {
  return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(text)};
}

bool hasRefusedText(std::string_view path) {
  return path.find("..") != std::string_view::npos || path.find('\\') != std::string_view::npos ||
         path.find('\0') != std::string_view::npos;
}

class OnceReply {
public:
  explicit OnceReply(platform::AppReply reply) : reply_(std::move(reply)) {}
  void send(AppResponse response) {
    // exchange returns the old value, so of several sends, even on different threads, just the
    // first sees false and calls reply_.
    if (!sent_.exchange(true)) reply_(std::move(response));
  }

private:
  platform::AppReply reply_;
  std::atomic<bool> sent_{false};
};

} // namespace

bool isRefusedPath(std::string_view path) {
  // The raw test lets "/%2e%2e/x" through; decoded it is "/../x" and is refused. The match is on
  // text, not path segments, so "/a..b" is refused too.
  return hasRefusedText(path) || hasRefusedText(percentDecode(path));
}

std::optional<AppLocation> appLocation(std::string_view uri) {
  if (!uri.starts_with(appOrigin)) return std::nullopt;
  std::string_view rest = uri.substr(appOrigin.size());
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#')
    return std::nullopt;
  // The fragment goes first, so a '?' inside it is not taken for a query: "/a/b?x=1#top" becomes
  // "/a/b?x=1", then "/a/b" and "x=1".
  rest = rest.substr(0, rest.find('#'));
  const std::size_t question = rest.find('?');
  AppLocation location{std::string(rest.substr(0, question)), ""};
  if (question != std::string_view::npos) location.query = std::string(rest.substr(question + 1));
  // push_back rather than assigning "/": GCC 12 warns wrongly (-Wrestrict) on the assignment.
  if (location.path.empty()) location.path.push_back('/');
  return location;
}

AppSchemeServer::AppSchemeServer(const platform::AssetTable& assets, platform::AppRequests& client,
                                 std::string contentSecurityPolicy)
    : assets_(assets), client_(client), policy_(std::move(contentSecurityPolicy)) {}

AppResponse AppSchemeServer::finish(AppResponse response, std::string_view method) const {
  // Replaces a policy the client may have set itself.
  setHeader(response.headers, "Content-Security-Policy", policy_);
  if (!hasHeader(response.headers, "Content-Type"))
    response.headers.emplace_back("Content-Type", "application/octet-stream");
  // Comes last, so a HEAD answer keeps the status and headers that GET would get.
  if (method == "HEAD") response.body.clear();
  return response;
}

AppResponse AppSchemeServer::staticFile(const platform::Asset& asset,
                                        std::string_view method) const {
  if (method != "GET" && method != "HEAD") {
    AppResponse refused = plainText(405, "Method not allowed");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  try {
    return {200,
            {{"Content-Type", std::string(platform::contentTypeForPath(asset.path))}},
            platform::decompress(asset)};
  } catch (const platform::AssetError& error) {
    return plainText(500, error.what());
  }
}

void AppSchemeServer::answer(std::string_view uri, std::string method, std::vector<Header> headers,
                             std::string body, platform::AppReply reply) {
  const std::optional<AppLocation> location = appLocation(uri);
  if (!location || isRefusedPath(location->path)) {
    reply(finish(plainText(404, "Not found"), method));
    return;
  }
  // The table is searched by the decoded path, while the client below receives the path still
  // encoded.
  if (const platform::Asset* asset = assets_.findStaticFile(percentDecode(location->path))) {
    reply(finish(staticFile(*asset, method), method));
    return;
  }
  // The client may answer later and on another thread; a client that throws, or answers twice,
  // still yields exactly one reply.
  auto once = std::make_shared<OnceReply>(std::move(reply));
  platform::AppRequest request{method, location->path, location->query, std::move(headers),
                               std::move(body)};
  try {
    client_.answer(std::move(request), [this, method, once](AppResponse response) {
      once->send(finish(std::move(response), method));
    });
  } catch (const std::exception&) {
    // If the client had already answered before throwing, this reply is dropped.
    once->send(finish(plainText(500, "Something went wrong."), method));
  }
}

} // namespace quorrel::shell
