// `quorrel report payoff`: one debt's payoff projection, as the payoff panel shows it.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addPayoffReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
