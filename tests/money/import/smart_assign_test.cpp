// Smart Assign: which payees are grouped, how a group is named and ordered, and what applying a
// choice does to its rows.
#include "client/money/import/smart_assign.h"
#include "review_household.h"

#include <gtest/gtest.h>

namespace quorrel::statement {
namespace {

using testing::householdText;
using testing::noRules;
using testing::row;
using testing::TestHousehold;

TEST(SmartAssign, GroupsByDescriptionKey) {
  TestHousehold household(householdText(R"([
    {"id":"a","type":"payment","amount":9,"currency":"USD","date":"2024-03-09"}])"));
  auto rows = computeReviewRows(
      {row("2024-03-01", "POS Green Grocer 114", -5), row("2024-03-02", "Green Grocer", -7),
       row("2024-03-03", "green grocer", 7), row("2024-03-04", "  Green Grocer ", -3),
       row("2024-03-05", "Acme Payroll", 900), row("2024-03-19", "ACME PAYROLL", 900),
       row("2024-03-06", "Once only", -1), row("2024-03-09", "Bakery", -9),
       row("2024-03-10", "Bakery", -4), row("2024-03-11", "   ", -2), row("2024-03-12", "", -2)},
      household.review, noRules(), "checking");
  const std::vector<PayeeGroup> groups = payeeGroups(rows);
  ASSERT_EQ(groups.size(), 2u);               // one Bakery row is a look-alike, so not included
  EXPECT_EQ(groups[0].label, "Green Grocer"); // twice once trimmed; the shortest wins ties
  EXPECT_EQ(groups[0].rows, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(groups[0].type, "payment");       // mixed rows are payments
  EXPECT_EQ(groups[1].label, "ACME PAYROLL"); // equal counts: alphabetical
  EXPECT_EQ(groups[1].type, "income");
  EXPECT_EQ(groups[1].category, "other");
}

TEST(SmartAssign, ApplyingChoices) {
  TestHousehold household(householdText());
  const json::Value& accounts = household.document["accounts"];
  auto rows =
      computeReviewRows({row("2024-03-01", "Corner Shop", -5), row("2024-03-02", "Corner Shop", -7),
                         row("2024-03-03", "To savings", -50), row("2024-03-04", "To savings", -60),
                         row("2024-03-05", "Gym", -30), row("2024-03-06", "Gym", -30)},
                        household.review, noRules(), "checking");
  rows[0].isAtm = true;
  const std::vector<PayeeGroup> groups = payeeGroups(rows);
  ASSERT_EQ(groups.size(), 3u);
  std::vector<GroupChoice> choices(groups.size());
  auto groupOf = [&](std::string_view label) {
    for (std::size_t index = 0; index < groups.size(); ++index)
      if (groups[index].label == label) return index;
    return groups.size();
  };
  choices[groupOf("Corner Shop")] = {true, GroupMode::Category, "groceries", ""};
  choices[groupOf("To savings")] = {true, GroupMode::Transfer, "", ""};
  EXPECT_EQ(applyGroupChoices(rows, groups, choices, accounts, "checking"),
            "Choose a destination account for 1 payee before applying.");
  EXPECT_EQ(rows[1].category, "other"); // a refusal changes nothing

  choices[groupOf("To savings")].account = "savings";
  EXPECT_EQ(applyGroupChoices(rows, groups, choices, accounts, "checking"), std::nullopt);
  EXPECT_FALSE(rows[0].isAtm); // a category clears the ATM mark
  EXPECT_EQ(rows[0].category, "groceries");
  EXPECT_TRUE(rows[0].reviewed && rows[1].reviewed);
  EXPECT_TRUE(rows[2].isTransfer);
  EXPECT_EQ(rows[3].transferAccountId, "savings");
  EXPECT_TRUE(rows[3].reviewed);        // nothing missing for a same-currency bank transfer
  EXPECT_EQ(rows[4].category, "other"); // an untouched group keeps its rows as they were
  EXPECT_EQ(payeeGroups(rows)[groupOf("To savings")].transferAccount, "savings");
}

} // namespace
} // namespace quorrel::statement
