// The page at /calendar: a month of days with their entries, the filters, the day sheet, and
// moving an entry to another day.
#pragma once

#include "client/web/page.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::calendar {

// GET /calendar: the month `month` (YYYY-MM; else the selected month) filtered by `direction`,
// `type`, `group`, `category`, `tag`, `account` (repeatable) and `search`; with `sheet=1` and
// `day` the day's sheet alone. POST /calendar with `intent=move`, `id` and `date` re-dates a
// transaction and answers with the month again (the entry back on its day, with an error toast,
// when the move fails).
void registerCalendarPage(web::AppClient& client);

// GET /calendar alone, without moving entries: what the benchmarks draw.
web::PageHandler calendarPageReader();

} // namespace quorrel::calendar
