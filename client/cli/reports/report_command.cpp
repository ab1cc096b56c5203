// The `quorrel report` command and the way each report joins it.
#include "client/cli/reports/report_command.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/reports/report_list.h"
#include "client/cli/standard_streams.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

namespace quorrel::cli {

// Registers reports as subcommands and gives them one shared way to run, print and fail.
// `configure` is called at once, during registration, while the ReportRun it returns waits in the
// subcommand's callback until parsing selects it. The callback holds `dataDirectory` by reference,
// so that string must outlive parsing, and its value is read only when the report runs.
void addReport(CLI::App& reports, const std::string& dataDirectory, const std::string& name,
               const std::string& description,
               const std::function<ReportRun(CLI::App& report)>& configure) {
  CLI::App* report = reports.add_subcommand(name, description);
  const ReportRun run = configure(*report);
  report->callback([run, name, &dataDirectory] {
    std::string text;
    try {
      // The whole text is built before anything is written, so a report that throws leaves
      // standard output empty.
      text = run(ReportContext{dataDirectoryOrDefault(dataDirectory)});
    } catch (const std::exception& error) {
      std::cerr << "quorrel report " << name << ": " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    text += '\n';
    if (!writeStandardOutput(text)) {
      std::cerr << "quorrel report " << name << ": could not write to standard output\n";
      throw CLI::RuntimeError(1);
    }
  });
}

void addReportCommand(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* reports =
      app.add_subcommand("report", "Print a feature's figures as JSON, as its page shows them");
  // Exactly one report per call: a bare `quorrel report` is a parse error.
  reports->require_subcommand(1);
  addEveryReport(*reports, dataDirectory);
}

} // namespace quorrel::cli
