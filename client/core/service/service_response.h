// What the service answered, and how a failure answer becomes a service error.
#pragma once

#include "client/core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::service {

struct ServiceResponse {
  int status = 0;
  // Header names in lower case, in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  // The parsed JSON body; null when the body was empty or not JSON (see bodyIsJson).
  json::Document body;
  bool bodyIsJson = false;

  bool ok() const { return status >= 200 && status < 300; }
  // The first header of that (lower-case) name.
  std::optional<std::string_view> header(std::string_view name) const;
  // The retry-after header as whole seconds; nullopt when it is missing or not a number of
  // seconds (the date form included).
  std::optional<std::int64_t> retryAfterSeconds() const;
};

// The failure body's `message` when it is a non-empty text.
std::optional<std::string> failureMessage(const json::Value& body);
// The failure body's `code` when it is a non-empty text that is not a database code (those
// start with "PT").
std::string failureCode(const json::Value& body);
// The failure body's text `details`.
std::string failureDetails(const json::Value& body);

// A message template with "{status}" replaced by the status, as in
// "Failed to pull the finance document (HTTP {status}).".
std::string withStatus(std::string_view messageTemplate, int status);

inline constexpr std::string_view genericFailureMessage =
    "The service request failed (HTTP {status}).";

// Throws the error a failure answer stands for: RateLimitError on 429, else ServiceError with the
// body's message or, without one, `fallbackMessage` (a template, see withStatus).
[[noreturn]] void raiseServiceError(const ServiceResponse& response,
                                    std::string_view fallbackMessage = genericFailureMessage,
                                    std::string supportDetail = {});

} // namespace quorrel::service
