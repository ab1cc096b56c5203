// Tests of the service origin, the paths allowed on it, query parameters and the settings.
#include "client/core/service/service_errors.h"
#include "client/core/service/service_origin.h"
#include "client/core/service/service_query.h"
#include "client/core/service/service_settings.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace quorrel::service {
namespace {

TEST(ServiceOrigin, AcceptsBareHttpsOriginsAndLoopbackHttpOnlyWhenAllowed) {
  struct Case {
    const char* origin;
    PlainHttp plainHttp;
    const char* expected; // nullptr: refused
  };
  const Case cases[] = {
      {"https://service.example", PlainHttp::Refused, "https://service.example"},
      {"https://Service.Example:8443/", PlainHttp::Refused, "https://service.example:8443"},
      {"https://127.0.0.1:9", PlainHttp::Refused, "https://127.0.0.1:9"},
      {"http://127.0.0.1:8080", PlainHttp::AllowedOnLoopback, "http://127.0.0.1:8080"},
      {"http://localhost:8080", PlainHttp::AllowedOnLoopback, "http://localhost:8080"},
      {"http://[::1]:8080", PlainHttp::AllowedOnLoopback, "http://[::1]:8080"},
      {"http://127.0.0.1:8080", PlainHttp::Refused, nullptr},
      {"http://service.example", PlainHttp::AllowedOnLoopback, nullptr},
      {"http://127.0.0.2", PlainHttp::AllowedOnLoopback, nullptr},
      {"http://localhost.service.example", PlainHttp::AllowedOnLoopback, nullptr},
      {"ftp://service.example", PlainHttp::AllowedOnLoopback, nullptr},
      {"service.example", PlainHttp::Refused, nullptr},
      {"https://service.example/api", PlainHttp::Refused, nullptr},
      {"https://service.example?x=1", PlainHttp::Refused, nullptr},
      {"https://service.example#x", PlainHttp::Refused, nullptr},
      {"https://user:secret@service.example", PlainHttp::Refused, nullptr},
      {"https://service example", PlainHttp::Refused, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    if (c.expected == nullptr) {
      EXPECT_THROW(ServiceOrigin::parse(c.origin, c.plainHttp), ServiceSetupError);
    } else {
      EXPECT_EQ(ServiceOrigin::parse(c.origin, c.plainHttp).text(), c.expected);
    }
  }
  EXPECT_FALSE(ServiceOrigin::parse("", PlainHttp::Refused).configured());
}

TEST(ServiceOrigin, JoinsOnlyApiPathsThatStayOnTheOrigin) {
  auto origin = ServiceOrigin::parse("https://service.example", PlainHttp::Refused);
  EXPECT_EQ(origin.endpoint("/api/finance/document?history=list&limit=5"),
            "https://service.example/api/finance/document?history=list&limit=5");
  EXPECT_EQ(origin.endpoint("/api/support"), "https://service.example/api/support");

  const char* refused[] = {
      "api/support",
      "/apix/support",
      "/",
      "//evil.example/api/x",
      "https://evil.example/api/x",
      "/api@evil.example/x",
      "/api/\\evil.example/x",
      "/api/x\r\nhost: evil.example",
      "/api/x y",
      "/api/x\x7f",
      "/api/caf\xc3\xa9",
      "/api/x#fragment",
      "/api/../admin",
      "/api/./x",
      "/api/%2e%2E/admin",
      "/api/x/..?q=1",
  };
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_THROW(origin.endpoint(path), RefusedPathError);
  }
}

TEST(ServiceQuery, EncodesNamesAndValues) {
  std::string path = "/api/finance/document";
  appendQueryParameter(path, "history", "list");
  appendQueryParameter(path, "since", "2026-01-01T00:00:00+02:00");
  appendQueryParameter(path, "a b&c", "é/?#");
  EXPECT_EQ(path, "/api/finance/document?history=list&since=2026-01-01T00%3A00%3A00%2B02%3A00"
                  "&a%20b%26c=%C3%A9%2F%3F%23");
  EXPECT_NO_THROW(checkServicePath(path));
}

TEST(ServiceSettings, EnvironmentReplacesTheBuiltInOrigin) {
  setenv("QUORREL_SERVICE_ORIGIN", "https://own.example", 1);
  EXPECT_EQ(defaultServiceSettings().origin, "https://own.example");
  setenv("QUORREL_SERVICE_ORIGIN", "", 1);
  EXPECT_EQ(defaultServiceSettings().origin, "");
  unsetenv("QUORREL_SERVICE_ORIGIN");
  EXPECT_EQ(defaultServiceSettings().plainHttp, PlainHttp::Refused);
}

TEST(ServiceErrors, RedactsEveryCopyOfTheToken) {
  EXPECT_EQ(redactToken("Bearer abc.def sent abc.def", "abc.def"),
            "Bearer <redacted> sent <redacted>");
  EXPECT_EQ(redactToken("nothing here", ""), "nothing here");
  EXPECT_EQ(rateLimitMessage(12), "Too many requests. Try again in 12 seconds.");
  EXPECT_EQ(rateLimitMessage(std::nullopt), "Too many requests. Try again in a moment.");
}

} // namespace
} // namespace quorrel::service
