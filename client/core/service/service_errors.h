// The failures a call to the hosted service ends with, each carrying what the person is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::service {

// Every failure of a service call: the message shown to the person (what()), the HTTP status (0
// when no answer came) and the service's FIN_ code (empty when it gave none).
class ServiceFailure : public std::runtime_error {
public:
  int status() const { return status_; }
  const std::string& code() const { return code_; }
  // Technical detail for a problem report. It never holds an access token.
  const std::string& supportDetail() const { return supportDetail_; }

protected:
  ServiceFailure(const std::string& message, int status, std::string code,
                 std::string supportDetail)
      : std::runtime_error(message), status_(status), code_(std::move(code)),
        supportDetail_(std::move(supportDetail)) {}

private:
  int status_;
  std::string code_;
  std::string supportDetail_;
};

// The service answered with a failure status.
class ServiceError : public ServiceFailure {
public:
  ServiceError(const std::string& message, int status, std::string code, std::string details = {},
               std::string supportDetail = {})
      : ServiceFailure(message, status, std::move(code), std::move(supportDetail)),
        details_(std::move(details)) {}
  // The body's text `details`, which some callers show in preference to the code.
  const std::string& details() const { return details_; }

private:
  std::string details_;
};

// "Too many requests. Try again in {n} seconds.", or "… in a moment." without a usable
// retry-after header.
std::string rateLimitMessage(std::optional<std::int64_t> retryAfterSeconds);

// The service answered 429. Callers with their own wording read the seconds.
class RateLimitError : public ServiceError {
public:
  RateLimitError(std::optional<std::int64_t> retryAfterSeconds, std::string code,
                 std::string details = {}, std::string supportDetail = {})
      : ServiceError(rateLimitMessage(retryAfterSeconds), 429, std::move(code), std::move(details),
                     std::move(supportDetail)),
        retryAfterSeconds_(retryAfterSeconds) {}
  std::optional<std::int64_t> retryAfterSeconds() const { return retryAfterSeconds_; }

private:
  std::optional<std::int64_t> retryAfterSeconds_;
};

enum class OfflineReason { NotConfigured, Unreachable, SecureConnectionFailed, TimedOut };

// The request failed before any answer came, or no service is configured at all.
class OfflineError : public ServiceFailure {
public:
  OfflineError(OfflineReason reason, std::string supportDetail);
  OfflineReason reason() const { return reason_; }

private:
  OfflineReason reason_;
};

// A function call to support failed: "Could not reach support.", the body's message, or
// "Support request failed (HTTP {status})."
class SupportError : public ServiceFailure {
public:
  SupportError(const std::string& message, int status, std::string code,
               std::string supportDetail = {})
      : ServiceFailure(message, status, std::move(code), std::move(supportDetail)) {}
};

// The configured origin cannot be used (not https, or not a bare origin). A setup mistake, not a
// failure of the service.
class ServiceSetupError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// A request path that is not an /api/ path on the configured origin; nothing was sent.
class RefusedPathError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// `text` with every occurrence of the access token replaced by "<redacted>".
std::string redactToken(std::string text, std::string_view token);

} // namespace quorrel::service
