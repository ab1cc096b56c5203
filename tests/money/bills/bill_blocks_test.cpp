// The page's blocks: gathered by category group or by schedule, their figures and columns.
#include "bills_fixture.h"
#include "client/core/json_access.h"
#include "client/money/bills/figures/bill_blocks.h"

#include <gtest/gtest.h>

namespace quorrel::bills {
namespace {

using testing::Household;

// Checks how a household's bills are laid out as blocks for one month, here December 2026. Each
// test parses a household from JSON, passes its bills, accounts, settings and converter to
// billBlocks, and checks the blocks that come back. The larger test first reduces each block to
// this small comparable record, so that order, membership, kind and total are checked together,
// then reads columns, row details and line counts from the full result.
struct Seen {
  std::string name;
  std::vector<std::string> ids;
  BlockKind kind;
  double thisMonth;
  friend bool operator==(const Seen&, const Seen&) = default;
};

TEST(BillBlocks, GroupsThenSchedulesInTwoColumns) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD", "categoryGroups": {"home": ["rent", "utilities"], "fun": ["streaming"]}},
    "accounts": [{"id": "bank", "name": "Checking"}],
    "bills": [
      {"id": "rebate", "direction": "in", "frequency": "yearly", "startDate": "2026-06-20", "amount": 30, "currency": "USD", "category": "utilities"},
      {"id": "rent", "direction": "out", "startDate": "2026-01-05", "amount": 900, "currency": "USD", "category": "rent", "accountId": "bank"},
      {"id": "power", "direction": "out", "startDate": "2026-01-09", "amount": 60, "currency": "USD", "category": "utilities", "group": "fun"},
      {"id": "stream", "direction": "out", "startDate": "2026-01-12", "amount": 15, "currency": "USD", "category": "streaming"},
      {"id": "gym", "direction": "out", "frequency": "weekly", "startDate": "2026-12-01", "amount": 10, "currency": "USD", "category": "fitness"},
      {"id": "salary", "direction": "in", "startDate": "2026-01-25", "amount": 3000, "currency": "USD", "category": "salary"},
      {"id": "cover", "direction": "out", "frequency": "yearly", "startDate": "2026-03-01", "amount": 400, "currency": "USD", "category": "insurance"},
      {"id": "once", "direction": "out", "recurring": false, "dueDate": "2026-11-03", "amount": 5, "currency": "USD", "category": "gifts"},
      {"id": "ended", "direction": "out", "startDate": "2026-01-01", "endDate": "2026-10-01", "amount": 5, "currency": "USD", "category": "gifts"},
      {"id": "archived", "direction": "out", "startDate": "2026-01-01", "amount": 5, "currency": "USD", "category": "gifts", "active": false}]})");
  // Three bills must vanish from the result: the one-time bill fell due in November, one ended in
  // October and one is archived. The yearly insurance bill stays although its next date is March
  // 2027, which is why its block is expected with a total of 0.
  const BillBlocks laid = billBlocks(household.list("bills"), household.list("accounts"),
                                     household.settings(), household.converter, "2026-12");
  std::vector<Seen> seen;
  for (const BillBlock& block : laid.blocks) {
    Seen each{block.name, {}, block.kind, block.thisMonth};
    // The ids are copied out in row order, so the comparison also fixes the order of rows inside a
    // block.
    for (const BlockRow& row : block.rows)
      each.ids.emplace_back(json::stringMember(*row.bill, "id"));
    seen.push_back(each);
  }
  // The power bill's own group does not hold its category, so it files under the first group.
  // The rebate has nothing in December and comes after the bills that do.
  const std::vector<Seen> expected = {
      {"fun", {"stream"}, BlockKind::Expense, 15},
      {"home", {"rent", "power", "rebate"}, BlockKind::Mixed, 960},
      {"Weekly", {"gym"}, BlockKind::Expense, 50},
      {"Monthly", {"salary"}, BlockKind::Income, 3000},
      {"Yearly", {"cover"}, BlockKind::Expense, 0},
  };
  // A fatal check, because the loop below indexes both vectors by the expected size.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index)
    EXPECT_TRUE(seen[index] == expected[index]) << expected[index].name;
  // Lines: fun 2, home 4, Weekly 2, Monthly 2, Yearly 2.
  EXPECT_EQ(laid.columns[0], (std::vector<std::size_t>{0, 2, 3}));
  // The columns fit filling the shorter one, with a tie going to the first: fun makes 2-0, home
  // 2-4, Weekly 4-4, Monthly 6-4 and Yearly 6-6.
  EXPECT_EQ(laid.columns[1], (std::vector<std::size_t>{1, 4}));
  EXPECT_EQ(laid.blocks[1].rows[0].accountName, "Checking");
  // Rent started on 5 January and repeats monthly by default, so December holds one date.
  EXPECT_EQ(laid.blocks[1].rows[0].datesThisMonth, std::vector<std::string>{"2026-12-05"});
  EXPECT_TRUE(laid.anyBills);
  EXPECT_EQ(lineItemsText(1), "1 line item");
  EXPECT_EQ(lineItemsText(3), "3 line items");
}

// A bill that has ended gives no block but still sets anyBills, which tells a household whose
// bills are over from one that never had any. The JSON has no accounts or settings, so the fixture
// hands over an empty array and an empty object.
TEST(BillBlocks, NothingLiveFromThisMonth) {
  const Household household(R"({"bills": [
      {"id": "ended", "startDate": "2026-01-01", "endDate": "2026-10-01", "amount": 5}]})");
  const BillBlocks laid = billBlocks(household.list("bills"), household.list("accounts"),
                                     household.settings(), household.converter, "2026-12");
  EXPECT_TRUE(laid.blocks.empty());
  EXPECT_TRUE(laid.anyBills);
}

} // namespace
} // namespace quorrel::bills
