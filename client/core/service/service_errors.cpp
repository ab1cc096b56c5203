// The texts of the service failures.
#include "client/core/service/service_errors.h"

namespace quorrel::service {

// Chooses the user-facing texts for rate limits and unreachable services, and strips the access
// token from support details. A wait of 30 gives "Try again in 30 seconds."
std::string rateLimitMessage(std::optional<std::int64_t> retryAfterSeconds) {
  if (!retryAfterSeconds) return "Too many requests. Try again in a moment.";
  return "Too many requests. Try again in " + std::to_string(*retryAfterSeconds) + " seconds.";
}

namespace {

// Timeouts and TLS failures share the general text; reason_ still tells them apart.
const char* offlineMessage(OfflineReason reason) {
  if (reason == OfflineReason::NotConfigured) return "No online service is set up for this app.";
  return "Could not reach the service. Check your connection and try again.";
}

} // namespace

OfflineError::OfflineError(OfflineReason reason, std::string supportDetail)
    : ServiceFailure(offlineMessage(reason), 0, {}, std::move(supportDetail)), reason_(reason) {}

std::string redactToken(std::string text, std::string_view token) {
  // An empty token would be found at every position and the loop would never end.
  if (token.empty()) return text;
  constexpr std::string_view replacement = "<redacted>";
  // The search resumes behind the replacement, so a token such as "red" is not found again inside
  // it.
  for (auto at = text.find(token); at != std::string::npos;
       at = text.find(token, at + replacement.size()))
    text.replace(at, token.size(), replacement);
  return text;
}

} // namespace quorrel::service
