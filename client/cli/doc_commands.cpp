// `quorrel doc migrate`.
#include "client/cli/doc_commands.h"

#include "client/cli/standard_streams.h"
#include "client/core/json.h"
#include "client/core/migrate.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

namespace quorrel::cli {

// Takes a finance document as text, parses it, migrates it in place and writes it back as compact
// JSON. The callback on the command line gathers standard input and hands it to the migration
// function, which reports a failure on the stream it is given and returns 1. The result is built
// whole before the one write, so text that fails to parse or is not an object produces no output.
int migrateDocument(std::string_view text, std::ostream& errors) {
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
  // New values must come from the document's own allocator, so that they live as long as the tree
  // that holds them.
  migrate(document, document.GetAllocator());
  // The written document is about as long as the one read: one allocation instead of doublings.
  std::string written;
  // For 8000 bytes read this reserves 8000 + 1000 + 256 = 9256. A longer result still works; it
  // only costs another allocation.
  written.reserve(text.size() + text.size() / 8 + 256);
  json::appendStringified(written, document);
  if (!writeStandardOutput(written)) {
    errors << "quorrel doc migrate: could not write to standard output\n";
    return 1;
  }
  return 0;
}

void addDocCommands(CLI::App& app) {
  CLI::App* doc = app.add_subcommand("doc", "Work on finance documents given as text");
  doc->require_subcommand(1);
  CLI::App* migrateCommand = doc->add_subcommand(
      "migrate", "Read a finance document on standard input; write it migrated to the current "
                 "schema on standard output");
  migrateCommand->callback([] {
    std::string text;
    try {
      text = readStandardInput();
    } catch (const std::exception& error) {
      std::cerr << "quorrel doc migrate: " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    const int status = migrateDocument(text, std::cerr);
    // The message is already on standard error, so the exception carries only the exit status.
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
