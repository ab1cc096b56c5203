// `quorrel op`.
#include "client/cli/op_command.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/operation_catalogue.h"
#include "client/cli/standard_streams.h"
#include "client/core/json.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/storage/device_storage.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <memory>

namespace quorrel::cli {

// Runs one operation on the household and prints its JSON result. The callback turns the command
// line into a directory and a payload text, and the function here parses that payload before it
// opens the storage, so a malformed one never reaches the household. The dispatcher then works on
// the opened storage, and a standard exception from it becomes one line on the error stream with
// status 1.
int runOperation(const std::filesystem::path& dataDirectory, std::string_view resource,
                 std::string_view payloadText, std::ostream& output, std::ostream& errors) {
  json::Document payload;
  try {
    payload = json::parse(payloadText);
  } catch (const json::ParseError& error) {
    errors << "quorrel op: the payload is not JSON: " << error.what() << "\n";
    return 1;
  }
  if (!payload.IsObject()) {
    errors << "quorrel op: the payload must be a JSON object\n";
    return 1;
  }
  try {
    storage::DeviceStorage storage(dataDirectory);
    operations::Dispatcher dispatcher(storage);
    const json::Document result = dispatcher.dispatch(resource, payload);
    // The text is complete before any of it is written, so a failure while building it prints no
    // partial result. The operation itself has been carried out by then.
    std::string text = json::stringify(result);
    text += '\n';
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
    output.flush();
    return 0;
  } catch (const std::exception& error) {
    errors << error.what() << "\n";
    return 1;
  }
}

namespace {

// The option values as typed; the payload may still be the - that stands for standard input.
struct OpArguments {
  std::string resource;
  std::string payload;
};

} // namespace

void addOpCommand(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* op = app.add_subcommand(
      "op", "Run one operation on this device's household and print its JSON result");
  // Owned by the callback, which the app keeps for as long as it parses and runs.
  auto arguments = std::make_shared<OpArguments>();
  // The help takes its list from the catalogue, so a resource added there appears here too.
  op->footer(operationCatalogueText());
  op->add_option("RESOURCE", arguments->resource,
                 "transactions, bills, goals, accounts, holdings, prices, settings, rules, "
                 "payees, scenarios, events, import or data")
      ->required();
  op->add_option("JSON", arguments->payload,
                 "The operation's payload, such as '{\"op\":\"create\",…}', or - to read it "
                 "from standard input")
      ->required();
  op->callback([arguments, &dataDirectory] {
    std::filesystem::path directory;
    std::string payload;
    try {
      // The directory is settled first: if that fails, standard input is not read.
      directory = dataDirectoryOrDefault(dataDirectory);
      payload = argumentOrStandardInput(arguments->payload);
    } catch (const std::exception& error) {
      std::cerr << "quorrel op: " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    const int status = runOperation(directory, arguments->resource, payload, std::cout, std::cerr);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
