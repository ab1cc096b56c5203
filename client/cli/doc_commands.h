// `quorrel doc ...`: commands on finance documents given as text.
#pragma once

#include <iosfwd>

namespace CLI {
class App;
}

namespace quorrel::cli {

void addDocCommands(CLI::App& app);

// Reads a document from `input`, writes the migrated document to `output` as compact JSON. Text
// that is not a JSON object gets one line on `errors` and status 1, with nothing written.
int migrateDocument(std::istream& input, std::ostream& output, std::ostream& errors);

} // namespace quorrel::cli
