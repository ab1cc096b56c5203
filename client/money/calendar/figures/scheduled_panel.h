// The side panel of scheduled items: what is still to pay or receive in the next two months,
// narrowed by the panel's kind and the page's group, category and search filters.
#pragma once

#include "client/money/bills/figures/occurrence_list.h"
#include "client/money/calendar/figures/calendar_filters.h"

#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

enum class ScheduledKind { All, Bills, Income };

// The upcoming list (unpaid occurrences from today to today + 60 days) of the bills the
// calendar shows, keeping those of `kind` whose group and category pass the page's filters and
// whose name, group, category, note or amount contains the search.
std::vector<bills::Occurrence> scheduledItems(const operations::FinanceData& data,
                                              std::string_view today, ScheduledKind kind,
                                              const CalendarFilters& filters);

} // namespace quorrel::calendar
