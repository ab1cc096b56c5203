// What the confirm step sends: the `import` operation's payload built from the review rows, and
// the settings the import leaves behind (the column layout and the learned categories).
#pragma once

#include "client/core/json.h"
#include "client/money/import/column_mapping.h"
#include "client/money/import/review_rows.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::statement {

struct ImportPlan {
  json::Document payload{rapidjson::kObjectType}; // drafts, transferDrafts, reconcile, superseded
  std::string error;                              // set: nothing may be sent
  std::size_t transactions = 0;                   // plain drafts
  std::size_t atmWithdrawals = 0;
  std::size_t transfers = 0;
  std::size_t alreadyRecorded = 0; // transfer rows dropped, recorded from the other side
  std::size_t superseded = 0;
  bool reconciles = false;
};

// Whether the statement balance reconciles the account: it has a balance, and the account's last
// reconciliation is not later than the statement's date.
bool balanceReconciles(const std::optional<StatementBalance>& balance, const json::Value* account);

// The payload for the included rows into `accountId`, or the first message that stops it: no
// account, an ATM row without its cash account or received cash, a transfer row without its
// other account or received amount. Transfer rows already recorded from the other side are
// dropped, imported entries on the other account that a transfer replaces are superseded.
//
// An included row whose key another row of this import (or a stored entry, for a reused FITID)
// already uses is sent with `#2`, `#3`… appended, so that what the person chose to keep is not
// skipped as a duplicate. Each entry keeps the statement's description as its note (unless it is
// the payee), so a file without a payee column loses none of its words.
ImportPlan planImport(const std::vector<ReviewRow>& rows, const ReviewHousehold& household,
                      std::string_view accountId, const std::optional<StatementBalance>& balance);

// The settings patch after a successful import: the learned categories (when any were learned or
// there was a list before) and, with a mapping, the profile of its layout (when new or its account
// changed). An empty object when nothing changes.
json::Document settingsAfterImport(const json::Value& settings, const std::vector<ReviewRow>& rows,
                                   const ColumnMapping* mapping, std::string_view fingerprint,
                                   std::string_view accountId, std::string_view accountName,
                                   std::string_view profileId, std::string_view today);

} // namespace quorrel::statement
