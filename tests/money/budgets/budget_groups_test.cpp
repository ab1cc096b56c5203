// Where budget rows stand and where they are placed: stripes and filters on their boundaries, the
// order of rows, flex buckets, categories in one or several groups, group totals and tag budgets.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/figures/budget_groups.h"
#include "client/money/budgets/figures/month_sums.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorrel::budgets {
namespace {

const int kDecember = *monthKeyNumber("2026-12");

// Builds a row by hand with just the fields the status is tested on. `effective` has to be filled
// here as budget plus carry-over, because no ledger computes it. `budgeted` defaults to true, so a
// budget of 0 counts as a stated one.
BudgetRow budgetRow(double budget, double actual, double carryover = 0, bool budgeted = true) {
  BudgetRow row;
  row.category = "groceries";
  row.budget = budget;
  row.budgeted = budgeted;
  row.actual = actual;
  row.carryover = carryover;
  row.effective = budget + carryover;
  return row;
}

TEST(BudgetStatus, StripesAndFiltersOnTheirBoundaries) {
  struct Case {
    const char* name;
    BudgetRow row;
    double ceiling;
    double remaining;
    // Whole percent of the ceiling, and empty when the ceiling is 0, where no percentage exists.
    std::optional<long> used;
    Stripe stripe;
    StatusClass status;
  };
  // The percentage is rounded for display but the stripe follows the amounts: 100.01 of 100 shows
  // 100 and is still over. The ceiling is the budget plus the carry-over, never below 0: 100 - 10
  // = 90, of which 89 is 99 %, while 100 - 150 stops at 0 and the 5 spent gives a remaining of -5.
  // A row without a budget has no remaining at all, whatever was spent.
  const Case cases[] = {
      {"84 % used is good", budgetRow(100, 84.4), 100, 15.6, 84, Stripe::Good, StatusClass::Under},
      {"85 % used is near", budgetRow(100, 85), 100, 15, 85, Stripe::Warn, StatusClass::Near},
      {"exactly the budget is near, not over", budgetRow(100, 100), 100, 0, 100, Stripe::Warn,
       StatusClass::Near},
      {"a cent above is over", budgetRow(100, 100.01), 100, -0.01, 100, Stripe::Over,
       StatusClass::Over},
      {"a carry-over of -10 lowers the ceiling", budgetRow(100, 89, -10), 90, 1, 99, Stripe::Warn,
       StatusClass::Near},
      {"a carry-in raises it", budgetRow(100, 110, 20), 120, 10, 92, Stripe::Warn,
       StatusClass::Near},
      {"a debt beyond the budget leaves a ceiling of 0", budgetRow(100, 5, -150), 0, -5,
       std::nullopt, Stripe::Over, StatusClass::Over},
      {"a stated zero with nothing spent", budgetRow(0, 0), 0, 0, std::nullopt, Stripe::Good,
       StatusClass::Under},
      {"a stated zero with spend is over", budgetRow(0, 5), 0, -5, std::nullopt, Stripe::Over,
       StatusClass::Over},
      {"no budget is flat", budgetRow(0, 50, 0, false), 0, 0, std::nullopt, Stripe::Flat,
       StatusClass::Unbudgeted},
  };
  for (const Case& c : cases) {
    const BudgetStatus status = rowStatus(c.row);
    EXPECT_NEAR(status.ceiling, c.ceiling, 1e-9) << c.name;
    EXPECT_NEAR(status.remaining, c.remaining, 1e-9) << c.name;
    EXPECT_EQ(status.used, c.used) << c.name;
    EXPECT_EQ(status.stripe, c.stripe) << c.name;
    EXPECT_EQ(status.status, c.status) << c.name;
  }
  // A cap has the same boundaries and compares unrounded: 84.99 would round to 85 but is still
  // under. A cap of 0 with nothing spent is not over.
  EXPECT_EQ(capStatus(84.99, 100), StatusClass::Under);
  EXPECT_EQ(capStatus(85, 100), StatusClass::Near);
  EXPECT_EQ(capStatus(100, 100), StatusClass::Near);
  EXPECT_EQ(capStatus(100.01, 100), StatusClass::Over);
  EXPECT_EQ(capStatus(0, 0), StatusClass::Under);
}

// The amount is part of the id here, so two payments of one category on the same day get different
// ids as long as their amounts differ.
std::string payment(std::string_view category, double amount, std::string_view date,
                    std::string_view extra = "") {
  return R"({"id":"t)" + std::string(date) + std::string(category) + json::numberToString(amount) +
         R"(","type":"payment","method":"card","category":")" + std::string(category) +
         R"(","amount":)" + json::numberToString(amount) + R"(,"currency":"USD","date":")" +
         std::string(date) + "\"" + std::string(extra) + "}";
}

