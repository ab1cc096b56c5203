// Reading the service origin with libcurl's URL parser, and keeping every request on it.
#include "client/core/service/service_origin.h"

#include "client/core/js_text.h"
#include "client/core/service/service_errors.h"

#include <curl/curl.h>
#include <memory>
#include <optional>

namespace quorrel::service {

namespace {

// Turns the configured origin text into checked parts and joins request paths to them. parse lets
// libcurl split the text, lower-cases scheme and host and rebuilds the stored text from the parts.
// endpoint first runs checkServicePath on the raw path, then parses the joined URL again and
// compares it with the same stored parts. A bad origin ends in ServiceSetupError, a bad path in
// RefusedPathError. The parsed handle is owned by a unique_ptr, so a refusal thrown midway still
// frees it.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// A part of a parsed URL, or nullopt when the URL has none.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK) return std::nullopt;
  std::string text(value);
  // curl_url_get allocates the text and hands it to the caller, so it is copied first and then
  // released with libcurl's own free.
  curl_free(value);
  return text;
}

Url parseUrl(const std::string& text) {
  Url url(curl_url());
  if (!url) throw std::bad_alloc();
  // Null means only that the text did not parse; running out of memory throws above, so callers
  // can treat null as a bad URL.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

// The text for an error message, with anything unprintable shown as "?".
std::string printable(std::string_view text) {
  std::string shown(text.substr(0, 200));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return shown;
}

[[noreturn]] void refuseOrigin(std::string_view text, std::string_view why) {
  throw ServiceSetupError("The service origin \"" + printable(text) + "\" " + std::string(why));
}

[[noreturn]] void refusePath(std::string_view path, std::string_view why) {
  throw RefusedPathError("Refused the service path \"" + printable(path) +
                         "\": " + std::string(why));
}

// Decodes "%2e" and "%2E" alone, since a URL parser may read them as dots: "%2E." becomes ".." and
// is caught, while other escapes stay as written.
bool isDotSegment(std::string_view segment) {
  std::string decoded;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size() && segment[i + 1] == '2' &&
        (segment[i + 2] == 'e' || segment[i + 2] == 'E')) {
      decoded += '.';
      i += 2;
    } else {
      decoded += segment[i];
    }
  }
  return decoded == "." || decoded == "..";
}

} // namespace

bool isLoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

ServiceOrigin ServiceOrigin::parse(std::string_view text, PlainHttp plainHttp) {
  ServiceOrigin origin;
  if (text.empty()) return origin;

  Url url = parseUrl(std::string(text));
  if (!url) refuseOrigin(text, "is not a valid URL.");
  auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
  auto host = urlPart(url.get(), CURLUPART_HOST);
  auto path = urlPart(url.get(), CURLUPART_PATH);
  if (!scheme || !host || host->empty() || (path && *path != "/") ||
      urlPart(url.get(), CURLUPART_USER) || urlPart(url.get(), CURLUPART_PASSWORD) ||
      urlPart(url.get(), CURLUPART_QUERY) || urlPart(url.get(), CURLUPART_FRAGMENT))
    refuseOrigin(text, "must be a scheme, a host and an optional port, such as "
                       "\"https://service.example\".");

  origin.scheme_ = jsLowerCase(*scheme);
  origin.host_ = jsLowerCase(*host);
  origin.port_ = urlPart(url.get(), CURLUPART_PORT).value_or("");
  origin.loopback_ = isLoopbackHost(origin.host_);
  // A remote host is refused whatever plainHttp says; a loopback host still needs
  // AllowedOnLoopback.
  if (origin.scheme_ == "http") {
    if (!origin.loopback_) refuseOrigin(text, "must use https.");
    if (plainHttp != PlainHttp::AllowedOnLoopback)
      refuseOrigin(text, "must use https; plain http is allowed only for a test service on "
                         "this computer.");
    origin.plainHttp_ = true;
  } else if (origin.scheme_ != "https") {
    refuseOrigin(text, "must use https.");
  }

  origin.text_ = origin.scheme_ + "://" + origin.host_;
  if (!origin.port_.empty()) origin.text_ += ":" + origin.port_;
  return origin;
}

void checkServicePath(std::string_view path) {
  if (!path.starts_with("/api/")) refusePath(path, "it is not an /api/ path.");
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) refusePath(path, "it holds a character a URL cannot hold.");
    if (c == '\\' || c == '#') refusePath(path, "it holds a \"\\\" or \"#\".");
  }
  // The query is left out of the segment check, so "/api/x?next=.." passes.
  std::string_view pathPart = path.substr(0, path.find('?'));
  // Starts after the leading "/". For "/api/%2e%2e/x" the segments are "api", then "%2e%2e", which
  // is refused. Setting start to end + 1 moves it past the size after the last segment, which ends
  // the loop.
  for (std::size_t start = 1; start <= pathPart.size();) {
    std::size_t end = pathPart.find('/', start);
    if (end == std::string_view::npos) end = pathPart.size();
    if (isDotSegment(pathPart.substr(start, end - start)))
      refusePath(path, "it holds a \".\" or \"..\" segment.");
    start = end + 1;
  }
}

std::string ServiceOrigin::endpoint(std::string_view path) const {
  checkServicePath(path);
  std::string joined = text_ + std::string(path);
  // The checks above already keep the path on the origin; reading the joined URL back makes sure
  // the URL parser agrees before anything is sent.
  Url url = parseUrl(joined);
  // A missing scheme or host becomes "" and so fails to match a configured origin, while a missing
  // port rightly equals an empty port_.
  if (!url || jsLowerCase(urlPart(url.get(), CURLUPART_SCHEME).value_or("")) != scheme_ ||
      jsLowerCase(urlPart(url.get(), CURLUPART_HOST).value_or("")) != host_ ||
      urlPart(url.get(), CURLUPART_PORT).value_or("") != port_ ||
      !urlPart(url.get(), CURLUPART_PATH).value_or("").starts_with("/api/") ||
      urlPart(url.get(), CURLUPART_USER))
    refusePath(path, "it would leave the service origin.");
  return joined;
}

} // namespace quorrel::service
