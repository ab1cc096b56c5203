// Paths on a 24 × 24 grid, stroked with the current colour.
#include "client/money/categories/category_icons.h"

#include <array>
#include <string>

namespace quorrel::categories {
namespace {

// Keeps the icons in one fixed table of names and inner SVG shapes, and wraps the chosen shapes in
// a common SVG element when asked. The lookup and the drawing scan the same table, so a name that
// isCategoryIcon accepts is drawn with its own shapes. Size, colour and line style sit on the
// wrapper and are inherited, which keeps the rows down to geometry; a row may still override one,
// as `dots-horizontal` does with its stroke width.
struct Drawing {
  std::string_view name;
  std::string_view paths;
};

// Kept apart from the table because it serves twice: as the `receipt` row and as the fallback in
// categoryIconSvg.
constexpr std::string_view kReceipt =
    R"(<path d="M6 3h12v18l-3-2l-3 2l-3-2l-3 2z"/><path d="M9 8h6M9 12h6M9 16h3"/>)";

// The size must match the number of rows. Too small fails to compile; too large leaves rows with
// an empty name at the end, and isCategoryIcon would then accept an empty string. The `pill` row
// needs the longer raw-string delimiter because its rotate(…) attribute contains a closing
// parenthesis followed by a quote, which would end a plain raw string early.
constexpr std::array<Drawing, 23> kDrawings{{
    {"basket",
     R"(<path d="M3.5 10h17l-1.8 8.2a2 2 0 0 1-2 1.6H7.3a2 2 0 0 1-2-1.6z"/><path d="M8 10l3-6M16 10l-3-6M9.5 14v2.5M14.5 14v2.5"/>)"},
    {"utensils",
     R"(<path d="M7 3v7a2 2 0 0 0 2 2v9M11 3v7a2 2 0 0 1-2 2M9 3v5"/><path d="M17 21V3c-2 1.5-3 4-3 7v3h3"/>)"},
    {"key", R"(<circle cx="8" cy="15" r="4"/><path d="M11 12l9-9M16 7l3 3M14.5 8.5l2 2"/>)"},
    {"bolt", R"(<path d="M13 2.5L5 13.5h6l-1 8l8-11h-6z"/>)"},
    {"car",
     R"(<path d="M5 16v2.5M19 16v2.5"/><path d="M3.5 16v-4l2.2-5a2 2 0 0 1 1.8-1.2h9a2 2 0 0 1 1.8 1.2l2.2 5v4z"/><path d="M3.5 12h17"/><path d="M7 14h.01M17 14h.01"/>)"},
    {"fuel-pump",
     R"(<path d="M4 21V5a2 2 0 0 1 2-2h6a2 2 0 0 1 2 2v16M3 21h12M4 10h10"/><path d="M14 13h2a2 2 0 0 1 2 2v2a1.5 1.5 0 0 0 3 0V9l-3-3"/>)"},
    {"pill",
     R"svg(<rect x="3" y="8.5" width="18" height="7" rx="3.5" transform="rotate(-45 12 12)"/><path d="M9.5 9.5l5 5"/>)svg"},
    {"umbrella", R"(<path d="M3 12a9 9 0 0 1 18 0z"/><path d="M12 12v6.5a2 2 0 0 1-4 0M12 3v0"/>)"},
    {"recurring-payment",
     R"(<path d="M20 11a8 8 0 0 0-14.5-4.5M4 13a8 8 0 0 0 14.5 4.5"/><path d="M5 3v4h4M19 21v-4h-4"/><path d="M12 8.5v7M13.8 10h-2.6a1.3 1.3 0 0 0 0 2.6h1.6a1.3 1.3 0 0 1 0 2.6H10"/>)"},
    {"shopping-bag", R"(<path d="M5 8h14l-1 12.5H6z"/><path d="M9 10V7a3 3 0 0 1 6 0v3"/>)"},
    {"ticket",
     R"(<path d="M3.5 8a2 2 0 0 0 0 4v0a2 2 0 0 1 0 4V18h17v-2a2 2 0 0 1 0-4a2 2 0 0 0 0-4V6h-17z"/><path d="M14 6v2M14 11v2M14 16v2"/>)"},
    {"plane",
     R"(<path d="M10.5 13.5L4 11l1.5-1.5l7 .5l4-4c1-1 2.8-1.5 3.5-.8c.7.7.2 2.5-.8 3.5l-4 4l.5 7L14.2 21l-2.5-6.5l-3 3v2.5l-1.5 1l-1-3l-3-1l1-1.5h2.5z"/>)"},
    {"graduation-cap",
     R"(<path d="M2.5 9.5L12 5l9.5 4.5L12 14z"/><path d="M6.5 11.5V16c3 2.5 8 2.5 11 0v-4.5M21.5 9.5v5"/>)"},
    {"baby",
     R"(<circle cx="12" cy="12" r="8.5"/><path d="M9.5 10.5h.01M14.5 10.5h.01M9.5 14.5a3.5 3.5 0 0 0 5 0M12 3.5c-1.5 1.5-1 3 .5 3"/>)"},
    {"avatar", R"(<circle cx="12" cy="8.5" r="3.5"/><path d="M5 20a7 7 0 0 1 14 0"/>)"},
    {"wrench",
     R"(<path d="M14.7 6.3a1 1 0 0 0 0 1.4l1.6 1.6a1 1 0 0 0 1.4 0l3.8-3.8a6 6 0 0 1-7.9 7.9l-6.9 6.9a2.1 2.1 0 0 1-3-3l6.9-6.9a6 6 0 0 1 7.9-7.9z"/>)"},
    {"gift",
     R"(<rect x="3.5" y="8" width="17" height="4" rx="1"/><path d="M5 12v8.5h14V12M12 8v12.5"/><path d="M12 8C10.5 4 7 4 7 6s3 2 5 2c2 0 5 0 5-2s-3.5-2-5 2z"/>)"},
    {"coins",
     R"(<ellipse cx="9" cy="7" rx="5.5" ry="2.5"/><path d="M3.5 7v4c0 1.4 2.5 2.5 5.5 2.5M3.5 11v4c0 1.4 2.5 2.5 5.5 2.5"/><ellipse cx="15" cy="13" rx="5.5" ry="2.5"/><path d="M9.5 13v4c0 1.4 2.5 2.5 5.5 2.5s5.5-1.1 5.5-2.5v-4"/>)"},
    {"pie-slice",
     R"(<path d="M12 3.5a8.5 8.5 0 1 0 8.5 8.5H12z"/><path d="M15 3.8A8.5 8.5 0 0 1 20.2 9H15z"/>)"},
    {"dots-horizontal", R"(<path d="M5.5 12h.01M12 12h.01M18.5 12h.01" stroke-width="3"/>)"},
    {"banknote",
     R"(<rect x="2.5" y="6.5" width="19" height="11" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 10v4M18 10v4"/>)"},
    {"currency-exchange", R"(<path d="M4 8h13l-3.5-3.5M20 16H7l3.5 3.5"/>)"},
    {"receipt", kReceipt},
}};

} // namespace

// The comparison is exact and case-sensitive. Since an unknown name is drawn as a receipt, this is
// how a caller tells the real `receipt` from the fallback.
bool isCategoryIcon(std::string_view icon) {
  for (const Drawing& drawing : kDrawings)
    if (drawing.name == icon) return true;
  return false;
}

web::Html categoryIconSvg(std::string_view icon) {
  std::string_view paths = kReceipt;
  // The scan runs on after a match, which does no harm while names are unique; if a name were
  // repeated, the last row would be drawn, so keep them distinct.
  for (const Drawing& drawing : kDrawings)
    if (drawing.name == icon) paths = drawing.paths;
  // The round line caps matter to the shapes: segments of length .01, as in `car`, `baby` and
  // `dots-horizontal`, show as dots only because of them.
  std::string svg = R"(<svg class="icon" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
                    R"(stroke="currentColor" stroke-width="1.75" stroke-linecap="round" )"
                    R"(stroke-linejoin="round" aria-hidden="true" focusable="false">)";
  svg += paths;
  svg += "</svg>";
  // Just the table's text and the fixed attributes reach the markup; the requested name only
  // selects a row.
  return web::Html(std::move(svg));
}

} // namespace quorrel::categories
