// `quorrel doc ...`: commands on finance documents given as text.
#pragma once

#include <iosfwd>
#include <string_view>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addDocCommands(CLI::App& app);

// Writes the document `text` migrated to standard output as compact JSON. Text that is not a JSON
// object gets one line on `errors` and status 1, with nothing written.
int migrateDocument(std::string_view text, std::ostream& errors);

} // namespace quorrel::cli
