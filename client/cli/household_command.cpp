// Printing the shared household.
#include "client/cli/household_command.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/standard_streams.h"
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"

#include <CLI/CLI.hpp>
#include <array>
#include <exception>
#include <iostream>

namespace quorrel::cli {

// Prints the household of one data directory as a single JSON object. The command's callback
// settles the directory after parsing, the printing function opens the storage and loads the
// documents, and the JSON builder appends member after member to one string. That string goes out
// in one write after all loading has succeeded, so a failed load leaves standard output empty.
std::string householdJson(const operations::FinanceData& household) {
  // Written member by member from the stored lists: the household is never copied.
  constexpr std::array<std::string_view, 14> kMembers = {
      "transactions", "bills",     "billPayments", "goals",     "goalContributions",
      "accounts",     "transfers", "holdings",     "snapshots", "priceHistory",
      "settings",     "userState", "scenarios",    "events"};
  std::string text = "{";
  for (std::string_view name : kMembers) {
    // Before the first member the text is just the opening brace, with size 1, so no comma is due
    // yet.
    if (text.size() > 1) text += ',';
    json::appendQuoted(text, name);
    text += ':';
    // These two have accessors of their own. The other twelve names go to the list lookup as they
    // stand, so a name added above must be one it knows or get a branch here.
    if (name == "settings")
      json::appendStringified(text, household.settings());
    else if (name == "userState")
      json::appendStringified(text, household.userState());
    else
      json::appendStringified(text, household.list(name));
  }
  text += '}';
  return text;
}

int printHousehold(const std::filesystem::path& dataDirectory, std::ostream& errors) {
  std::string text;
  try {
    storage::DeviceStorage storage(dataDirectory);
    text = householdJson(
        operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey()));
  } catch (const std::exception& error) {
    errors << "quorrel household: " << error.what() << "\n";
    return 1;
  }
  text += '\n';
  if (!writeStandardOutput(text)) {
    errors << "quorrel household: could not write to standard output\n";
    return 1;
  }
  return 0;
}

void addHouseholdCommand(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* command = app.add_subcommand(
      "household", "Print this device's household, as every page reads it, as JSON");
  // Held by reference, so that the value set by parsing is seen; the caller's string must outlive
  // the callback.
  command->callback([&dataDirectory] {
    std::filesystem::path directory;
    try {
      directory = dataDirectoryOrDefault(dataDirectory);
    } catch (const std::exception& error) {
      std::cerr << "quorrel household: " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    const int status = printHousehold(directory, std::cerr);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
