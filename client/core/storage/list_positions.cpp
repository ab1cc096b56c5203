// Keeping the longest increasing run of stored positions, and filling the gaps around it.
#include "client/core/storage/list_positions.h"

#include <algorithm>

namespace quorrel::storage {
namespace {

// Wide enough that gaps and runs of steps cannot overflow while they are checked.
__extension__ typedef __int128 Wide;

// Positions stay well inside the 64-bit range, so gaps and steps never overflow.
constexpr Wide kLowestPosition = -(Wide{1} << 62);
constexpr Wide kHighestPosition = Wide{1} << 62;

// Marks a longest strictly increasing subsequence of the stored positions (patience sorting).
std::vector<bool> longestIncreasingRun(std::span<const std::optional<std::int64_t>> stored) {
  std::vector<std::size_t> tails; // index of the smallest tail of a run of each length
  std::vector<std::size_t> predecessor(stored.size(), SIZE_MAX);
  for (std::size_t index = 0; index < stored.size(); ++index) {
    if (!stored[index]) continue;
    const std::int64_t value = *stored[index];
    const auto slot = std::lower_bound(
        tails.begin(), tails.end(), value,
        [&](std::size_t tail, std::int64_t wanted) { return *stored[tail] < wanted; });
    if (slot != tails.begin()) predecessor[index] = *(slot - 1);
    if (slot == tails.end())
      tails.push_back(index);
    else
      *slot = index;
  }
  std::vector<bool> kept(stored.size(), false);
  for (std::size_t index = tails.empty() ? SIZE_MAX : tails.back(); index != SIZE_MAX;
       index = predecessor[index])
    kept[index] = true;
  return kept;
}

} // namespace

std::vector<std::int64_t> freshPositions(std::size_t count) {
  std::vector<std::int64_t> positions(count);
  for (std::size_t index = 0; index < count; ++index)
    positions[index] = static_cast<std::int64_t>(index) * kPositionStep;
  return positions;
}

std::optional<PositionPlan> planPositions(std::span<const std::optional<std::int64_t>> stored) {
  PositionPlan plan;
  plan.kept = longestIncreasingRun(stored);
  plan.positions.assign(stored.size(), 0);
  const std::size_t count = stored.size();
  std::optional<Wide> before; // the kept position in front of the current run
  std::size_t index = 0;
  while (index < count) {
    if (plan.kept[index]) {
      plan.positions[index] = *stored[index];
      before = *stored[index];
      ++index;
      continue;
    }
    std::size_t end = index;
    while (end < count && !plan.kept[end])
      ++end;
    const Wide run = static_cast<Wide>(end - index);
    std::optional<Wide> after;
    if (end < count) after = *stored[end];

    Wide first = 0;
    Wide spacing = kPositionStep;
    if (before && after) {
      spacing = (*after - *before) / (run + 1);
      if (spacing < 1) return std::nullopt;
      first = *before + spacing;
    } else if (before) {
      first = *before + kPositionStep;
    } else if (after) {
      first = *after - run * kPositionStep;
    }
    const Wide last = first + (run - 1) * spacing;
    if (first < kLowestPosition || last > kHighestPosition) return std::nullopt;
    for (std::size_t offset = 0; index + offset < end; ++offset)
      plan.positions[index + offset] =
          static_cast<std::int64_t>(first + static_cast<Wide>(offset) * spacing);
    index = end;
  }
  return plan;
}

} // namespace quorrel::storage
