// HTML escaping with balanced bidirectional controls.
#include "client/web/html_escape.h"

#include <vector>

namespace quorrel::web {
namespace {

// UTF-8 of the bidirectional formatting characters: LRE, RLE, PDF, LRO, RLO are E2 80 AA..AE;
// LRI, RLI, FSI, PDI are E2 81 A6..A9.
enum class Opened { Embedding, Isolate };

constexpr std::string_view kPopDirectional = "\xE2\x80\xAC"; // PDF
constexpr std::string_view kPopIsolate = "\xE2\x81\xA9";     // PDI

// Follows the rules of the bidirectional algorithm for matching: a PDI closes the latest isolate
// and every embedding opened after it; a PDF closes the latest embedding inside the current
// isolate.
void track(std::vector<Opened>& open, unsigned char second, unsigned char third) {
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) {
    if (third != 0xAC) {
      open.push_back(Opened::Embedding);
    } else if (!open.empty() && open.back() == Opened::Embedding) {
      open.pop_back();
    }
  } else if (second == 0x81 && third >= 0xA6 && third <= 0xA9) {
    if (third != 0xA9) {
      open.push_back(Opened::Isolate);
      return;
    }
    for (auto at = open.rbegin(); at != open.rend(); ++at) {
      if (*at != Opened::Isolate) continue;
      open.erase(std::next(at).base(), open.end());
      return;
    }
  }
}

} // namespace

std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  std::vector<Opened> open;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    case '\'':
      escaped += "&#39;";
      break;
    default:
      escaped += c;
      if (static_cast<unsigned char>(c) == 0xE2 && at + 2 < text.size())
        track(open, static_cast<unsigned char>(text[at + 1]),
              static_cast<unsigned char>(text[at + 2]));
    }
  }
  for (auto closing = open.rbegin(); closing != open.rend(); ++closing)
    escaped += *closing == Opened::Isolate ? kPopIsolate : kPopDirectional;
  return escaped;
}

} // namespace quorrel::web
