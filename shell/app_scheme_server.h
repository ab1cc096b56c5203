// Answers the web view's requests for quorrel://app/...: the embedded static files first, then
// the client; every answer carries the content-security policy and a Content-Type.
#pragma once

#include "client/platform/app_requests.h"
#include "client/platform/asset_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::shell {

inline constexpr std::string_view appScheme = "quorrel";
inline constexpr std::string_view appOrigin = "quorrel://app";

// The server must outlive every reply the client still owes.
class AppSchemeServer {
public:
  AppSchemeServer(const platform::AssetTable& assets, platform::AppRequests& client,
                  std::string contentSecurityPolicy);

  // `uri` is the whole request URL. Answers "not found" for another host of the scheme and for
  // a refused path. `reply` is called exactly once, on whatever thread the client answers on.
  void answer(std::string_view uri, std::string method, std::vector<platform::Header> headers,
              std::string body, platform::AppReply reply);

private:
  platform::AppResponse staticFile(const platform::Asset& asset, std::string_view method) const;
  platform::AppResponse finish(platform::AppResponse response, std::string_view method) const;

  const platform::AssetTable& assets_;
  platform::AppRequests& client_;
  std::string policy_;
};

// The path and query of a quorrel://app URL: {"/a/b", "x=1"}; nothing for another scheme or host.
struct AppLocation {
  std::string path;
  std::string query;
};
std::optional<AppLocation> appLocation(std::string_view uri);

// True for a path that is never served: one with "..", a backslash or a NUL, before or after
// percent-decoding.
bool isRefusedPath(std::string_view path);

} // namespace quorrel::shell
