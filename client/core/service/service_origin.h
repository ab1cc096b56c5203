// The service origin every request goes to, and the check that keeps requests on it.
#pragma once

#include "client/core/service/service_settings.h"

#include <string>
#include <string_view>

namespace quorrel::service {

class ServiceOrigin {
public:
  // Reads "https://host[:port]" (a trailing "/" is allowed). An empty text is the unconfigured
  // origin. Throws ServiceSetupError for anything else that is not a bare https origin; plain
  // http passes only for 127.0.0.1, [::1] or localhost when `plainHttp` allows it.
  static ServiceOrigin parse(std::string_view text, PlainHttp plainHttp);

  bool configured() const { return !text_.empty(); }
  // "https://service.example" or "http://127.0.0.1:8080", lower-case, without a trailing "/".
  const std::string& text() const { return text_; }
  bool usesPlainHttp() const { return plainHttp_; }
  bool isLoopback() const { return loopback_; }

  // The URL of an /api/ path on this origin. Throws RefusedPathError when the path is refused
  // (see checkServicePath) or the joined URL would not stay on this origin.
  std::string endpoint(std::string_view path) const;

private:
  ServiceOrigin() = default;

  std::string text_;
  std::string scheme_;
  std::string host_;
  std::string port_;
  bool plainHttp_ = false;
  bool loopback_ = false;
};

// Accepts only "/api/..." paths (with an optional query) made of visible ASCII, without "\", "#"
// or "." / ".." segments, so that joining the path to the origin can never reach another host or
// another part of it. Throws RefusedPathError.
void checkServicePath(std::string_view path);

// 127.0.0.1, [::1] (or ::1) and localhost.
bool isLoopbackHost(std::string_view host);

} // namespace quorrel::service
