// Tests of the service client against a stand-in service on a loopback port.
#include "client/core/json_access.h"
#include "client/core/service/service_client.h"
#include "client/core/service/service_query.h"
#include "client/core/service/support_call.h"
#include "tests/core/service/loopback_server.h"
#include "tests/core/service/self_signed_certificate.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace quorrel::service {
namespace {

using testing::LoopbackServer;

json::Document parsed(std::string_view text) {
  return json::parse(text);
}

std::string text(const json::Value& value, std::string_view key) {
  return std::string(json::stringMember(value, key));
}

void answerJson(httplib::Response& response, const json::Value& value, int status = 200) {
  response.status = status;
  response.set_content(json::stringify(value), "application/json");
}

// What the stand-in saw of a request, sent back as JSON; absent headers are null.
void echo(const httplib::Request& request, httplib::Response& response) {
  json::Document seen(rapidjson::kObjectType);
  auto& allocator = seen.GetAllocator();
  json::setMember(seen, "method", request.method, allocator);
  for (const char* name : {"accept", "content-type", "authorization", "cookie"}) {
    if (request.has_header(name))
      json::setMember(seen, name, request.get_header_value(name), allocator);
    else
      json::setMember(seen, name, json::Value(), allocator);
  }
  json::setMember(seen, "body",
                  request.body.empty() ? json::Value()
                                       : json::deepCopy(parsed(request.body), allocator),
                  allocator);
  answerJson(response, seen);
}

class ServiceClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto& server = service_.server();
    server.Get("/api/echo", echo);
    server.Post("/api/echo", echo);
    server.Put("/api/echo", echo);
    server.Get("/api/sign-in", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Set-Cookie", "session=s1; Path=/; HttpOnly");
      response.set_content("{}", "application/json");
    });
    // Answers with the status, body and retry-after given in the query.
    server.Get("/api/fail", [](const httplib::Request& request, httplib::Response& response) {
      response.status = std::stoi(request.get_param_value("status"));
      if (request.has_param("retry"))
        response.set_header("Retry-After", request.get_param_value("retry"));
      response.set_content(request.get_param_value("body"), "application/json");
    });
    server.Get("/api/moved", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(service_.origin() + "/api/echo");
    });
    server.Get("/api/slow", [this](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(gateLock_);
      gateChanged_.wait(lock, [this] { return gateOpen_; });
      response.set_content("{}", "application/json");
    });
    // Function calls: "echo_params" answers its params as the result, "no_result" answers {},
    // "refuse" fails with a message, "refuse_quietly" fails without a JSON body.
    auto functions = [](const httplib::Request& request, httplib::Response& response) {
      json::Document call = parsed(request.body);
      std::string function = text(call, "fn");
      if (function == "refuse") {
        answerJson(response, parsed(R"({"message":"Ticket is closed.","code":"FIN_CLOSED"})"), 409);
      } else if (function == "refuse_quietly") {
        response.status = 503;
        response.set_content("upstream down", "text/plain");
      } else if (function == "no_result") {
        answerJson(response, parsed("{}"));
      } else {
        json::Document answer(rapidjson::kObjectType);
        json::setMember(answer, "result",
                        json::deepCopy(*json::member(call, "params"), answer.GetAllocator()),
                        answer.GetAllocator());
        answerJson(response, answer);
      }
    };
    server.Post("/api/finance/keys", functions);
    server.Post("/api/support", functions);
    service_.start();
  }

  void TearDown() override {
    std::lock_guard lock(gateLock_);
    gateOpen_ = true;
    gateChanged_.notify_all();
  }

  ServiceSettings settings() const {
    ServiceSettings settings;
    settings.origin = service_.origin();
    settings.plainHttp = PlainHttp::AllowedOnLoopback;
    return settings;
  }

  // The gate holds /api/slow answers until the test ends; it outlives the server's threads.
  std::mutex gateLock_;
  std::condition_variable gateChanged_;
  bool gateOpen_ = false;
  LoopbackServer service_;
};

TEST_F(ServiceClientTest, SendsJsonHeadersBodyAndBearerToken) {
  ServiceClient client(settings());
  client.setAccessToken("token.abc-1");
  json::Document body =
      parsed(R"({"doc":{"accounts":[],"note":"caf\u00e9 \"quoted\""},"expectedVersion":3})");
  json::Document seen = client.request(HttpMethod::Put, "/api/echo", &body);
  EXPECT_EQ(text(seen, "method"), "PUT");
  EXPECT_EQ(text(seen, "accept"), "application/json");
  EXPECT_EQ(text(seen, "content-type"), "application/json");
  EXPECT_EQ(text(seen, "authorization"), "Bearer token.abc-1");
  EXPECT_EQ(json::stringify(*json::member(seen, "body")), json::stringify(body));

  client.setAccessToken("");
  seen = client.request(HttpMethod::Get, "/api/echo");
  EXPECT_EQ(text(seen, "method"), "GET");
  EXPECT_TRUE(json::member(seen, "content-type")->IsNull());
  EXPECT_TRUE(json::member(seen, "authorization")->IsNull());
  EXPECT_TRUE(json::member(seen, "body")->IsNull());

  EXPECT_THROW(client.setAccessToken("abc\r\nx-injected: 1"), std::invalid_argument);
}

