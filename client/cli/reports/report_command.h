// `quorrel report NAME [options]`: a feature's figures as JSON, from the same module its page
// reads.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

// What a report runs on: the household of the data directory, opened when the report runs.
struct ReportContext {
  std::filesystem::path dataDirectory;
};

// A report writes its JSON text (one object) or throws ReportError with the one line to show.
using ReportRun = std::function<std::string(const ReportContext&)>;

struct ReportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Adds `quorrel report` with every feature's report under it. `dataDirectory` is read when the
// report runs; empty means the default place.
void addReportCommand(CLI::App& app, const std::string& dataDirectory);

// Adds one report: `configure` declares its options on the subcommand and returns what runs it.
// The JSON is written with a line break and status 0; a ReportError or any other failure is one
// line on standard error and status 1.
void addReport(CLI::App& reports, const std::string& dataDirectory, const std::string& name,
               const std::string& description,
               const std::function<ReportRun(CLI::App& report)>& configure);

} // namespace quorrel::cli
