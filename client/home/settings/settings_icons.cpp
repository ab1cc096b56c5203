// Paths on a 24 × 24 grid, stroked with the current colour.
#include "client/home/settings/settings_icons.h"

#include "client/web/icons.h"

#include <array>
#include <string>

namespace quorrel::settings {
namespace {

// Draws the settings page's icons as inline SVG from a table of named path markup. settingsIconSvg
// wraps the matching paths in a shared svg element that sets size, stroke and colour, and passes
// names it does not hold on to the app's own icons. isSettingsIcon looks in the same two places,
// so both agree on which names exist.
struct Drawing {
  std::string_view name;
  std::string_view paths;
};

// The paths go into the page unescaped, so each entry must be complete, well-formed SVG elements.
// Coordinates have to fit the 0 to 24 view box, and shapes are outlined, not filled, unless they
// say otherwise. The array size is part of the type and has to grow with a new entry.
constexpr std::array<Drawing, 13> kDrawings{{
    {"refresh-cw",
     R"(<path d="M20 11a8 8 0 0 0-14.5-4.5L3.5 9M4 13a8 8 0 0 0 14.5 4.5l2-2.5"/><path d="M3.5 4v5h5M20.5 20v-5h-5"/>)"},
    {"sliders",
     R"(<path d="M5 20v-6M5 10V4M12 20v-8M12 8V4M19 20v-4M19 12V4"/><path d="M3 14h4M10 8h4M17 16h4"/>)"},
    {"tag",
     R"(<path d="M3.5 12.1V4.5a1 1 0 0 1 1-1h7.6l8.4 8.4a1.5 1.5 0 0 1 0 2.1l-6.5 6.5a1.5 1.5 0 0 1-2.1 0z"/><path d="M8 8h.01"/>)"},
    {"filter", R"(<path d="M3.5 5h17l-6.5 7.5v6l-4 2v-8z"/>)"},
    {"bell",
     R"(<path d="M6 16V11a6 6 0 0 1 12 0v5l1.5 2h-15z"/><path d="M10 20.5a2 2 0 0 0 4 0"/>)"},
    {"database",
     R"(<ellipse cx="12" cy="6" rx="7.5" ry="3"/><path d="M4.5 6v12c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3V6M4.5 12c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3"/>)"},
    {"ticket",
     R"(<path d="M3.5 8a2 2 0 0 0 0 4a2 2 0 0 1 0 4V18h17v-2a2 2 0 0 1 0-4a2 2 0 0 0 0-4V6h-17z"/><path d="M14 6v2M14 11v2M14 16v2"/>)"},
    {"lightbulb",
     R"(<path d="M9 18h6M10 21h4"/><path d="M8.5 15a6 6 0 1 1 7 0c-.8.6-1 1.3-1 2.2V18h-5v-.8c0-.9-.2-1.6-1-2.2z"/>)"},
    {"shield", R"(<path d="M12 3.5 19 6v5.5c0 4.2-2.9 7.7-7 9-4.1-1.3-7-4.8-7-9V6z"/>)"},
    {"trash",
     R"(<path d="M4 7h16M10 11v6M14 11v6"/><path d="M6 7l1 12.5a1.5 1.5 0 0 0 1.5 1.5h7a1.5 1.5 0 0 0 1.5-1.5L18 7M9 7V4.5h6V7"/>)"},
    {"download", R"(<path d="M12 4v11M7.5 10.5 12 15l4.5-4.5"/><path d="M4.5 19.5h15"/>)"},
    {"upload", R"(<path d="M12 15V4M7.5 8.5 12 4l4.5 4.5"/><path d="M4.5 19.5h15"/>)"},
    {"user",
     R"(<circle cx="12" cy="8.5" r="4"/><path d="M4.5 20.5c.8-3.8 3.8-6 7.5-6s6.7 2.2 7.5 6"/>)"},
}};

} // namespace

web::Html settingsIconSvg(std::string_view icon) {
  // This table is searched first, so a name found here takes precedence over an app icon of the
  // same name. The svg is hidden from assistive technology, which leaves the text beside it to
  // carry the meaning.
  for (const Drawing& drawing : kDrawings)
    if (drawing.name == icon)
      return web::Html(
          R"(<svg class="icon" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
          R"(stroke="currentColor" stroke-width="1.75" stroke-linecap="round" )"
          R"(stroke-linejoin="round" aria-hidden="true" focusable="false">)" +
          std::string(drawing.paths) + "</svg>");
  return web::iconSvg(icon);
}

bool isSettingsIcon(std::string_view icon) {
  for (const Drawing& drawing : kDrawings)
    if (drawing.name == icon) return true;
  // Falls back just as settingsIconSvg does; a change to one lookup must be made in the other too.
  return web::isKnownIcon(icon);
}

} // namespace quorrel::settings
