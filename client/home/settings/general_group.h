// The "General" group of the settings page: the person's name, the colour theme of this device
// and the figure the dashboard opens with, saved automatically.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::settings {

SettingsGroupHandler generalGroup(operations::Mutations& mutations);

} // namespace quorrel::settings
