// `quorrel import preview|commit`.
#include "client/cli/import_command.h"

#include "client/cli/data_directory_option.h"
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/operation_limits.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/import_session.h"
#include "client/money/import/preview_json.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace quorrel::cli {
namespace {

// Turns a bank statement file into a preview or an import. Both steps share one path: read the
// file within its size limit, open it as a statement, load the household, start a session, choose
// the statement, build the rows and review them. A preview prints the session there and stops; a
// commit goes on to plan the import, dispatch it and save what was learned as settings. Conditions
// found along the way are thrown as Refusal, whose text is shown as it stands, while other
// exceptions get the command's prefix.
class Refusal : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The size is checked before the file is opened, so one over the limit is refused without being
// loaded. The error code form turns a missing file into a Refusal instead of a filesystem
// exception.
std::string readFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw Refusal("Could not read " + path.string() + ".");
  if (size > statement::kFileBytesLimit)
    throw Refusal(operations::sizeMessage("file", size, statement::kFileBytesLimit));
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw Refusal("Could not read " + path.string() + ".");
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Returns a pointer into `accounts`, good only while that value lives unchanged, or null when
// nothing matches. With duplicate ids the first one wins.
const json::Value* accountWithId(const json::Value& accounts, std::string_view id) {
  if (!accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

// A rule that files a row as ATM sends the cash to the cash account of its currency, fee-free:
// there is nobody to ask here.
void landCash(std::vector<statement::ReviewRow>& rows, const json::Value& accounts) {
  for (statement::ReviewRow& row : rows) {
    if (!row.isAtm || !accounts.IsArray()) continue;
    // The first active cash account in the row's currency is taken. When there is none, the row is
    // left as it was.
    for (const json::Value& account : accounts.GetArray())
      if (isCashAccount(account) && isActiveAccount(account) &&
          json::stringMember(account, "currency") == row.currency) {
        row.toAccountId = std::string(json::stringMember(account, "id"));
        row.noFee = true;
        break;
      }
  }
}

void write(std::ostream& output, const json::Value& value) {
  std::string text = json::stringify(value);
  text += '\n';
  output.write(text.data(), static_cast<std::streamsize>(text.size()));
  output.flush();
}

// Returns 0 or throws. The steps up to the plan only work out what would happen; the dispatch
// comes last, so a refusal before it leaves no import behind.
int run(const std::filesystem::path& dataDirectory, const ImportArguments& arguments,
        std::ostream& output) {
  const std::string bytes = readFile(arguments.file);
  auto opened = statement::openStatementFile(
      bytes, std::filesystem::path(arguments.file).filename().string());
  if (auto* refusal = std::get_if<statement::FileRefusal>(&opened)) throw Refusal(refusal->message);

  storage::DeviceStorage storage(dataDirectory);
  const operations::FinanceData household =
      operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey());
  const json::Value& settings = household.settings();
  // Points into `household`, which lives to the end of this function. It stays null when no
  // account id was given, as a preview allows.
  const json::Value* account = nullptr;
  if (!arguments.account.empty()) {
    account = accountWithId(household.accounts(), arguments.account);
    if (!account) throw Refusal("There is no account with the id " + arguments.account + ".");
  }
  // The currency for the session is the account's, else the home currency, else USD: no account
  // and no home currency in the settings gives USD.
  std::string home(json::stringMember(settings, "homeCurrency"));
  if (home.empty()) home = "USD";
  const std::string_view accountCurrency = account ? json::stringMember(*account, "currency") : "";
  statement::ImportSession session =
      statement::startSession(std::move(std::get<statement::StatementFile>(opened)), settings,
                              accountCurrency.empty() ? std::string_view(home) : accountCurrency);

  // The argument counts from 1 and the session from 0. In a file of 3 statements, 4 is refused, 0
  // (not given) is refused with the hint 1 to 3, and 2 selects index 1. With a single statement
  // both 0 and 1 select index 0. For other formats the argument is ignored.
  if (session.isOfx()) {
    const std::size_t count = session.statementCount();
    if (arguments.statement > count)
      throw Refusal("That file holds " + std::to_string(count) + " statement" +
                    (count == 1 ? "" : "s") + "; there is no statement " +
                    std::to_string(arguments.statement) + ".");
    if (count > 1 && arguments.statement == 0)
      throw Refusal("That file holds " + std::to_string(count) +
                    " statements; import them one at a time, each into its own account, with "
                    "--statement 1 to " +
                    std::to_string(count) + ".");
    session.statement = arguments.statement == 0 ? 0 : arguments.statement - 1;
  }
  std::string locale(json::stringMember(settings, "locale"));
  statement::buildRows(session, locale.empty() ? "en-US" : locale);
  // Tested before the check for no rows, so that a file over a limit gets its own message even
  // when no rows were kept.
  if (session.limitMessage) throw Refusal(*session.limitMessage);
  if (session.read.rows.empty()) throw Refusal("No transactions were found in that file.");

  const statement::ReviewHousehold review = statement::reviewHousehold(
      household.transactions(), household.transfers(), household.accounts(), settings);
  const json::Value* rules = json::member(settings, "categoryRules");
  statement::reviewRows(session, review, rules ? *rules : json::emptyArray(), arguments.account,
                        false);
  // A preview ends before the cash accounts are chosen, so that choice is not part of what it
  // prints.
  if (!arguments.commit) {
    write(output, statement::previewJson(session));
    return 0;
  }

  // This must come before the plan, which is built from the rows as they stand.
  landCash(session.rows, household.accounts());
  statement::ImportPlan plan =
      statement::planImport(session.rows, review, arguments.account, session.read.balance);
  // The last point where a refusal stops the import; nothing has been dispatched yet.
  if (!plan.error.empty()) throw Refusal(plan.error);
  operations::Dispatcher dispatcher(storage);
  const json::Document result = dispatcher.dispatch("import", plan.payload);
  // The layout and what was learned are saved quietly: the import stands if this fails.
  try {
    // Loaded again because the import has just changed the stored documents; the patch then starts
    // from the settings as they are now. An OFX file passes no column mapping, and a session
    // without a profile gets a new id for it.
    const operations::FinanceData after =
        operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey());
    const json::Document patch = statement::settingsAfterImport(
        after.settings(), session.rows, session.isOfx() ? nullptr : &session.mapping,
        session.fingerprint, arguments.account, json::stringMember(*account, "name"),
        session.profileId.empty() ? newId() : session.profileId, localToday());
    // An empty patch means there is nothing to save, so no second operation is run.
    if (patch.MemberCount() > 0) dispatcher.dispatch("settings", patch);
  } catch (const std::exception&) {
  }
  write(output, result);
  return 0;
}

} // namespace

