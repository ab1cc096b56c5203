// The calendar's report, joining `quorrel report`.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addCalendarReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
