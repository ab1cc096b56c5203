// The accounts page's tabs: "All Accounts" (the totals, the breakdown, every account grouped by
// institution and the archived ones) and "Portfolio", which comes later.
#pragma once

#include "client/web/view_data.h"

namespace quorrel::accounts {

struct AccountsContext;

enum class AccountsTab { All, Portfolio };

web::Html accountsOverview(const AccountsContext& context, AccountsTab tab);

} // namespace quorrel::accounts
