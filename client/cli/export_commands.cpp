// Writing the export files of the household.
#include "client/cli/export_commands.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/standard_streams.h"
#include "client/core/dates.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/home/settings/data/household_export.h"
#include "client/home/settings/data/transactions_csv.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

namespace quorrel::cli {

// Builds one export of the household in memory, as JSON or as CSV, and then writes it to standard
// output. The two subcommands are registered by the same helper and differ only in their name,
// description and format. Each settles the data directory when it runs, after parsing, and passes
// it to the export function, whose status becomes the exit status.
int writeExport(const std::filesystem::path& dataDirectory, ExportFormat format,
                std::ostream& errors) {
  std::string text;
  try {
    storage::DeviceStorage storage(dataDirectory);
    const operations::FinanceData household =
        operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey());
    text = format == ExportFormat::Json ? household_data::exportJsonText(household, nowTimestamp())
                                        : household_data::transactionsCsv(household);
  } catch (const std::exception& error) {
    errors << "quorrel export: " << error.what() << "\n";
    return 1;
  }
  // The storage was local to the try block, so it is already closed when the writing starts.
  if (!writeStandardOutput(text)) {
    errors << "quorrel export: could not write to standard output\n";
    return 1;
  }
  return 0;
}

void addExportCommands(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* command =
      app.add_subcommand("export", "Write this device's household as the settings page exports it");
  command->require_subcommand(1);
  const auto add = [&](const char* name, const char* description, ExportFormat format) {
    CLI::App* sub = command->add_subcommand(name, description);
    // The callback outlives this function. The format is copied, while the directory is held by
    // reference: a copy taken now would hold the value from before parsing. The caller's string
    // must therefore live until the command has run.
    sub->callback([&dataDirectory, format] {
      std::filesystem::path directory;
      try {
        directory = dataDirectoryOrDefault(dataDirectory);
      } catch (const std::exception& error) {
        std::cerr << "quorrel export: " << error.what() << "\n";
        throw CLI::RuntimeError(1);
      }
      const int status = writeExport(directory, format, std::cerr);
      if (status != 0) throw CLI::RuntimeError(status);
    });
  };
  add("json", "Everything, as the file quorrel-export.json holds it", ExportFormat::Json);
  add("csv", "Every transaction as CSV, as the file quorrel-transactions-{date}.csv holds it",
      ExportFormat::Csv);
}

} // namespace quorrel::cli
