// The "Categories & budgets" group of the settings page: the spending category editor and the
// income source editor over the one group map, and the place of the monthly budgets.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::categories {

// Draws and answers the group's form; changes go through `mutations` as settings operations.
settings::SettingsGroupHandler categoriesGroup(operations::Mutations& mutations);

} // namespace quorrel::categories
