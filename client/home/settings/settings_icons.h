// The icons of the settings groups, in the app's 24 × 24 stroke style.
#pragma once

#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::settings {

// `refresh-cw`, `sliders`, `tag`, `filter`, `bell`, `database`, `ticket`, `lightbulb`, `shield`,
// `trash`, `download`, `upload`, `user`, and the app's own icons (`wallet`) by their names.
web::Html settingsIconSvg(std::string_view icon);

// True for the names above and the app's own icons.
bool isSettingsIcon(std::string_view icon);

} // namespace quorrel::settings
