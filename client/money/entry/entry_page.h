// The page at /add ("Add a transaction") and the global transaction sheet, which loads its
// panels from the same route: GET draws a panel for an entry point, POST refreshes, checks and
// saves what the form holds.
#pragma once

namespace quorrel::web {
class AppClient;
}

namespace quorrel::entry {

// GET /add: the page, or with `sheet=1` the sheet's panel alone, for `mode` new (with `form`
// transfer, `account`, `lock`, `categoryLock`, `label`, `date`, `untracked`), edit (`id`, `pool`),
// details (`id`) or reconcile (`id`); an untracked entry opens as its reconcile dialog unless
// `raw=1`. POST /add with the form's fields and `intent`: refresh, save, addPart,
// removePart:{index}, otherBack, newCategory, delete, confirm, reject, done or
// removeTransfer:{id}. A save that succeeds answers with its toast and the event
// `quorrel:entry-done` ({"next": the sheet's next panel, or empty to close it}).
void registerEntryPages(web::AppClient& client);

} // namespace quorrel::entry
