// The "Help" group of the settings page: the guided walkthrough and the legal pages.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::settings {

SettingsGroupHandler helpGroup();

} // namespace quorrel::settings
