// Occurrences sorted into when they fall due: overdue, this week, next week, later.
#pragma once

#include "client/money/bills/figures/occurrence_list.h"

#include <array>

namespace quorrel::bills {

enum class DueBucket { Overdue, ThisWeek, NextWeek, Later };

// "overdue", "this-week", "next-week", "later".
std::string_view bucketName(DueBucket bucket);

struct DueBuckets {
  // In bucket order, each keeping the occurrences' order.
  std::array<std::vector<Occurrence>, 4> buckets;
  const std::vector<Occurrence>& operator[](DueBucket bucket) const {
    return buckets[static_cast<std::size_t>(bucket)];
  }
};

// Before today: overdue, unless it counts as paid or was skipped (then dropped: a skipped
// occurrence is settled, never late); up to today + 6 days this week;
// up to today + 13 days next week; the rest later.
DueBuckets dueBuckets(std::vector<Occurrence> occurrences, std::string_view today);

} // namespace quorrel::bills
