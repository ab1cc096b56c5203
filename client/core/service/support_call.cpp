// Function calls to the support endpoint.
#include "client/core/service/support_call.h"

#include "client/core/service/function_call.h"

namespace quorrel::service {

// Posts one function call to the support path and sorts the outcome: a 2xx body goes through
// functionCallResult, another status becomes a SupportError.
json::Document callSupport(const ServiceClient& client, std::string_view function,
                           const json::Value& params) {
  json::Document body = functionCallBody(function, params);
  ServiceResponse response;
  try {
    response = client.send(HttpMethod::Post, supportPath, &body);
  } catch (const OfflineError& offline) {
    // Status 0 marks that no answer came. Only OfflineError is caught, so other exceptions from
    // send reach the caller unchanged.
    throw SupportError("Could not reach support.", 0, {}, offline.supportDetail());
  }
  if (!response.ok())
    throw SupportError(
        failureMessage(response.body)
            .value_or(withStatus("Support request failed (HTTP {status}).", response.status)),
        response.status, failureCode(response.body),
        std::string(function) + ": HTTP " + std::to_string(response.status));
  return functionCallResult(response.body);
}

} // namespace quorrel::service
