// The report of scheduled entries, joining `quorrel report`.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addBillsReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
