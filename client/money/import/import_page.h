// The statement import flow at /import, and inside the import sheet. Everything it holds (the
// file, the mapping, the review rows and the person's decisions) lives in the client's memory,
// per flow, until it is confirmed or closed; nothing is stored before the confirm step.
//
// GET /import draws the upload step: the page, or with `sheet=1` the sheet's panel alone. With
// `account=ID` the flow is fixed to that account ("Import into {account}"): the accounts page
// opens it as `<button data-sheet="import" data-sheet-query="sheet=1&account=ID">`.
// POST /import?intent=upload&flow=…&name=FILE carries the file's bytes as the body; every other
// step posts its form (`flow`, `intent` and the step's fields). A finished import answers with its
// toast and the event `quorrel:import-done` ({"next": "/" for the page, "" for the sheet}).
#pragma once

namespace quorrel::web {
class AppClient;
}

namespace quorrel::statement {

void registerImportPages(web::AppClient& client);

} // namespace quorrel::statement
