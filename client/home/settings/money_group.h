// The "Money" group of the settings page: the home and foreign currencies, the number and date
// format, the default conversion rate and the dashboard's cash card, saved automatically.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::operations {
class Mutations;
class FinanceData;
} // namespace quorrel::operations

namespace quorrel::settings {

SettingsGroupHandler moneyGroup(operations::Mutations& mutations);

// The household's amounts are kept in its home currency once it holds a transaction, bill or
// goal, or an account other than the automatic cash accounts: changing the code then would
// relabel them, not convert them.
bool homeCurrencyLocked(const operations::FinanceData& household);

} // namespace quorrel::settings
