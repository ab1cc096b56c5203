// Paths on a 24 × 24 grid, stroked with the current colour.
#include "client/home/accounts/account_icons.h"

#include "client/web/icons.h"

#include <array>
#include <string>

namespace quorrel::accounts {
namespace {

// Looks up a drawing by name and wraps its paths in a complete inline SVG element. The table holds
// only the inner shapes, while accountIconSvg adds the shared frame, so size, stroke and the
// hiding from screen readers are the same for each drawing here. Names not in the table pass on to
// the app's general icons.
struct Drawing {
  std::string_view name;
  std::string_view paths;
};

// The size is written out: a further drawing needs a higher number to compile, and a number too
// high would leave entries with an empty name.
constexpr std::array<Drawing, 11> kDrawings{{
    {"bank",
     R"(<path d="M3.5 9.5L12 4l8.5 5.5z"/><path d="M5.5 10v7M10 10v7M14 10v7M18.5 10v7"/><path d="M3.5 20h17"/>)"},
    {"savings",
     R"(<path d="M5 11a7 6 0 0 1 12.5-2.5H20v4l-2 1.2V17h-3v-1.6a8 8 0 0 1-5 0V17H7v-2.6A6 6 0 0 1 5 11z"/><path d="M14.5 9.5h.01"/><path d="M9.5 7.5h3"/>)"},
    {"brokerage",
     R"(<path d="M3.5 19.5h17"/><path d="M5 15l4.5-4.5l3.5 3l6-6.5"/><path d="M15 7h4v4"/>)"},
    {"card", R"(<rect x="3" y="5.5" width="18" height="13" rx="2.5"/><path d="M3 10h18M7 15h3"/>)"},
    {"loan",
     R"(<path d="M6.5 3.5h8l4 4v13h-12z"/><path d="M14.5 3.5v4h4"/><path d="M9.5 17l5-6M10 11.5h.01M14 16.5h.01"/>)"},
    {"cash",
     R"(<rect x="2.5" y="6.5" width="19" height="11" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 9.5v.01M18 14.5v.01"/>)"},
    {"other",
     R"(<path d="M4 7.5A2.5 2.5 0 0 1 6.5 5H18v3"/><rect x="4" y="8" width="16" height="11" rx="2.5"/><path d="M16 13.5h1.5"/>)"},
    {"asset",
     R"(<path d="M4 11l8-6.5l8 6.5"/><path d="M6 9.5V20h12V9.5"/><path d="M10 20v-5.5h4V20"/>)"},
    {"more", R"(<path d="M6 12h.01M12 12h.01M18 12h.01"/>)"},
    {"chevron-left", R"(<path d="M14.5 6l-6 6l6 6"/>)"},
    {"chevron-down", R"(<path d="M6 9.5l6 6l6-6"/>)"},
}};

} // namespace

web::Html accountIconSvg(std::string_view name) {
  for (const Drawing& drawing : kDrawings)
    if (drawing.name == name)
      return web::Html(
          R"(<svg class="icon" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
          R"(stroke="currentColor" stroke-width="1.75" stroke-linecap="round" )"
          R"(stroke-linejoin="round" aria-hidden="true" focusable="false">)" +
          std::string(drawing.paths) + "</svg>");
  // A name in the table hides an app icon of the same name, because this is reached only after the
  // search fails.
  return web::iconSvg(name);
}

} // namespace quorrel::accounts