struct Household {
  // `settings` is a list of members without the enclosing braces, such as `"budgets":{"fuel":50}`,
  // because it is pasted in behind the home currency. The separating comma is written only when
  // there is something to separate.
  Household(const std::vector<std::string>& entries, const std::string& settings)
      : data(operations::toFinanceData(
            std::make_shared<json::Document>(json::parse(
                R"({"settings":{"homeCurrency":"USD")" + (settings.empty() ? "" : "," + settings) +
                R"(},"transactions":[)" + joined(entries) + "]}")),
            "local")),
        converter(display::householdMoneyOf(*data.document())), ledger(data, converter) {}

  static std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
      text += (text.empty() ? "" : ",") + entry;
    return text;
  }

  // Gathers what the layout needs for December and lays it out: the budget rows with the given
  // bills, the spend per category and group, and the spend per tag. The settings serve twice, once
  // to build the rows and once to place them.
  BudgetLayout layout(const Sums& bills = {}, RowOrder order = RowOrder::Status) const {
    const json::Value& settings = data.settings();
    // Null when a test sets no groups, which the two uses below turn into an empty object.
    const json::Value* groups = json::objectMember(settings, "categoryGroups");
    const MonthSums sums =
        monthSums(ledger, kDecember, groups ? *groups : json::emptyObject(), data.accounts());
    return layBudgetRows(
        budgetRows(ledger, settings, bills, kDecember), settings,
        spendByCategoryAndGroup(ledger, kDecember, groups ? *groups : json::emptyObject()),
        sums.byTag, order);
  }

  // The converter is initialised from `data` and the ledger from both, so this order has to be
  // kept.
  operations::FinanceData data;
  display::CurrencyConverter converter;
  Ledger ledger;
};

// Turns placed rows into short texts for comparing order. The group is added after an @ so that
// one category placed in two groups can be told apart.
std::vector<std::string> names(const std::vector<PlacedRow>& rows) {
  std::vector<std::string> list;
  for (const PlacedRow& row : rows)
    list.push_back(row.row.category + (row.group.empty() ? "" : "@" + row.group));
  return list;
}

TEST(BudgetLayout, OverFirstThenLeastLeftThenUnbudgetedByName) {
  const Household household({payment("dining", 120, "2026-12-02"),
                             payment("fuel", 40, "2026-12-03"), payment("books", 10, "2026-12-04"),
                             payment("zoo", 5, "2026-12-05"), payment("art", 5, "2026-12-05"),
                             payment("gifts", 90, "2026-12-06")},
                            R"("budgets":{"dining":100,"fuel":50,"books":100,"gifts":90})");
  // Dining is 20 over and leads. Then comes the least money left: gifts 0, fuel 10, books 90.
  // Gifts has spent exactly its budget and is not over. Art and zoo have no budget and close the
  // list by name.
  EXPECT_EQ(names(household.layout().ungrouped),
            (std::vector<std::string>{"dining", "gifts", "fuel", "books", "art", "zoo"}));
}

TEST(BudgetLayout, CategoryOrderLeadsWhenAsked) {
  const Household household({payment("dining", 120, "2026-12-02"),
                             payment("fuel", 40, "2026-12-03"), payment("books", 10, "2026-12-04")},
                            R"("budgets":{"dining":100},"categoryOrder":["fuel","books"])");
  // The listed order beats the status order: dining is over budget and would otherwise come first,
  // but it is missing from `categoryOrder` and so follows the listed ones.
  EXPECT_EQ(names(household.layout({}, RowOrder::Listed).ungrouped),
            (std::vector<std::string>{"fuel", "books", "dining"}));
}

