// Query parameters on a service path.
#include "client/core/service/service_query.h"

namespace quorrel::service {

namespace {

// Adds parameters to a path one at a time, passing name and value through the same encoder. It
// works byte by byte, so a UTF-8 "é" becomes "%C3%A9".
void appendEncoded(std::string& out, std::string_view text) {
  constexpr char hex[] = "0123456789ABCDEF";
  for (char c : text) {
    bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      // A negative char would index outside hex; as unsigned, "/" (0x2F) gives "%2F".
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0x0f];
    }
  }
}

} // namespace

void appendQueryParameter(std::string& path, std::string_view name, std::string_view value) {
  // A "?" inside an encoded part is "%3F", so it can't be mistaken for the separator.
  path += path.find('?') == std::string::npos ? '?' : '&';
  appendEncoded(path, name);
  path += '=';
  appendEncoded(path, value);
}

} // namespace quorrel::service
