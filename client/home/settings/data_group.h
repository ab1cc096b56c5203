// The "Your data" group of the settings page: statement import, exporting everything as JSON or
// the transactions as CSV into the download folder, and restoring a backup.
#pragma once

#include "client/home/settings/settings_page.h"

namespace quorrel::operations {
class Mutations;
}

namespace quorrel::settings {

// Posts (`action`): `export-json` and `export-csv` save a file and answer with the group drawn
// again and a toast naming the file; `restore-check` answers {"ok", "error"} for a chosen file
// (its text as the body, or only its size as the form field `bytes` when it is too large to
// send); `restore` restores the text of the body and answers {"restored", "message"} with the
// message as a toast.
SettingsGroupHandler dataGroup(operations::Mutations& mutations);

} // namespace quorrel::settings
