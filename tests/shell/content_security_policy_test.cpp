// The policy text of both kinds, directive by directive in their fixed order.
#include "shell/content_security_policy.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorrel::shell::contentSecurityPolicy;
using quorrel::shell::PolicyKind;
using quorrel::shell::PolicyOrigins;

// Pins the exact policy string that contentSecurityPolicy builds from a policy kind, a set of
// origins and a list of script digests. The same origins and digests go to both kinds, so the
// differences between the two full strings come from the kind alone. Those strings are compared
// whole, which makes directive order, spacing and the missing final semicolon part of the
// contract. A last case passes empty inputs and looks only at the joins.
const PolicyOrigins origins{"https://service.example", "https://qa.example",
                            "https://cdn.aggregator.example"};
const std::vector<std::string_view> digests{"'sha256-AAAA'", "'sha256-BBBB'"};

// The third origin is passed in but must not appear. Browsers that understand hashes ignore
// 'unsafe-inline' once a digest is listed.
TEST(ContentSecurityPolicy, ProductionListsTheDigestsAndTheServiceOrigins) {
  EXPECT_EQ(contentSecurityPolicy(PolicyKind::Production, origins, digests),
            "default-src 'self'; "
            "script-src 'self' 'unsafe-inline' 'sha256-AAAA' 'sha256-BBBB'; "
            "style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; "
            "font-src 'self'; "
            "connect-src 'self' https://service.example https://qa.example; "
            "frame-src 'self'; "
            "object-src 'none'; "
            "base-uri 'self'; "
            "frame-ancestors 'none'; "
            "form-action 'self'");
}

// The digests are passed here too and must be dropped, since listing one would make browsers
// ignore 'unsafe-inline'.
TEST(ContentSecurityPolicy, DevelopmentAdmitsTheDevelopmentServerAndTakesNoDigests) {
  EXPECT_EQ(contentSecurityPolicy(PolicyKind::Development, origins, digests),
            "default-src 'self'; "
            "script-src 'self' 'unsafe-inline' 'unsafe-eval' https://cdn.aggregator.example; "
            "style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; "
            "font-src 'self'; "
            "connect-src 'self' http://localhost:5180 ws://localhost:5180 "
            "https://service.example https://qa.example; "
            "frame-src 'self'; "
            "object-src 'none'; "
            "base-uri 'self'");
}

TEST(ContentSecurityPolicy, UnconfiguredOriginsAreLeftOut) {
  const std::string policy = contentSecurityPolicy(PolicyKind::Production, {}, {});
  EXPECT_NE(policy.find("script-src 'self' 'unsafe-inline'; style-src"), std::string::npos);
  EXPECT_NE(policy.find("connect-src 'self'; frame-src"), std::string::npos);
  // A double space would mean that an empty origin was joined in along with its separator.
  EXPECT_EQ(policy.find("  "), std::string::npos);
}

} // namespace
