// Sparse positions of records within a list: a record keeps its stored position unless it moved,
// and new or moved records take positions in the gaps, so an insertion or a removal rewrites one
// row rather than every row after it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorrel::storage {

// The gap between neighbours when a list is laid out afresh or grows at either end.
inline constexpr std::int64_t kPositionStep = std::int64_t{1} << 32;

// The positions of a list laid out afresh: 0, step, 2·step, …
std::vector<std::int64_t> freshPositions(std::size_t count);

struct PositionPlan {
  std::vector<std::int64_t> positions; // the position of each record, in list order
  std::vector<bool> kept;              // the record stays in the row it had
};

// `stored` holds, for each record in its new order, the position of the row it matched, if any.
// The longest run whose stored positions still increase stays where it is; the others go into the
// gaps. Nothing when a gap is too narrow: the caller then lays the list out afresh.
std::optional<PositionPlan> planPositions(std::span<const std::optional<std::int64_t>> stored);

} // namespace quorrel::storage
