// `quorrel doc migrate`.
#include "client/cli/doc_commands.h"

#include "client/core/json.h"
#include "client/core/migrate.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <string>

namespace quorrel::cli {

int migrateDocument(std::istream& input, std::ostream& output, std::ostream& errors) {
  std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  json::Document document;
  try {
    document = json::parse(text);
  } catch (const json::ParseError& error) {
    errors << "quorrel doc migrate: the input is not JSON: " << error.what() << "\n";
    return 1;
  }
  if (!document.IsObject()) {
    errors << "quorrel doc migrate: the input is JSON but not an object; a finance document is "
              "one JSON object\n";
    return 1;
  }
  migrate(document, document.GetAllocator());
  output << json::stringify(document);
  output.flush();
  return 0;
}

void addDocCommands(CLI::App& app) {
  CLI::App* doc = app.add_subcommand("doc", "Work on finance documents given as text");
  doc->require_subcommand(1);
  CLI::App* migrateCommand = doc->add_subcommand(
      "migrate", "Read a finance document on standard input; write it migrated to the current "
                 "schema on standard output");
  migrateCommand->callback([] {
    const int status = migrateDocument(std::cin, std::cout, std::cerr);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
