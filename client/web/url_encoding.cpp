// Percent-decoding of paths, and of query strings and form bodies as URLSearchParams reads them.
#include "client/web/url_encoding.h"

#include <cctype>

namespace quorrel::web {

namespace {

// Decodes and encodes percent sequences and splits query strings into ordered pairs. Form text
// first has its plus signs turned into spaces and then takes the same decoder as paths, where a
// plus stays. Bad input is never an error: a malformed sequence is copied through.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decodeFormText(std::string_view text) {
  std::string spaced(text);
  for (char& c : spaced)
    if (c == '+') c = ' ';
  // Decoding comes second so that an encoded plus survives: "a%2Bb+c" becomes "a+b c".
  return percentDecode(spaced);
}

} // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // The character functions need a non-negative value, and a plain char may be negative for
    // bytes from 0x80 up.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The length test comes first so both digits exist before they are read; "%4" at the end is
    // kept as it is.
    if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 &&
        hexValue(text[at + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
      at += 2;
    } else {
      decoded += text[at];
    }
  }
  return decoded;
}

Parameters parseQuery(std::string_view query) {
  Parameters parameters;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (pair.empty()) continue;
    // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c".
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos)
      parameters.emplace_back(decodeFormText(pair), "");
    else
      parameters.emplace_back(decodeFormText(pair.substr(0, equals)),
                              decodeFormText(pair.substr(equals + 1)));
  }
  return parameters;
}

} // namespace quorrel::web
