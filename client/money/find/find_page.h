// The page at /find ("Transactions"): the search of the whole ledger with its filters and total.
#pragma once

#include "client/web/page.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::find {

// GET /find with `q`, `preset`, `from`, `to`, `type`, `account`, `group`, `category`, `tag`
// (repeated), `min` and `max`. Asked by htmx it answers with the results alone (and the filter
// panel out of band); with `page` > 1 only that page's rows, which load as the list scrolls.
void registerFindPage(web::AppClient& client);

// The same reader without a client, for the benchmarks. It keeps what it builds per household.
web::PageHandler findPageReader();

} // namespace quorrel::find
