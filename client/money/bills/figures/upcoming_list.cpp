// The next two months' open occurrences.
#include "client/money/bills/figures/upcoming_list.h"

#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"

#include <algorithm>

namespace quorrel::bills {

// Narrows the occurrences of three calendar months to the open ones between today and the horizon,
// then merges the bills into one date order. Both limits apply: for 10 March the query covers 1
// March to 31 May and the horizon is 9 May.
std::vector<Occurrence> upcomingList(const json::Value& bills, const json::Value& payments,
                                     std::string_view today) {
  if (!isValidDate(today)) return {};
  const std::string month = monthOf(today);
  const std::string first = firstDayOf(month);
  const std::string last = lastDayOf(addMonthsToMonth(month, 2));
  const std::string horizon = addDays(today, kUpcomingDays);
  const PaymentIndex index(payments);
  // The query's account rule keeps its default, AnyAccount, so the empty account list is never
  // read.
  std::vector<Occurrence> list =
      occurrencesBetween(bills, index, json::emptyArray(), {first, last, today});
  std::erase_if(list, [&](const Occurrence& occurrence) {
    return occurrence.skipped || occurrence.shownPaid || occurrence.date < today ||
           occurrence.date > horizon;
  });
  std::stable_sort(list.begin(), list.end(),
                   [](const Occurrence& a, const Occurrence& b) { return a.date < b.date; });
  return list;
}

} // namespace quorrel::bills
