// Parses the command line and runs the chosen command.
#include "client/cli/command_line.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/doc_commands.h"
#include "client/cli/envelope_commands.h"
#include "client/cli/export_commands.h"
#include "client/cli/household_command.h"
#include "client/cli/import_command.h"
#include "client/cli/op_command.h"
#include "client/cli/page_commands.h"
#include "client/cli/reports/report_command.h"
#include "client/cli/restore_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace quorrel::cli {
namespace {

// Help and the version are answers (0); a command's own failure keeps its status (1); anything
// else is a usage error and exits with 2, as command-line tools do.
int exitStatusOf(CLI::App& app, const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::RuntimeError*>(&error)) return error.get_exit_code();
  if (dynamic_cast<const CLI::Success*>(&error) || dynamic_cast<const CLI::CallForHelp*>(&error) ||
      dynamic_cast<const CLI::CallForAllHelp*>(&error) ||
      dynamic_cast<const CLI::CallForVersion*>(&error))
    return app.exit(error);
  app.exit(error);
  return kUsageErrorStatus;
}

} // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Quorrel: a household's money, kept on this computer.", "quorrel"};
  app.set_version_flag("--version", "quorrel " QUORREL_VERSION);
  std::string dataDirectory;
  addDataDirectoryOption(app, dataDirectory);
  app.require_subcommand(0, 1);
  addDocCommands(app);
  addEnvelopeCommands(app);
  addOpCommand(app, dataDirectory);
  addHouseholdCommand(app, dataDirectory);
  addImportCommand(app, dataDirectory);
  addPageCommands(app, dataDirectory);
  addReportCommand(app, dataDirectory);
  addExportCommands(app, dataDirectory);
  addRestoreCommand(app, dataDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return exitStatusOf(app, error);
  }
  if (app.get_subcommands().empty()) {
    std::cout << app.help();
  }
  return 0;
}

} // namespace quorrel::cli