TEST_F(ServiceClientTest, KeepsCookiesForAllRequestsOfOneClient) {
  ServiceClient client(settings());
  EXPECT_TRUE(json::member(client.request(HttpMethod::Get, "/api/echo"), "cookie")->IsNull());
  client.request(HttpMethod::Get, "/api/sign-in");

  // Requests from worker threads share the jar.
  std::vector<std::string> cookies(4);
  std::vector<std::thread> workers;
  for (auto& cookie : cookies)
    workers.emplace_back([&client, &cookie] {
      for (int i = 0; i < 5; ++i)
        cookie = text(client.request(HttpMethod::Post, "/api/echo"), "cookie");
    });
  for (auto& worker : workers)
    worker.join();
  for (const auto& cookie : cookies)
    EXPECT_EQ(cookie, "session=s1");

  ServiceClient other(settings());
  EXPECT_TRUE(json::member(other.request(HttpMethod::Get, "/api/echo"), "cookie")->IsNull());
}

// The path of a stand-in answer with that status, body and (unless null) retry-after header.
std::string failurePath(int status, std::string_view body, const char* retryAfter = nullptr) {
  std::string path = "/api/fail";
  appendQueryParameter(path, "status", std::to_string(status));
  appendQueryParameter(path, "body", body);
  if (retryAfter != nullptr) appendQueryParameter(path, "retry", retryAfter);
  return path;
}

TEST_F(ServiceClientTest, TurnsFailureAnswersIntoServiceErrors) {
  struct Case {
    int status;
    const char* body;
    const char* message;
    const char* code;
    const char* details;
  };
  const Case cases[] = {
      {403, R"({"message":"Enter your code.","code":"FIN_MFA_REQUIRED"})", "Enter your code.",
       "FIN_MFA_REQUIRED", ""},
      {500, R"({"code":"FIN_BROKEN"})", "Failed to pull (HTTP 500).", "FIN_BROKEN", ""},
      {422, R"({"message":"Refused.","code":"PT403"})", "Refused.", "", ""},
      {412, R"({"code":"FIN_X","details":"FIN_STALE_DATA_KEY"})", "Failed to pull (HTTP 412).",
       "FIN_X", "FIN_STALE_DATA_KEY"},
      {502, "<html>Bad gateway</html>", "Failed to pull (HTTP 502).", "", ""},
      {404, "", "Failed to pull (HTTP 404).", "", ""},
      {401, R"({"message":""})", "Failed to pull (HTTP 401).", "", ""},
  };
  ServiceClient client(settings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      client.request(HttpMethod::Get, failurePath(c.status, c.body), nullptr,
                     "Failed to pull (HTTP {status}).");
      ADD_FAILURE() << "no error";
    } catch (const RateLimitError&) {
      ADD_FAILURE() << "not a rate limit";
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.status(), c.status);
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.code(), c.code);
      EXPECT_EQ(error.details(), c.details);
    }
  }
}

