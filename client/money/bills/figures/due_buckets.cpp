// Sorting occurrences into due buckets.
#include "client/money/bills/figures/due_buckets.h"

#include "client/core/dates.h"

namespace quorrel::bills {

// Places occurrences in four buckets by comparing their dates as text with today and two limits
// computed from it. dueBuckets uses the enum's value as the array index, so the enum's order and
// the array's size must agree. An invalid today leaves all buckets empty.
std::string_view bucketName(DueBucket bucket) {
  switch (bucket) {
  case DueBucket::Overdue:
    return "overdue";
  case DueBucket::ThisWeek:
    return "this-week";
  case DueBucket::NextWeek:
    return "next-week";
  case DueBucket::Later:
    break;
  }
  return "later";
}

DueBuckets dueBuckets(std::vector<Occurrence> occurrences, std::string_view today) {
  DueBuckets sorted;
  if (!isValidDate(today)) return sorted;
  // With today the 10th, this week runs through the 16th and next week through the 23rd.
  const std::string weekEnd = addDays(today, 6);
  const std::string nextWeekEnd = addDays(today, 13);
  for (Occurrence& occurrence : occurrences) {
    DueBucket bucket = DueBucket::Later;
    if (occurrence.date < today) {
      // Only past dates are dropped when settled; a paid or skipped occurrence from today on keeps
      // its bucket.
      if (occurrence.countsPaid || occurrence.skipped) continue;
      bucket = DueBucket::Overdue;
    } else if (occurrence.date <= weekEnd) {
      bucket = DueBucket::ThisWeek;
    } else if (occurrence.date <= nextWeekEnd) {
      bucket = DueBucket::NextWeek;
    }
    sorted.buckets[static_cast<std::size_t>(bucket)].push_back(std::move(occurrence));
  }
  return sorted;
}

} // namespace quorrel::bills
