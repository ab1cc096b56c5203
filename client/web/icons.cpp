// The drawings of the icons: paths on a 24 × 24 grid, stroked with the current colour.
#include "client/web/icons.h"

#include <array>
#include <string>

namespace quorrel::web {

namespace {

// Draws icons as inline SVG by looking a name up in a constant table and wrapping the drawing
// found in one common svg element. The wrapper sets the grid, size, colour and stroke, and the
// shapes inherit them, so table entries hold geometry only. Drawing and name check share the same
// lookup, so they agree on which names exist.
struct Icon {
  std::string_view name;
  std::string_view drawing;
};

// The count is part of the type, so a new entry means raising it: too small does not compile, and
// too large leaves blank entries that would match an empty name. Segments of length .01, as in
// "list" and "info", show as dots because the wrapper gives strokes round caps.
constexpr std::array<Icon, 19> kIcons{{
    {"leaf", R"(<path d="M5 19c0-8 5-13 14-14c0 9-5 14-13 14z"/><path d="M5 19l7-7"/>)"},
    {"calendar",
     R"(<rect x="3.5" y="5" width="17" height="15" rx="2.5"/><path d="M3.5 10h17M8 3v4M16 3v4"/>)"},
    {"bar-chart", R"(<path d="M4 20h16"/><path d="M7 16v-5M12 16V6M17 16v-8"/>)"},
    {"repeat",
     R"(<path d="M4 11V9a3 3 0 0 1 3-3h12"/><path d="M16 3l3 3l-3 3"/><path d="M20 13v2a3 3 0 0 1-3 3H5"/><path d="M8 21l-3-3l3-3"/>)"},
    {"target",
     R"(<circle cx="12" cy="12" r="8.5"/><circle cx="12" cy="12" r="5"/><circle cx="12" cy="12" r="1.5"/>)"},
    {"wallet",
     R"(<path d="M4 7.5A2.5 2.5 0 0 1 6.5 5H18v3"/><rect x="4" y="8" width="16" height="11" rx="2.5"/><path d="M16 13.5h1.5"/>)"},
    {"list", R"(<path d="M9 6h11M9 12h11M9 18h11"/><path d="M4.5 6h.01M4.5 12h.01M4.5 18h.01"/>)"},
    {"settings",
     R"(<path d="M4 7h9M17 7h3M4 17h3M11 17h9"/><circle cx="15" cy="7" r="2"/><circle cx="9" cy="17" r="2"/>)"},
    {"plus", R"(<path d="M12 5v14M5 12h14"/>)"},
    {"file-plus",
     R"(<path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"/><path d="M14 3v5h5"/><path d="M12 11v6M9 14h6"/>)"},
    {"search", R"(<circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/>)"},
    {"sun",
     R"(<circle cx="12" cy="12" r="4"/><path d="M12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4"/>)"},
    {"moon", R"(<path d="M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5z"/>)"},
    {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
    {"x", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
    {"arrow-up", R"(<path d="M12 19V5M6 11l6-6l6 6"/>)"},
    {"arrow-down", R"(<path d="M12 5v14M6 13l6 6l6-6"/>)"},
    {"info", R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5M12 7.5h.01"/>)"},
    {"alert",
     R"(<path d="M10.3 4.2L2.8 17.5A2 2 0 0 0 4.5 20.5h15a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z"/><path d="M12 9.5v4M12 17h.01"/>)"},
}};

// The pointer refers to the constant table and so stays valid; null means the name is unknown, and
// callers must check for it.
const Icon* findIcon(std::string_view name) {
  for (const Icon& icon : kIcons)
    if (icon.name == name) return &icon;
  return nullptr;
}

} // namespace

bool isKnownIcon(std::string_view name) {
  return findIcon(name) != nullptr;
}

Html iconSvg(std::string_view name) {
  const Icon* icon = findIcon(name);
  std::string svg = R"(<svg class="icon" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
                    R"(stroke="currentColor" stroke-width="1.75" stroke-linecap="round" )"
                    R"(stroke-linejoin="round" aria-hidden="true" focusable="false">)";
  // The requested name only selects the drawing and is not written into the markup, so no escaping
  // is needed here.
  svg += icon ? icon->drawing : R"(<rect x="4" y="4" width="16" height="16" rx="2"/>)";
  svg += "</svg>";
  return Html(std::move(svg));
}

} // namespace quorrel::web
