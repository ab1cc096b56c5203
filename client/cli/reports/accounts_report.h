// `quorrel report accounts`: every account with its balances and group, and the current totals.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addAccountsReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