// Exceptions become one line and status 1 here. Refusal is itself a std::exception, so its handler
// must come first, or its message would get the prefix.
int runImport(const std::filesystem::path& dataDirectory, const ImportArguments& arguments,
              std::ostream& output, std::ostream& errors) {
  try {
    return run(dataDirectory, arguments, output);
  } catch (const Refusal& refusal) {
    errors << refusal.what() << "\n";
  } catch (const std::exception& error) {
    errors << "quorrel import: " << error.what() << "\n";
  }
  return 1;
}

void addImportCommand(CLI::App& app, const std::string& dataDirectory) {
  CLI::App* command = app.add_subcommand(
      "import", "Preview or import a bank statement (CSV, TXT, OFX or QFX) into an account");
  command->require_subcommand(1);
  // Both subcommands come from the same body, each with arguments of its own. Whether to commit is
  // fixed by the subcommand chosen, not by an option.
  for (const bool commit : {false, true}) {
    CLI::App* step = command->add_subcommand(
        commit ? "commit" : "preview",
        commit ? "Import the statement's included rows into an account and print the result"
               : "Print, as JSON, what the review of the statement would show");
    auto arguments = std::make_shared<ImportArguments>();
    arguments->commit = commit;
    step->add_option("FILE", arguments->file, "The statement file")->required();
    CLI::Option* account =
        step->add_option("--account", arguments->account, "The id of the account it is for");
    if (commit) account->required();
    // The check turns away 0 on the command line, so a 0 in the arguments can only mean that the
    // option was not given.
    step->add_option("--statement", arguments->statement,
                     "Which statement of an OFX file that holds several (from 1)")
        ->check(CLI::PositiveNumber);
    step->callback([arguments, &dataDirectory] {
      std::filesystem::path directory;
      try {
        directory = dataDirectoryOrDefault(dataDirectory);
      } catch (const std::exception& error) {
        std::cerr << "quorrel import: " << error.what() << "\n";
        throw CLI::RuntimeError(1);
      }
      const int status = runImport(directory, *arguments, std::cout, std::cerr);
      if (status != 0) throw CLI::RuntimeError(status);
    });
  }
}

} // namespace quorrel::cli
