// The budgets and spending reports, joining `quorrel report`.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addBudgetsReports(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
