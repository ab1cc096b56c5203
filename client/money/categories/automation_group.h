// The "Automation" group of the settings page: the rule editor and the payee list with its merge.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::categories {

// Draws and answers the group's forms; rules, backfill and merges go through `mutations`.
settings::SettingsGroupHandler automationGroup(operations::Mutations& mutations);

} // namespace quorrel::categories
