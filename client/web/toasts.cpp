// The toast event as an ASCII header value.
#include "client/web/toasts.h"

#include <cstdint>

namespace quorrel::web {

namespace {

void appendEscape(std::string& out, std::uint32_t unit) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += hex[(unit >> shift) & 0xf];
}

// How many bytes the UTF-8 sequence starting at `at` has and what it encodes; 0 when malformed.
std::size_t readUtf8(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // 0xc0 and 0xc1 could only start overlong two-byte forms, so they are refused here and the later
  // overlong test needs just lengths 3 and 4.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    codePoint = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    codePoint = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t next = 1; next < length; ++next) {
    const auto byte = static_cast<unsigned char>(text[at + next]);
    if ((byte & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3f);
  }
  // The bytes e0 80 80 decode to 0, which is below 0x800, so they are refused.
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  if (overlong || codePoint > 0x10ffff) return 0;
  return length;
}

void appendAsciiJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte == '"' || byte == '\\') {
        out += '\\';
        out += static_cast<char>(byte);
      } else if (byte < 0x20 || byte == 0x7f) {
        appendEscape(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = readUtf8(text, at, codePoint);
    if (length == 0) {
      appendEscape(out, 0xfffd);
      // Only one byte is skipped, so an intact character right after a broken lead byte is still
      // read.
      ++at;
      continue;
    }
    if (codePoint >= 0x10000) {
      codePoint -= 0x10000;
      appendEscape(out, 0xd800 + (codePoint >> 10));
      appendEscape(out, 0xdc00 + (codePoint & 0x3ff));
    } else {
      appendEscape(out, codePoint);
    }
    at += length;
  }
  out += '"';
}

} // namespace

std::string_view toneName(ToastTone tone) {
  switch (tone) {
  case ToastTone::Success:
    return "success";
  case ToastTone::Error:
    return "error";
  case ToastTone::Info:
    break;
  }
  return "info";
}

std::string toastTrigger(const Toast& toast) {
  std::string header = "{";
  appendAsciiJsonString(header, kToastEvent);
  header += ":{\"tone\":";
  appendAsciiJsonString(header, toneName(toast.tone));
  header += ",\"message\":";
  appendAsciiJsonString(header, toast.message);
  header += "}}";
  return header;
}

void attachToast(Response& response, const Toast& toast) {
  response.setHeader("HX-Trigger", toastTrigger(toast));
}

} // namespace quorrel::web
