// The page at /bills ("Scheduled") with the bill sheet and the occurrence editor, which load their
// panels from the same route.
#pragma once

#include "client/web/page.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::bills {

// GET /bills: the page for `month` (YYYY-MM; else the selected month), or with `sheet=1` a panel
// alone: the bill form (new, `id` to edit, `date` to start on) or, with `panel=occurrence`, the
// occurrence editor of `billId` on `date`. POST /bills with `panel` and `intent`: the bill form's
// refresh, save, delete, otherBack, addChange and removeChange:{index}; the occurrence editor's
// save and undo; the page's accept and dismiss of a detected recurring charge (`fingerprint`).
// A finished save answers with its toast and `quorrel:entry-done` ({"next": ""}).
void registerBillsPages(web::AppClient& client);

// GET /bills alone, without the forms' operations: what the benchmarks draw. It keeps what it
// works out per household, as the registered page does.
web::PageHandler billsPageReader();

} // namespace quorrel::bills
