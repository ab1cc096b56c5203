// The addresses the accounts page's buttons open: the account form, its dialogs and the
// transaction sheet, with their parameters encoded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::accounts {

// "name=value&…", each value percent-encoded (letters, digits, - _ . ~ kept).
std::string queryOf(const std::vector<std::pair<std::string_view, std::string_view>>& pairs);

// The account sheet's address query for a dialog of an account: "sheet=1&dialog=…&id=…".
std::string dialogQuery(std::string_view dialog, std::string_view accountId);

// The history view of an account.
std::string historyAddress(std::string_view accountId);

} // namespace quorrel::accounts
