// The history view of one account: its balance and facts, the actions for its kind, the balance
// or value over time, recorded values of an asset, the activity, reconciled statements and the
// payoff panel of a card or loan.
#pragma once

#include "client/web/http_message.h"
#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::accounts {

struct AccountsContext;
struct AccountRow;

// Read from the address: `range` (1M, 6M, YTD, 1Y, All), `shown` (how many activity items),
// `valueDate` (the date the value form keeps), and the payoff panel's `apr`, `payment`, `extra`.
web::Html accountHistory(const AccountsContext& context, const AccountRow& row,
                         const web::Parameters& parameters);

// The view of an account that is not there (deleted in the meantime).
web::Html missingAccount(const AccountsContext& context);

} // namespace quorrel::accounts
