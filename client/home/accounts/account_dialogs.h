// The account's dialogs: archive (with the choices for its loose ends), delete (with what goes),
// reconcile to a statement, and count the cash of a cash account.
#pragma once

#include "client/core/json.h"
#include "client/web/http_message.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>

namespace quorrel::accounts {

struct AccountsContext;
struct AccountRow;

// What the archive dialog chose, from its posted fields (defaults where none was posted). A move
// names its target; an empty target means the loose end stays.
struct ArchiveChoices {
  std::string balanceTarget;
  bool sold = false;
  std::string proceeds; // as typed
  std::string proceedsTarget;
  std::string holdingsTarget;
  std::string billsTarget;
  std::string goalsTarget;
};

ArchiveChoices archiveChoices(const AccountsContext& context, const AccountRow& row,
                              const web::Parameters& fields);
// A sale needs a target and proceeds above 0.
bool canArchive(const AccountsContext& context, const ArchiveChoices& choices);
// The proceeds as a number; none when not readable or not above 0.
std::optional<double> saleProceeds(const AccountsContext& context, const ArchiveChoices& choices);

web::Html archiveDialog(const AccountsContext& context, const AccountRow& row,
                        const ArchiveChoices& choices, std::string_view error = {});
web::Html deleteDialog(const AccountsContext& context, const AccountRow& row,
                       std::string_view error = {});

// The statement and cash dialogs: `amount` as typed (prefilled when empty on first open).
struct CountedAmount {
  std::string typed;
  std::optional<double> value; // readable, finite and at least 0
};
CountedAmount countedAmount(const AccountsContext& context, std::string_view typed);

web::Html reconcileDialog(const AccountsContext& context, const AccountRow& row,
                          const std::string& typed, std::string_view error = {},
                          bool failed = false);
web::Html cashDialog(const AccountsContext& context, const AccountRow& row,
                     const std::string& typed, std::string_view error = {}, bool failed = false);

// The statement's amount as the operation takes it: owed amounts are entered positive and
// stored negative.
double statementBalance(const AccountRow& row, double entered);

// The statement dialog's amount before anything is typed: the stored reconciled balance's size.
std::string prefilledStatement(const AccountsContext& context, const AccountRow& row);

} // namespace quorrel::accounts
