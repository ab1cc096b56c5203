// Builds the policy text directive by directive.
#include "shell/content_security_policy.h"

#include <initializer_list>
#include <utility>

namespace quorrel::shell {

namespace {

// The development server: the loopback host, port 5180.
constexpr std::string_view developmentServerHttp = "http://localhost:5180";
constexpr std::string_view developmentServerSocket = "ws://localhost:5180";

class PolicyText {
public:
  void directive(std::string_view name, std::initializer_list<std::string_view> sources) {
    if (!text_.empty()) text_ += "; ";
    text_ += name;
    for (std::string_view source : sources)
      append(source);
  }
  // Adds sources to the directive written last.
  void append(std::string_view source) {
    if (source.empty()) return;
    text_ += ' ';
    text_ += source;
  }
  std::string take() { return std::move(text_); }

private:
  std::string text_;
};

} // namespace

std::string contentSecurityPolicy(PolicyKind kind, const PolicyOrigins& origins,
                                  std::span<const std::string_view> scriptDigests) {
  const bool production = kind == PolicyKind::Production;
  PolicyText policy;
  policy.directive("default-src", {"'self'"});
  if (production) {
    policy.directive("script-src", {"'self'", "'unsafe-inline'"});
    for (std::string_view digest : scriptDigests)
      policy.append(digest);
  } else {
    policy.directive("script-src",
                     {"'self'", "'unsafe-inline'", "'unsafe-eval'", origins.aggregatorScript});
  }
  policy.directive("style-src", {"'self'", "'unsafe-inline'"});
  policy.directive("img-src", {"'self'", "data:", "blob:"});
  policy.directive("font-src", {"'self'"});
  // The bridge to native code is WebKit's script message handler, not a network origin, so it
  // needs no place here.
  if (production)
    policy.directive("connect-src", {"'self'", origins.service, origins.qaService});
  else
    policy.directive("connect-src", {"'self'", developmentServerHttp, developmentServerSocket,
                                     origins.service, origins.qaService});
  policy.directive("frame-src", {"'self'"});
  policy.directive("object-src", {"'none'"});
  policy.directive("base-uri", {"'self'"});
  if (production) {
    policy.directive("frame-ancestors", {"'none'"});
    policy.directive("form-action", {"'self'"});
  }
  return policy.take();
}

} // namespace quorrel::shell
