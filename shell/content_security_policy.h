// The content-security policy sent with every answer of the app scheme.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorrel::shell {

// Development builds (QUORREL_DEVELOPMENT_POLICY) relax the policy for a client served by the
// development server; every other build uses the production policy.
enum class PolicyKind { Production, Development };

// Origins named by the policy, each "scheme://host[:port]"; an empty one is left out.
struct PolicyOrigins {
  std::string service;
  std::string qaService;
  // Only the development policy admits the bank aggregator's script.
  std::string aggregatorScript;
};

// The policy text: directives separated by "; " in a fixed order. The production policy adds
// `scriptDigests` to script-src; with digests present the web view ignores 'unsafe-inline', so
// only listed inline scripts run. The development policy takes no digests.
std::string contentSecurityPolicy(PolicyKind kind, const PolicyOrigins& origins,
                                  std::span<const std::string_view> scriptDigests);

} // namespace quorrel::shell