TEST(BudgetLayout, CategoriesInOneAndInSeveralGroups) {
  // Groceries sits in food and in home; its spend follows each entry's group, its bill and
  // typical go to food only, and each group has its own budget for it.
  const Household household(
      {payment("groceries", 70, "2026-12-02", R"(,"group":"food")"),
       payment("groceries", 30, "2026-12-03", R"(,"group":"home")"),
       payment("groceries", 20, "2026-12-04"), payment("dining", 50, "2026-12-05"),
       payment("groceries", 90, "2026-11-05"), payment("fuel", 10, "2026-12-05")},
      R"("categoryGroups":{"food":["groceries","dining"],"home":["groceries"]},)"
      R"("budgets":{"groceries":999,"dining":80,"fuel":25},)"
      R"("groupBudgets":{"food":{"groceries":150},"home":{"groceries":40}},)"
      R"("groupLevelBudgets":{"food":500},"tagBudgets":{"trip":100})");
  const BudgetLayout layout = household.layout({{"groceries", 60}});
  ASSERT_EQ(layout.groups.size(), 2u);
  const GroupTotal& food = layout.groups[0];
  const GroupTotal& home = layout.groups[1];
  EXPECT_EQ(food.name, "food");
  ASSERT_EQ(food.members.size(), 2u);
  // Looked up by name, since the order of the members is not what this test is about.
  const PlacedRow* groceriesInFood = nullptr;
  for (const PlacedRow& row : food.members)
    if (row.row.category == "groceries") groceriesInFood = &row;
  ASSERT_NE(groceriesInFood, nullptr);
  // Inside a group the budget comes from `groupBudgets`; the category's own 999 applies to neither
  // of the two rows.
  EXPECT_EQ(groceriesInFood->row.budget, 150);
  EXPECT_EQ(groceriesInFood->row.actual, 90); // its own 70 and the 20 without a group
  EXPECT_EQ(groceriesInFood->row.bill, 60);
  // The bill makes this a bill row even though it also has a budget of its own.
  EXPECT_EQ(groceriesInFood->row.kind, RowKind::Bill);
  ASSERT_EQ(home.members.size(), 1u);
  const BudgetRow& groceriesAtHome = home.members[0].row;
  EXPECT_EQ(groceriesAtHome.budget, 40);
  EXPECT_EQ(groceriesAtHome.actual, 30);
  EXPECT_EQ(groceriesAtHome.bill, 0);
  // November's 90 counts once, with food, so the expected cost here rests on the group's own 40
  // alone.
  EXPECT_EQ(groceriesAtHome.typical, 0);
  EXPECT_EQ(groceriesAtHome.expected, 40);
  EXPECT_EQ(groceriesAtHome.kind, RowKind::Budget);

  // A group budget sets the group's expected (above its bills); without one the members add up.
  EXPECT_TRUE(food.hasGroupBudget);
  EXPECT_EQ(food.expected, 500);
  EXPECT_EQ(food.budget, 500);
  // Groceries' 90 plus dining's 50. Held against 500 that is 28 %, well under the near mark.
  EXPECT_EQ(food.actual, 140);
  EXPECT_EQ(food.status, StatusClass::Under);
  EXPECT_FALSE(home.hasGroupBudget);
  EXPECT_EQ(home.expected, 40);
  EXPECT_EQ(home.budget, 40);

  // Dining sits in food alone: its budget there is its own.
  EXPECT_EQ(names(layout.ungrouped), (std::vector<std::string>{"fuel"}));
  // Each category's expected cost enters through one place only: food by its group budget, home by
  // its member and fuel as the ungrouped row.
  EXPECT_EQ(layout.expected, 500 + 40 + 25);
  // 999 + 80 + 25 category budgets, 150 + 40 within groups, 500 for food, 100 for the trip.
  EXPECT_EQ(layout.budgetedTotal, 999 + 80 + 25 + 150 + 40 + 500 + 100);
  ASSERT_EQ(layout.tags.size(), 1u);
  // No December entry carries the tag, yet a tag with a budget is listed with 0 spent.
  EXPECT_EQ(layout.tags[0].actual, 0);
  EXPECT_EQ(layout.tags[0].status, StatusClass::Under);
}

