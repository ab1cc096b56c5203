// `quorrel household`: the shared household of this device, as every page reads it, as JSON.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::cli {

// `dataDirectory` is read when the command runs (after parsing); empty means the default.
void addHouseholdCommand(CLI::App& app, const std::string& dataDirectory);

// The household as one compact JSON object with the members `transactions`, `bills`,
// `billPayments`, `goals`, `goalContributions`, `accounts`, `transfers`, `holdings`, `snapshots`,
// `priceHistory`, `settings` (the current person's view), `userState`, `scenarios`, `events`.
std::string householdJson(const operations::FinanceData& household);

// Writes the household of `dataDirectory` and a line break to standard output: status 0; a
// data directory that cannot be opened writes one line to `errors`: status 1.
int printHousehold(const std::filesystem::path& dataDirectory, std::ostream& errors);

} // namespace quorrel::cli
