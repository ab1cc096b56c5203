// Which records keep their rows when a list changes, and where the others go.
#include "client/core/storage/list_positions.h"

#include <gtest/gtest.h>

namespace quorrel::storage {
namespace {

// Checks how planPositions gives a list strictly rising positions while keeping as many stored
// ones as it can. An empty optional stands for a record without a position yet, and a plan without
// a value means the gaps cannot hold the new records.
constexpr std::int64_t step = kPositionStep;
using Stored = std::vector<std::optional<std::int64_t>>;

TEST(ListPositions, TheLongestRunInOrderStaysAndTheRestFillTheGaps) {
  // In "swapped neighbours" the runs 0, 2, 3 and 0, 1, 3 (in steps) are equally long. The second
  // is expected to stay, so the record at index 1 gets a new position between 0 and one step.
  const struct {
    const char* name;
    Stored stored;
    std::vector<bool> kept;
  } cases[] = {
      {"nothing moved", {0, step, 2 * step}, {true, true, true}},
      {"appended", {0, step, std::nullopt}, {true, true, false}},
      {"inserted in front", {std::nullopt, 0, step}, {false, true, true}},
      {"last moved to the front", {2 * step, 0, step}, {false, true, true}},
      {"swapped neighbours", {0, 2 * step, step, 3 * step}, {true, false, true, true}},
      {"all new", {std::nullopt, std::nullopt}, {false, false}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<PositionPlan> plan = planPositions(test.stored);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kept, test.kept);
    for (std::size_t index = 0; index < test.stored.size(); ++index) {
      if (test.kept[index]) {
        EXPECT_EQ(plan->positions[index], *test.stored[index]);
      }
      if (index > 0) {
        EXPECT_LT(plan->positions[index - 1], plan->positions[index]);
      }
    }
  }
}

TEST(ListPositions, AGapTooNarrowAsksForAFreshLayout) {
  // Two records need two free integers: between 0 and 2 there is only 1, between 0 and 3 there are
  // 1 and 2.
  EXPECT_FALSE(planPositions(Stored{0, std::nullopt, std::nullopt, 2}));
  EXPECT_TRUE(planPositions(Stored{0, std::nullopt, std::nullopt, 3}));
  // Growing at either end far from zero stays within range, or asks for a fresh layout.
  const std::int64_t high = std::int64_t{1} << 62;
  EXPECT_FALSE(planPositions(Stored{high, std::nullopt}));
  EXPECT_FALSE(planPositions(Stored{std::nullopt, -high}));
}

} // namespace
} // namespace quorrel::storage
