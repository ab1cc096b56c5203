// The report of the ledger's search, joining `quorrel report`.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addFindReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
