// Every report of `quorrel report`, one line each in report_list.cpp.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addEveryReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
