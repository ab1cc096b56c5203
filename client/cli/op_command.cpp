// `quorrel op`.
#include "client/cli/op_command.h"

#include "client/core/json.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/storage/data_directory.h"
#include "client/core/storage/device_storage.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <memory>

namespace quorrel::cli {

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
    output << json::stringify(result) << "\n";
    output.flush();
    return 0;
  } catch (const std::exception& error) {
    errors << error.what() << "\n";
    return 1;
  }
}

namespace {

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
  op->add_option("RESOURCE", arguments->resource,
                 "transactions, bills, goals, accounts, holdings, prices, settings, rules, "
                 "payees, scenarios, events, import or data")
      ->required();
  op->add_option("JSON", arguments->payload,
                 "The operation's payload, such as '{\"op\":\"create\",…}'")
      ->required();
  op->callback([arguments, &dataDirectory] {
    const std::string& resource = arguments->resource;
    const std::string& payload = arguments->payload;
    std::filesystem::path directory = dataDirectory;
    try {
      if (directory.empty()) directory = storage::defaultDataDirectory();
    } catch (const std::exception& error) {
      std::cerr << "quorrel op: " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    const int status = runOperation(directory, resource, payload, std::cout, std::cerr);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