TEST(BudgetLayout, GroupBillsAboveTheGroupBudgetSetItsExpected) {
  const Household household({payment("rent", 600, "2026-12-01")},
                            R"("categoryGroups":{"home":["rent"],"empty":["toys"]},)"
                            R"("groupLevelBudgets":{"home":500,"empty":50})");
  const BudgetLayout layout = household.layout({{"rent", 600}});
  ASSERT_EQ(layout.groups.size(), 2u);
  // The expected cost is the larger of the group budget and its bills: 600 against 500. The status
  // is still measured against the budget of 500, so 600 spent is over.
  EXPECT_EQ(layout.groups[0].expected, 600);
  EXPECT_EQ(layout.groups[0].status, StatusClass::Over);
  // A group budget with no members still shows, so it can be seen and changed.
  EXPECT_EQ(layout.groups[1].name, "empty");
  EXPECT_EQ(layout.groups[1].expected, 50);
}

TEST(BudgetLayout, FlexBucketsTakeTheirMembersFirst) {
  // Coffee is named in two buckets and goes to Fun, the first of them, so Later is left with fuel
  // alone. Bucket None names a category that has no row.
  const Household household(
      {payment("dining", 120, "2026-12-02"), payment("coffee", 40, "2026-12-03"),
       payment("fuel", 10, "2026-12-03")},
      R"("categoryGroups":{"food":["dining","coffee"]},)"
      R"("categoryBuckets":{"Fun":["dining","coffee"],"Later":["coffee","fuel"],"None":["x"]},)"
      R"("categoryBucketBudgets":{"Fun":150,"Later":0},"budgets":{"fuel":30})");
  const BudgetLayout layout = household.layout();
  ASSERT_EQ(layout.buckets.size(), 2u); // a bucket without rows is left out
  const BucketTotal& fun = layout.buckets[0];
  // Neither member has a budget of its own, so they stand by name, although dining spent more.
  EXPECT_EQ(names(fun.members), (std::vector<std::string>{"coffee", "dining"}));
  EXPECT_EQ(fun.expected, 150);
  EXPECT_EQ(fun.actual, 160);
  EXPECT_EQ(fun.remaining, -10);
  EXPECT_TRUE(fun.over);
  EXPECT_EQ(fun.status, StatusClass::Over);
  // A bucket budget of 0 is no budget: its members' expected add up.
  const BucketTotal& later = layout.buckets[1];
  EXPECT_FALSE(later.hasBudget);
  EXPECT_EQ(names(later.members), (std::vector<std::string>{"fuel"}));
  EXPECT_EQ(later.expected, 30);
  // Both members of food already went to a bucket, and a group without rows or a budget of its own
  // disappears.
  EXPECT_TRUE(layout.groups.empty());
  EXPECT_TRUE(layout.ungrouped.empty());
}

TEST(BudgetLayout, TagBudgetsCountEveryTaggedEntryWhole) {
  const Household household(
      {payment("dining", 60, "2026-12-02", R"(,"tags":["trip"])"),
       payment("fuel", 30, "2026-12-03", R"(,"tags":["trip","car"])"),
       payment("fuel", 30, "2026-12-03", R"(,"tags":["trip"],"hidden":true)")},
      R"("tagBudgets":{"trip":100,"car":30})");
  const BudgetLayout layout = household.layout();
  ASSERT_EQ(layout.tags.size(), 2u);
  EXPECT_EQ(layout.tags[0].tag, "trip");
  // The visible entries add up to 60 + 30 = 90; the hidden 30 would have made it 120 and put the
  // tag over its 100.
  EXPECT_EQ(layout.tags[0].actual, 90);
  EXPECT_EQ(layout.tags[0].status, StatusClass::Near);
  // The fuel entry counts in full here and under trip as well. Spending exactly the 30 budgeted is
  // near, not over.
  EXPECT_EQ(layout.tags[1].actual, 30);
  EXPECT_EQ(layout.tags[1].status, StatusClass::Near);
}

} // namespace
} // namespace quorrel::budgets
