// The app's icons: simple 24 × 24 stroke drawings in the text colour, as inline SVG.
#pragma once

#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::web {

// `leaf`, `calendar`, `bar-chart`, `repeat`, `target`, `wallet`, `list`, `settings`, `plus`,
// `file-plus`, `search`, `sun`, `moon`, `check`, `x`, `arrow-up`, `arrow-down`, `info`, `alert`.
// Decorative (aria-hidden); an unknown name draws an empty square frame, so a typo shows.
Html iconSvg(std::string_view name);

// True for the names above.
bool isKnownIcon(std::string_view name);

} // namespace quorrel::web