TEST_F(ServiceClientTest, ReportsRateLimitsWithTheSecondsToWait) {
  struct Case {
    const char* retryAfter;
    std::optional<std::int64_t> seconds;
    const char* message;
  };
  const Case cases[] = {
      {"7", 7, "Too many requests. Try again in 7 seconds."},
      {nullptr, std::nullopt, "Too many requests. Try again in a moment."},
      {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt, "Too many requests. Try again in a moment."},
      {"-3", std::nullopt, "Too many requests. Try again in a moment."},
  };
  ServiceClient client(settings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retryAfter ? c.retryAfter : "no header");
    try {
      client.request(HttpMethod::Get, failurePath(429, R"({"message":"Slow down"})", c.retryAfter));
      ADD_FAILURE() << "no error";
    } catch (const RateLimitError& error) {
      EXPECT_EQ(error.status(), 429);
      EXPECT_EQ(error.retryAfterSeconds(), c.seconds);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(ServiceClientTest, SendLeavesFailureStatusesToTheCallerAndFollowsNoRedirect) {
  ServiceClient client(settings());
  ServiceResponse conflict = client.send(HttpMethod::Get, failurePath(409, "{}", "2"));
  EXPECT_EQ(conflict.status, 409);
  EXPECT_TRUE(conflict.bodyIsJson);
  EXPECT_EQ(conflict.header("retry-after"), "2");

  ServiceResponse moved = client.send(HttpMethod::Get, "/api/moved");
  EXPECT_EQ(moved.status, 302);
  EXPECT_FALSE(moved.bodyIsJson);
}

TEST_F(ServiceClientTest, CountsRequestsWithoutAnAnswerAsOffline) {
  auto reasonOf = [](const ServiceClient& client, std::string_view path) {
    try {
      client.send(HttpMethod::Get, path);
    } catch (const OfflineError& error) {
      EXPECT_EQ(error.status(), 0);
      return error.reason();
    }
    ADD_FAILURE() << "no error";
    return OfflineReason::NotConfigured;
  };

  EXPECT_EQ(reasonOf(ServiceClient(ServiceSettings{}), "/api/echo"), OfflineReason::NotConfigured);

  ServiceSettings closed = settings();
  {
    LoopbackServer gone;
    gone.start();
    closed.origin = gone.origin();
  }
  EXPECT_EQ(reasonOf(ServiceClient(closed), "/api/echo"), OfflineReason::Unreachable);

  ServiceSettings impatient = settings();
  impatient.totalTimeout = std::chrono::milliseconds(100);
  EXPECT_EQ(reasonOf(ServiceClient(impatient), "/api/slow"), OfflineReason::TimedOut);

  ServiceSettings secure = settings();
  secure.origin = service_.origin("https");
  EXPECT_EQ(reasonOf(ServiceClient(secure), "/api/echo"), OfflineReason::SecureConnectionFailed);
}

TEST_F(ServiceClientTest, RefusesPathsBeforeSendingAnything) {
  ServiceClient client(settings());
  EXPECT_THROW(client.send(HttpMethod::Get, "//evil.example/api/echo"), RefusedPathError);
  EXPECT_THROW(client.send(HttpMethod::Get, "/api/../echo"), RefusedPathError);
  // A caller's mistake shows even when no service is configured.
  EXPECT_THROW(ServiceClient(ServiceSettings{}).send(HttpMethod::Get, "/echo"), RefusedPathError);
}

TEST(ServiceClient, RefusesPlainHttpUnlessLoopbackAndAllowed) {
  EXPECT_THROW(ServiceClient(
                   {.origin = "http://service.example", .plainHttp = PlainHttp::AllowedOnLoopback}),
               ServiceSetupError);
  EXPECT_THROW(ServiceClient({.origin = "http://127.0.0.1:8080"}), ServiceSetupError);
  EXPECT_NO_THROW(ServiceClient(
      {.origin = "http://127.0.0.1:8080", .plainHttp = PlainHttp::AllowedOnLoopback}));
}

TEST(ServiceClient, RefusesAPeerWithoutATrustedCertificate) {
  auto certificate = testing::makeSelfSignedCertificate();
  LoopbackServer service(
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()));
  std::atomic<bool> answered = false;
  service.server().Get("/api/echo",
                       [&answered](const httplib::Request&, httplib::Response& response) {
                         answered = true;
                         response.set_content("{}", "application/json");
                       });
  service.start();

  ServiceClient client({.origin = service.origin("https")});
  try {
    client.send(HttpMethod::Get, "/api/echo");
    ADD_FAILURE() << "an untrusted peer was accepted";
  } catch (const OfflineError& error) {
    EXPECT_EQ(error.reason(), OfflineReason::SecureConnectionFailed);
  }
  EXPECT_FALSE(answered);
}

TEST_F(ServiceClientTest, CallsFunctionsAndReturnsTheirResult) {
  ServiceClient client(settings());
  json::Document params = parsed(R"({"p_email":"a@b.example","p_kdf_iterations":600000})");
  EXPECT_EQ(json::stringify(client.call("/api/finance/keys", "finance_get_member_pubkey", params)),
            json::stringify(params));
  EXPECT_TRUE(client.call("/api/finance/keys", "no_result", params).IsNull());
  try {
    client.call("/api/finance/keys", "refuse_quietly", params,
                "Key operation failed (HTTP {status}).");
    ADD_FAILURE() << "no error";
  } catch (const ServiceError& error) {
    EXPECT_STREQ(error.what(), "Key operation failed (HTTP 503).");
  }
}

TEST_F(ServiceClientTest, RaisesSupportErrorsForSupportCalls) {
  ServiceClient client(settings());
  json::Document params = parsed(R"({"p_app":"finance"})");
  EXPECT_EQ(json::stringify(callSupport(client, "support_list_tickets", params)),
            R"({"p_app":"finance"})");

  struct Case {
    const char* function;
    int status;
    const char* message;
    const char* code;
  };
  const Case cases[] = {
      {"refuse", 409, "Ticket is closed.", "FIN_CLOSED"},
      {"refuse_quietly", 503, "Support request failed (HTTP 503).", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    try {
      callSupport(client, c.function, params);
      ADD_FAILURE() << "no error";
    } catch (const SupportError& error) {
      EXPECT_EQ(error.status(), c.status);
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.code(), c.code);
    }
  }

  try {
    callSupport(ServiceClient(ServiceSettings{}), "support_list_tickets", params);
    ADD_FAILURE() << "no error";
  } catch (const SupportError& error) {
    EXPECT_STREQ(error.what(), "Could not reach support.");
    EXPECT_EQ(error.status(), 0);
  }
}

} // namespace
} // namespace quorrel::service
