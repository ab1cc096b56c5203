// The client every cloud feature calls the hosted service through.
#pragma once

#include "client/core/json.h"
#include "client/core/service/service_errors.h"
#include "client/core/service/service_origin.h"
#include "client/core/service/service_response.h"
#include "client/core/service/service_settings.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quorrel::service {

class CurlSession;

enum class HttpMethod { Get, Post, Put, Patch, Delete };

// Sends JSON requests to /api/ paths of the configured origin over https, with certificate and
// host checks always on and redirects never followed. All requests of one client share one
// in-memory cookie jar. Every member may be called from several threads at once; a request
// blocks its thread until the answer is read or a timeout ends it.
class ServiceClient {
public:
  // Throws ServiceSetupError when the origin cannot be used (see ServiceOrigin::parse).
  explicit ServiceClient(ServiceSettings settings);
  ~ServiceClient();
  ServiceClient(const ServiceClient&) = delete;
  ServiceClient& operator=(const ServiceClient&) = delete;

  const ServiceOrigin& origin() const { return origin_; }
  bool configured() const { return origin_.configured(); }

  // The token sent as "authorization: Bearer {token}" from now on; an empty text stops sending
  // it. Throws std::invalid_argument for a token that is not visible ASCII text, which could
  // otherwise break out of its header.
  void setAccessToken(std::string token);

  // Sends one request and returns any answer, whatever its status. `body`, when given, is sent as
  // JSON. Throws RefusedPathError (nothing sent) and OfflineError (no answer, or no service).
  ServiceResponse send(HttpMethod method, std::string_view path,
                       const json::Value* body = nullptr) const;

  // Like send, for callers that only want a successful answer: returns its JSON body (null when
  // it was empty or not JSON) and raises the service error of any other answer (see
  // raiseServiceError), with `fallbackMessage` when the body has no message.
  json::Document request(HttpMethod method, std::string_view path,
                         const json::Value* body = nullptr,
                         std::string_view fallbackMessage = genericFailureMessage) const;

  // The function-call form: POSTs {fn, params} to `path` and returns the answer's `result` (null
  // when it has none). Failures as for request.
  json::Document call(std::string_view path, std::string_view function, const json::Value& params,
                      std::string_view fallbackMessage = genericFailureMessage) const;

private:
  std::string accessToken() const;

  ServiceSettings settings_;
  ServiceOrigin origin_;
  // Shared with requests in flight, so the jar outlives them even if the client goes first.
  std::shared_ptr<CurlSession> session_;
  mutable std::mutex tokenLock_;
  std::string accessToken_;
};

} // namespace quorrel::service
