// Reading the backup, asking, and restoring through the one mutation entry point.
#include "client/cli/restore_command.h"

#include "client/cli/data_directory_option.h"
#include "client/cli/standard_streams.h"
#include "client/core/js_text.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/mutation_hooks.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/storage/device_storage.h"
#include "client/home/settings/data/backup_restore.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace quorrel::cli {
namespace {

// Replaces the household with the contents of a backup, after checks and a confirmation. The
// command's callback resolves the directory, reads the text and decides how confirmation is
// obtained; restoreBackupFile then checks the text, settles the confirmation, and only after that
// opens the storage and restores. Streams are passed in, so restoreBackupFile itself is not tied
// to the process's own. Failures end as a message on the error stream and a nonzero status.
struct RestoreArguments {
  std::string file;
  bool yes = false;
};

// The file's text; a file above the backup limit is refused from its size, unread.
std::string readBackup(const std::string& file, std::optional<std::string>& refusal) {
  // Standard input is read whole here, without the size check below; the text itself goes to
  // backupFileRefusal later.
  if (file == "-") return readStandardInput();
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(file, ignored);
  // An error here only means that the size is unknown, as for a missing file or a pipe. The open
  // below then either reads it or reports the failure.
  if (!ignored) {
    refusal = household_data::backupSizeRefusal(static_cast<std::size_t>(size));
    if (refusal) return {};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + file);
  return std::move(text).str();
}

bool confirmed(std::istream& answers, std::ostream& errors) {
  errors << "Restore from backup? Everything in the household on this device is replaced. "
            "This cannot be undone.\nReplace my data? [y/N] ";
  // The prompt ends without a line break and `errors` can be any stream, so it is flushed to be
  // visible before getline waits.
  errors.flush();
  std::string answer;
  // End of input without an answer counts as no.
  if (!std::getline(answers, answer)) return false;
  // " YES " becomes "yes" and is accepted; an empty line or "yeah" declines.
  answer = jsLowerCase(jsTrim(answer));
  return answer == "y" || answer == "yes";
}

} // namespace

int restoreBackupFile(const std::filesystem::path& dataDirectory, std::string_view text,
                      Confirmation confirmation, std::istream& answers, std::ostream& output,
                      std::ostream& errors) {
  // This comes before the confirmation, so nobody is asked about a text that would be refused
  // anyway, and the storage is not yet open.
  if (auto refusal = household_data::backupFileRefusal(text)) {
    errors << *refusal << "\n";
    return 1;
  }
  if (confirmation == Confirmation::Missing) {
    errors << "quorrel restore: this replaces the household on this device; add --yes to "
              "restore without a terminal to confirm on\n";
    return 1;
  }
  // The question is asked only for Ask; with Given, the `&&` stops first and nothing is read from
  // `answers`.
  if (confirmation == Confirmation::Ask && !confirmed(answers, errors)) {
    errors << "Nothing was restored.\n";
    return 1;
  }
  // Declared outside the try block so that its message can still be reported once the storage and
  // the objects around it are gone.
  household_data::RestoreOutcome outcome;
  try {
    storage::DeviceStorage storage(dataDirectory);
    operations::Dispatcher dispatcher(storage);
    operations::SharedHousehold household;
    operations::NoActivityLog activity;
    operations::NoSync sync;
    // Declared last because it is built from the objects above, and so it is also destroyed before
    // them.
    operations::Mutations mutations(dispatcher, storage.documents(), household, activity, sync);
    outcome = household_data::restoreBackupText(mutations, text);
  } catch (const std::exception& error) {
    errors << "quorrel restore: " << error.what() << "\n";
    return 1;
  }
  // A restore can also fail without throwing; its message then goes to `errors`, while a success
  // message goes to `output`.
  if (!outcome.restored) {
    errors << outcome.message << "\n";
    return 1;
  }
  output << outcome.message << "\n";
  output.flush();
  return 0;
}

void addRestoreCommand(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* command = app.add_subcommand(
      "restore", "Replace this device's household with a backup (an export file)");
  auto arguments = std::make_shared<RestoreArguments>();
  command
      ->add_option("FILE", arguments->file, "The backup file, or - to read it from standard input")
      ->required();
  command->add_flag("--yes", arguments->yes, "Restore without asking for confirmation");
  // `dataDirectory` is held by reference and read only when the command runs, so the string must
  // outlive parsing.
  command->callback([arguments, &dataDirectory] {
    std::filesystem::path directory;
    std::string text;
    std::optional<std::string> refusal;
    try {
      directory = dataDirectoryOrDefault(dataDirectory);
      text = readBackup(arguments->file, refusal);
    } catch (const std::exception& error) {
      std::cerr << "quorrel restore: " << error.what() << "\n";
      throw CLI::RuntimeError(1);
    }
    // A refusal is already a complete message, so it is printed without the "quorrel restore:"
    // prefix that exceptions get.
    if (refusal) {
      std::cerr << *refusal << "\n";
      throw CLI::RuntimeError(1);
    }
    // The answer is read from standard input, so only a terminal there (and not the backup
    // itself) can give it.
    const bool terminal = arguments->file != "-" && ::isatty(STDIN_FILENO) == 1;
    // `--yes` wins even on a terminal. With FILE given as "-" and no `--yes`, the result is
    // Missing, since standard input has been used up by the backup.
    const Confirmation confirmation = arguments->yes ? Confirmation::Given
                                      : terminal     ? Confirmation::Ask
                                                     : Confirmation::Missing;
    const int status =
        restoreBackupFile(directory, text, confirmation, std::cin, std::cout, std::cerr);
    // The exception carries the status out of the callback to become the exit code.
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

} // namespace quorrel::cli
