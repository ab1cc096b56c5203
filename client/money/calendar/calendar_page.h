// The page at /calendar: a month of days with their entries, the filters, the views, the
// scheduled panel, the day sheets, and what is done from them.
#pragma once

#include "client/web/page.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::calendar {

// GET /calendar: the month of the address (see CalendarAddress; else the selected month); with
// `sheet=1` and `day` the day's sheet alone, with `sheet=1` and `add` the sheet that adds an
// entry on that day. POST /calendar (the address in the query, as for GET) with `intent`:
// `move` (`id`, `date`) re-dates a transaction; `delete` (`kind`, `id`) deletes a transaction or
// transfer; `paid`, `unpaid` or `skip` (`billId`, `date`) marks a bill occurrence. The answer is
// the month, or with `day` the day's sheet and the month beside it (swapped out of band); a
// refusal leaves everything as stored and says why in an error toast.
void registerCalendarPage(web::AppClient& client);

// GET /calendar alone, without changing anything: what the benchmarks draw.
web::PageHandler calendarPageReader();

} // namespace quorrel::calendar
