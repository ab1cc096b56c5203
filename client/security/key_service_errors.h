// The failures of calls to the key service, each carrying what the person is shown.
#pragma once

#include "client/core/service/service_errors.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::security {

inline constexpr std::string_view kKeyRateLimitMessage =
    "Too many key requests. Try again in a moment.";
// A template: "{status}" is replaced by the answer's status.
inline constexpr std::string_view kKeyRpcFallbackMessage = "Key operation failed (HTTP {status}).";

// The key service answered 429. Always "Too many key requests. Try again in a moment."; the
// seconds of the retry-after header are kept for callers that wait, 0 when it is missing or not
// a number of seconds.
class KeyRateLimitError : public service::ServiceError {
public:
  KeyRateLimitError(std::int64_t retryAfterSeconds, std::string code, std::string details = {},
                    std::string supportDetail = {})
      : ServiceError(std::string(kKeyRateLimitMessage), 429, std::move(code), std::move(details),
                     std::move(supportDetail)),
        retryAfterSeconds_(retryAfterSeconds) {}
  std::int64_t retryAfterSeconds() const { return retryAfterSeconds_; }

private:
  std::int64_t retryAfterSeconds_;
};

// Any other failure answer of the key service: the body's message or "Key operation failed (HTTP
// {status}).", with the status and the body's code (empty when it gave none). Fetching the
// recovery public key fails with this kind too, with texts of its own.
class KeyRpcError : public service::ServiceError {
public:
  using ServiceError::ServiceError;
};

// A successful answer holding a byte string that does not decode. Its fields are not read as
// missing, because callers take missing keys as "never set up" and would make new ones.
class KeyAnswerError : public std::runtime_error {
public:
  explicit KeyAnswerError(std::string_view field)
      : std::runtime_error("The key service sent an unreadable " + std::string(field) + "."),
        field_(field) {}
  const std::string& field() const { return field_; }

private:
  std::string field_;
};

// A byte-string parameter handed to a key function in any form but its "\x" literal. A mistake of
// the calling code; nothing is sent.
class ByteParameterError : public std::invalid_argument {
public:
  ByteParameterError(std::string_view function, std::string_view parameter)
      : std::invalid_argument(std::string(parameter) + " of " + std::string(function) +
                              " must be a \\x byte string."),
        parameter_(parameter) {}
  const std::string& parameter() const { return parameter_; }

private:
  std::string parameter_;
};

} // namespace quorrel::security
