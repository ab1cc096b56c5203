// Parses the command line and runs the chosen command.
#include "client/cli/command_line.h"

#include "client/cli/doc_commands.h"
#include "client/cli/envelope_commands.h"
#include "client/cli/op_command.h"
#include "client/cli/page_commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace quorrel::cli {

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Quorrel: a household's money, kept on this computer.", "quorrel"};
  app.set_version_flag("--version", "quorrel 0.0.22");
  std::string dataDirectory;
  app.add_option("--data-dir", dataDirectory, "Where device storage lives")
      ->envname("QUORREL_DATA_DIR");
  app.require_subcommand(0, 1);
  addDocCommands(app);
  addEnvelopeCommands(app);
  addOpCommand(app, dataDirectory);
  addPageCommands(app, dataDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }
  if (app.get_subcommands().empty()) {
    std::cout << app.help();
  }
  return 0;
}

} // namespace quorrel::cli
