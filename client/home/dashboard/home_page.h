// The page at "/": the dashboard's heading and the household's active accounts with their
// balances in the display currency. The full dashboard replaces it.
#pragma once

#include "client/core/json.h"
#include "client/web/page.h"

#include <string_view>

namespace quorrel::home {

// The page's handler, for the route "/".
web::PageResult homePage(const web::PageRequest& request);

// "Bank account", "Savings", "Brokerage", "Credit card", "Loan", "Physical cash", "Account",
// "Asset"; "Account" for a kind it does not know.
std::string_view accountKindLabel(std::string_view kind);

// True when the household has nothing to show yet: no active account other than the automatic
// cash accounts, and those hold nothing.
bool hasNoAccountsYet(const json::Value& document);

} // namespace quorrel::home
