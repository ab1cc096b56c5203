// The accounts page at /accounts: the All Accounts and Portfolio tabs, an account's history view
// (`?account=…`), and the account sheet's panels (`?sheet=1`: the account form, or `dialog=`
// archive, delete, reconcile or cash), whose forms post back to the same address.
#pragma once

#include "client/web/page.h"

#include <memory>

namespace quorrel::web {
class AppClient;
}
namespace quorrel::operations {
class Mutations;
}

namespace quorrel::accounts {

// Keeps the household's currency converter from one request to the next until the household is
// refilled. Used on the client's thread.
class AccountsPage {
public:
  AccountsPage();
  ~AccountsPage();

  // GET: `tab` (portfolio; overview redirects to /accounts), `account` (its history view, with
  // `range`, `shown`, `valueDate`; with `payoff=1` only the payoff panel's result), or `sheet=1`
  // with `form=edit&id=…`, `kind` (a new account of that kind) or `dialog=…&id=…`.
  web::PageResult render(const web::PageRequest& request);
  // POST (a form): `panel` (form, archive, delete, reconcile, cash, restore, value, removeValue),
  // `intent` (refresh, continue, back, save) and the panel's fields. Answers with the panel drawn
  // again, the toast, and once done the event `quorrel:account-done` ({} to close the sheet and
  // redraw the page; `next` to open another panel; `go` to redraw the page from that address;
  // `leave`: the history view that no longer exists).
  web::PageResult post(const web::PageRequest& request, operations::Mutations& mutations);

private:
  struct State;
  std::unique_ptr<State> state_;
};

void registerAccountsPage(web::AppClient& client);

} // namespace quorrel::accounts
