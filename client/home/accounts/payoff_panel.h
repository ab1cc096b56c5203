// The payoff panel of a card or loan: the rate, payment and extra as typed, and what they add up
// to — when the debt clears, what it costs, and the table by year.
#pragma once

#include "client/web/http_message.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>

namespace quorrel::accounts {

struct AccountsContext;
struct AccountRow;

struct PayoffFields {
  std::string apr;     // percent, as typed
  std::string payment; // as typed
  std::string extra;   // as typed
};

// The fields as the account prefills them: its APR × 100 (2 decimals) and its minimum payment.
PayoffFields prefilledPayoff(const AccountsContext& context, const AccountRow& row);
// The fields as the address carries them (`apr`, `payment`, `extra`).
PayoffFields payoffFieldsFrom(const web::Parameters& parameters);

// The panel's result (`home/accounts/payoff_result.html`), which the fields redraw as they change.
web::Html payoffResult(const AccountsContext& context, const AccountRow& row,
                       const PayoffFields& fields);

// The whole panel, for the history view.
web::ViewData payoffPanel(const AccountsContext& context, const AccountRow& row,
                          const PayoffFields& fields);

} // namespace quorrel::accounts
