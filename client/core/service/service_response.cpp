// Reading the parts of a service answer that every caller relies on.
#include "client/core/service/service_response.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/service/service_errors.h"

#include <charconv>

namespace quorrel::service {

// Reads failure answers and throws them as errors. raiseServiceError takes code and details from
// the body, then the status decides whether the parsed retry-after or the body's message shapes
// the error. Header lookup compares names exactly, so it relies on the stored names being lower
// case, and the view it returns points into headers and must not outlive them.
std::optional<std::string_view> ServiceResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return value;
  return std::nullopt;
}

std::optional<std::int64_t> ServiceResponse::retryAfterSeconds() const {
  auto value = header("retry-after");
  if (!value) return std::nullopt;
  std::string text = jsTrim(*value);
  std::int64_t seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole trimmed text must be one non-negative number: "120" gives 120, while "1.5" stops at
  // the "." and gives nullopt, as do "-5" and a value too large for 64 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0)
    return std::nullopt;
  return seconds;
}

std::optional<std::string> failureMessage(const json::Value& body) {
  auto message = json::stringMember(body, "message");
  // An empty message counts as none, so the caller's fallback is shown instead of a blank.
  if (message.empty()) return std::nullopt;
  return std::string(message);
}

std::string failureCode(const json::Value& body) {
  auto code = json::stringMember(body, "code");
  if (code.starts_with("PT")) return {};
  return std::string(code);
}

std::string failureDetails(const json::Value& body) {
  return std::string(json::stringMember(body, "details"));
}

std::string withStatus(std::string_view messageTemplate, int status) {
  constexpr std::string_view placeholder = "{status}";
  std::string text(messageTemplate);
  // Only the first placeholder is replaced; a template without one comes back unchanged.
  if (auto at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), std::to_string(status));
  return text;
}

void raiseServiceError(const ServiceResponse& response, std::string_view fallbackMessage,
                       std::string supportDetail) {
  std::string code = failureCode(response.body);
  std::string details = failureDetails(response.body);
  // On 429 neither the body's message nor fallbackMessage is used; the wording comes from the
  // retry-after seconds.
  if (response.status == 429)
    throw RateLimitError(response.retryAfterSeconds(), std::move(code), std::move(details),
                         std::move(supportDetail));
  throw ServiceError(
      failureMessage(response.body).value_or(withStatus(fallbackMessage, response.status)),
      response.status, std::move(code), std::move(details), std::move(supportDetail));
}

} // namespace quorrel::service
