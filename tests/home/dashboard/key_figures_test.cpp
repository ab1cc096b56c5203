// The key figures of one small household: cash, spending and net worth, with their series,
// labels, references and trends.
#include "tests/home/dashboard/dashboard_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::dashboard {
namespace {

using testing::Household;

// Today is 2026-12-15. Cash 300 at the start, bank 1,000, a card owing 200, a house recorded at
// 48,000 in January and 50,000 from September, and an archived account that counts nowhere.
// December's spending is 40 + 60: the ATM payment, the interest charge and the hidden payment
// are not spending.
constexpr std::string_view kHousehold = R"({
  "settings": {"homeCurrency": "USD", "nickname": "Sam"},
  "accounts": [
    {"id": "sys-cash-USD", "kind": "cash", "currency": "USD", "openingBalance": 300, "active": true},
    {"id": "bank", "kind": "bank", "currency": "USD", "openingBalance": 1000, "active": true},
    {"id": "card", "kind": "card", "currency": "USD", "openingBalance": -200, "active": true},
    {"id": "house", "kind": "asset", "currency": "USD", "openingBalance": 50000, "active": true,
     "valueHistory": [{"date": "2026-01-10", "value": 48000}, {"date": "2026-09-01", "value": 50000}]},
    {"id": "old", "kind": "bank", "currency": "USD", "openingBalance": 9999, "active": false}
  ],
  "transactions": [
    {"id": "t1", "type": "payment", "date": "2026-09-12", "amount": 200, "currency": "USD", "category": "shopping", "accountId": "bank", "createdAt": "2026-09-12T10:00:00.000Z"},
    {"id": "t2", "type": "payment", "date": "2026-10-12", "amount": 120, "currency": "USD", "category": "dining", "accountId": "bank", "createdAt": "2026-10-12T10:00:00.000Z"},
    {"id": "t3", "type": "payment", "date": "2026-11-12", "amount": 80, "currency": "USD", "category": "groceries", "accountId": "sys-cash-USD", "createdAt": "2026-11-12T10:00:00.000Z"},
    {"id": "t4", "type": "payment", "date": "2026-12-03", "amount": 40, "currency": "USD", "category": "groceries", "accountId": "sys-cash-USD", "createdAt": "2026-12-14T08:00:00.000Z"},
    {"id": "t5", "type": "payment", "date": "2026-12-05", "amount": 60, "currency": "USD", "category": "dining", "accountId": "card", "createdAt": "2026-12-05T10:00:00.000Z"},
    {"id": "t6", "type": "payment", "date": "2026-12-06", "amount": 100, "currency": "USD", "category": "atm", "accountId": "bank", "createdAt": "2026-12-06T10:00:00.000Z"},
    {"id": "t7", "type": "payment", "date": "2026-12-07", "amount": 15, "currency": "USD", "category": "interest", "accountId": "card", "createdAt": "2026-12-07T10:00:00.000Z"},
    {"id": "t8", "type": "payment", "date": "2026-12-08", "amount": 500, "currency": "USD", "category": "shopping", "hidden": true, "accountId": "bank", "createdAt": "2026-12-08T10:00:00.000Z"},
    {"id": "t9", "type": "income", "date": "2026-12-10", "amount": 2000, "currency": "USD", "category": "salary", "accountId": "bank", "createdAt": "2026-12-10T10:00:00.000Z"},
    {"id": "t10", "type": "payment", "date": "2026-12-09", "amount": 30, "currency": "USD", "category": "dining", "accountId": "old", "createdAt": "2026-12-09T10:00:00.000Z"}
  ]
})";

// Strips the dates so that a whole series can be compared with one vector, in order and by exact
// equality.
std::vector<double> valuesOf(const KeyFigure& figure) {
  std::vector<double> values;
  for (const SparkPoint& point : figure.series)
    values.push_back(point.value);
  return values;
}

TEST(SpendingFigures, LeaveOutAtmInterestAndHiddenAndAverageOnlyMonthsWithData) {
  // The household is a temporary that is gone after this statement, so the returned figures must
  // not point into it.
  const DashboardFigures figures = Household(kHousehold).figures("2026-12-15", "2026-12");
  // The 30 was paid from the archived account: its balance counts nowhere, but its payments are
  // still spending. The ATM's 100, the interest of 15 and the hidden 500 are left out.
  EXPECT_DOUBLE_EQ(figures.spending.month, 40 + 60 + 30);
  // November holds one payment, t3.
  EXPECT_DOUBLE_EQ(figures.spending.previousMonth, 80);
  // Back to September, the month of the oldest entry: (200 + 120 + 80) ÷ 3.
  EXPECT_DOUBLE_EQ(figures.spending.sixMonthAverage, 400.0 / 3);
  EXPECT_DOUBLE_EQ(figures.spending.change.delta, 50);
  // 50 ÷ 80 = 62.5%.
  EXPECT_EQ(figures.spending.change.percent, 63); // 62.5 rounds up

  // In September nothing came before: no earlier month, an average of 0 and no percent.
  const DashboardFigures first = Household(kHousehold).figures("2026-12-15", "2026-09");
  EXPECT_DOUBLE_EQ(first.spending.month, 200);
  EXPECT_DOUBLE_EQ(first.spending.sixMonthAverage, 0);
  EXPECT_EQ(first.spending.change.percent, std::nullopt);
  // The key figures stand in a fixed order that the tests here index by: 0 is cash, 1 spending, 2
  // net worth.
  const KeyFigure& spent = first.keyFigures[1];
  // No percent means no trend, and with nothing earlier to compare there are no reference lines
  // either.
  EXPECT_FALSE(spent.trend.has_value());
  EXPECT_TRUE(spent.referenceLines.empty());
  EXPECT_EQ(spent.series.size(), 30u); // a past month runs to its last day
}

TEST(KeyFigures, CashIsTheCashAccountsMonthEndBalances) {
  const DashboardFigures figures = Household(kHousehold).figures("2026-12-15", "2026-12");
  const KeyFigure& cash = figures.keyFigures[0];
  EXPECT_EQ(cash.id, KeyFigureId::Cash);
  EXPECT_EQ(cash.label, "Cash on hand");
  EXPECT_EQ(cash.shortLabel, "Cash");
  // The opening 300 loses 80 in November and 40 in December. The ATM payment of 100 lowers the
  // bank account but adds nothing to cash here.
  EXPECT_EQ(valuesOf(cash), (std::vector<double>{300, 300, 300, 300, 220, 180}));
  // Six points: the last days of July to November, then today.
  EXPECT_EQ(cash.series.front().date, "2026-07-31");
  EXPECT_EQ(cash.series.back().date, "2026-12-15"); // the current month's point is today
  EXPECT_DOUBLE_EQ(cash.amount, 180);
  EXPECT_EQ(cash.amountText, "$180.00");
  ASSERT_TRUE(cash.trend);
  // 40 ÷ 220 is 18.2%. The fall is written in parentheses in the value text, while the percent has
  // no sign.
  EXPECT_EQ(cash.trend->text, "18%");
  EXPECT_EQ(cash.trend->valueText, "($40.00)");
  EXPECT_EQ(cash.trend->direction, TrendDirection::Down);
  EXPECT_EQ(cash.trend->tone, TrendTone::Bad);
  EXPECT_EQ(cash.trendCaption, "vs last month");
  // The first point is also the highest, so one label serves for both and the second marks the low
  // of 180 today.
  ASSERT_EQ(cash.labels.size(), 2u);
  EXPECT_EQ(cash.labels[0].text, "$300.00");
  EXPECT_EQ(cash.labels[1].index, 5u);
  EXPECT_EQ(cash.labels[1].side, LabelSide::Below);
  // Without a foreign currency there is nothing to switch to, so neither an announcement nor the
  // currency notes are given.
  EXPECT_TRUE(cash.switchAnnouncement.empty());
  EXPECT_FALSE(figures.currencyNotes.has_value());
}

TEST(KeyFigures, LiquidCashAddsBankBalancesButNeitherDebtsNorAssets) {
  std::string text(kHousehold);
  // Replacing zero characters inserts the setting in front of the nickname; the rest of the
  // household stays the same, so any difference in the figures comes from that switch.
  text.replace(text.find(R"("nickname")"), 0, R"("liquidCashCard": true, )");
  // Copied by value, because the figures it is taken from are a temporary.
  const KeyFigure cash = Household(text).figures("2026-12-15", "2026-12").keyFigures[0];
  EXPECT_EQ(cash.label, "Liquid cash");
  // Cash and bank start at 1,300 and lose 200, 120 and 80 from September to November. December is
  // 900 − 40 − 100 − 500 + 2,000 = 2,260: the hidden payment and the ATM withdrawal are not
  // spending, yet they still lower the balance.
  EXPECT_EQ(valuesOf(cash), (std::vector<double>{1300, 1300, 1100, 980, 900, 2260}));
}

// The main series is the running total of the month, one point a day; the secondary values are the
// amounts of the single days.
TEST(KeyFigures, SpentRunsByDayWithItsReferences) {
  const KeyFigure spent = Household(kHousehold).figures("2026-12-15", "2026-12").keyFigures[1];
  EXPECT_EQ(spent.label, "Spent · Dec");
  EXPECT_EQ(spent.shortLabel, "Spending");
  EXPECT_DOUBLE_EQ(spent.amount, 130);
  // The series starts on the 1st, so index i is day i + 1 of the month.
  ASSERT_EQ(spent.series.size(), 15u); // up to today
  EXPECT_EQ(spent.series[2].date, "2026-12-03");
  EXPECT_DOUBLE_EQ(spent.series[2].value, 40);
  // By 9 December the total is 40 + 60 + 30.
  EXPECT_DOUBLE_EQ(spent.series[8].value, 130);
  ASSERT_TRUE(spent.secondary);
  EXPECT_EQ(spent.secondary->label, "so far");
  // Index 4 is 5 December with its payment of 60. Index 5 is the 6th, whose one entry is the ATM
  // payment, so the day counts 0.
  EXPECT_DOUBLE_EQ(spent.secondary->values[4], 60);
  EXPECT_DOUBLE_EQ(spent.secondary->values[5], 0);
  // The two lines repeat the spending figures for the previous month and the average, here 400 ÷ 3
  // = 133.33.
  ASSERT_EQ(spent.referenceLines.size(), 2u);
  EXPECT_EQ(spent.referenceLines[0].label, "last mo");
  EXPECT_DOUBLE_EQ(spent.referenceLines[0].value, 80);
  EXPECT_EQ(spent.referenceLines[1].label, "6-mo avg");
  EXPECT_EQ(spent.referenceLines[1].text, "$133.33");
  // More spending reads as bad.
  ASSERT_TRUE(spent.trend);
  EXPECT_EQ(spent.trend->text, "63%");
  EXPECT_EQ(spent.trend->direction, TrendDirection::Up);
  EXPECT_EQ(spent.trend->tone, TrendTone::Bad);
  // The first point and the first of the highest.
  ASSERT_EQ(spent.labels.size(), 2u);
  // The total reaches 130 on the 9th and stays there until today; of equal highs the first is
  // labelled. The opening 0 is also the lowest value, so no third label appears.
  EXPECT_EQ(spent.labels[1].index, 8u);
}

TEST(KeyFigures, NetWorthTrendsAgainstTheFirstMonthOfItsSeries) {
  const DashboardFigures figures = Household(kHousehold).figures("2026-12-15", "2026-12");
  // Cash 180 plus the bank's 2,080, which is 1,000 − 200 − 120 − 100 − 500 + 2,000.
  EXPECT_DOUBLE_EQ(figures.totals.liquid, 2260);
  // The card's 200 plus 60 and the interest of 15: interest is not spending but it is still owed.
  // Debts are held here as a positive number.
  EXPECT_DOUBLE_EQ(figures.totals.liabilities, 275);
  EXPECT_DOUBLE_EQ(figures.totals.otherAssets, 50000);
  // 2,260 − 275 + 50,000; net() subtracts the liabilities.
  EXPECT_DOUBLE_EQ(figures.totals.net(), 51985);

  const KeyFigure& worth = figures.keyFigures[2];
  EXPECT_EQ(worth.label, "Net worth");
  EXPECT_DOUBLE_EQ(worth.amount, 51985);
  EXPECT_EQ(worth.hero.text, "$52k");
  // January to August is 1,300 − 200 + 48,000. In September the house rises by 2,000 while 200 is
  // spent, giving 50,900; the next two months fall by 120 and 80.
  const std::vector<double> months = {49100, 49100, 49100, 49100, 49100, 49100,
                                      49100, 49100, 50900, 50780, 50700, 51985};
  EXPECT_EQ(valuesOf(worth), months);
  ASSERT_TRUE(worth.secondary);
  EXPECT_EQ(worth.secondary->label, "change");
  // December 2025 held no house yet: 300 + 1,000 − 200.
  EXPECT_DOUBLE_EQ(worth.secondary->values[0], 49100 - 1100);
  // Each change is measured from the month before: December's 1,285 is the income of 2,000 less
  // 40, 60, 100, 15 and 500. The first point therefore needs a balance from before the series
  // begins.
  EXPECT_DOUBLE_EQ(worth.secondary->values[11], 51985 - 50700);
  // Against January's 49,100, not against the last point (which is the figure itself).
  EXPECT_EQ(worth.trendCaption, "since Jan");
  ASSERT_TRUE(worth.trend);
  // 2,885 ÷ 49,100 is 5.9%, rounded to 6.
  EXPECT_EQ(worth.trend->text, "6%");
  EXPECT_EQ(worth.trend->direction, TrendDirection::Up);
  EXPECT_EQ(worth.accent, TileAccent::Standard);
}

// The card has no active field and there are no settings, yet its debt counts: an account is left
// out when it is marked inactive, not when the field is missing.
TEST(KeyFigures, NegativeNetWorthTakesTheNegativeAccent) {
  const KeyFigure worth = Household(R"({"accounts": [
    {"id": "card", "kind": "card", "currency": "USD", "openingBalance": -500}]})")
                              .figures("2026-12-15", "2026-12")
                              .keyFigures[2];
  EXPECT_DOUBLE_EQ(worth.amount, -500);
  EXPECT_EQ(worth.accent, TileAccent::Negative);
}

// The rate is 1.1 USD for one EUR. Spending and net worth add both currencies and convert the sum,
// while cash picks the one account in the currency shown, so the same household gives differently
// built figures.
TEST(KeyFigures, ForeignDisplayConvertsSpendingAndWorthButCashShowsItsOwnCurrency) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.1},
    "accounts": [
      {"id": "sys-cash-USD", "kind": "cash", "currency": "USD", "openingBalance": 100},
      {"id": "sys-cash-EUR", "kind": "cash", "currency": "EUR", "openingBalance": 50}],
    "transactions": [
      {"id": "a", "type": "payment", "date": "2026-12-02", "amount": 10, "currency": "EUR", "category": "groceries", "accountId": "sys-cash-EUR"},
      {"id": "b", "type": "payment", "date": "2026-12-03", "amount": 22, "currency": "USD", "category": "groceries", "accountId": "sys-cash-USD"}]
  })");
  const DashboardFigures home = household.figures("2026-12-15", "2026-12");
  // 10 EUR × 1.1 + 22 USD.
  EXPECT_DOUBLE_EQ(home.spending.month, 33);
  // The USD cash account alone, 100 − 22; the euros are not converted into it.
  EXPECT_DOUBLE_EQ(home.keyFigures[0].amount, 78);
  EXPECT_EQ(home.keyFigures[0].switchAnnouncement, "Cash shown in USD. Tap to switch to EUR.");

  const DashboardFigures foreign =
      household.figures("2026-12-15", "2026-12", display::DisplayCurrencyMode::Foreign);
  EXPECT_DOUBLE_EQ(foreign.keyFigures[0].amount, 40);
  // The account's own 50 − 10, so no tilde: nothing was converted.
  EXPECT_EQ(foreign.keyFigures[0].amountText, "€40.00");
  // 33 USD ÷ 1.1, marked with a tilde as an approximate amount.
  EXPECT_EQ(foreign.keyFigures[1].amountText, "~€30.00");
  EXPECT_EQ(foreign.keyFigures[2].amountText, "~€110.91"); // (78 + 40 × 1.1) ÷ 1.1
  EXPECT_EQ(foreign.keyFigures[1].switchAnnouncement,
            "Spending shown in EUR. Tap to switch to USD.");
  EXPECT_EQ(foreign.keyFigures[2].switchAnnouncement,
            "Net worth shown in EUR. Tap to switch to USD.");
  ASSERT_TRUE(foreign.currencyNotes);
  EXPECT_EQ(foreign.currencyNotes->combined,
            "Spending and net worth combine all currencies into EUR (approximate).");
  EXPECT_EQ(foreign.currencyNotes->cashOnly, "Cash on hand shows just your EUR balance.");

  const DashboardFigures masked = household.figures(
      "2026-12-15", "2026-12", display::DisplayCurrencyMode::Foreign, display::Masking::On);
  // The spark labels hold their own formatted texts, so masking has to reach them as well as the
  // main amount.
  for (const KeyFigure& figure : masked.keyFigures) {
    EXPECT_EQ(figure.amountText, "••••");
    for (const SparkLabel& label : figure.labels)
      EXPECT_EQ(label.text, "••••");
  }
}

// Neither a default rate nor any other is given, so the 22 USD cannot be expressed in EUR. The
// result must be marked unknown, because a 0 would read as a real amount.
TEST(KeyFigures, WithoutAnyRateTheConvertedFiguresAreUnknown) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR"},
    "transactions": [{"id": "b", "type": "payment", "date": "2026-12-03", "amount": 22,
                      "currency": "USD", "category": "groceries"}]})");
  const DashboardFigures figures =
      household.figures("2026-12-15", "2026-12", display::DisplayCurrencyMode::Foreign);
  // Pointers avoid copying the two figures; they stay valid because figures is a named local that
  // outlives the loop.
  for (const KeyFigure* figure : {&figures.keyFigures[1], &figures.keyFigures[2]}) {
    EXPECT_FALSE(figure->known);
    EXPECT_EQ(figure->amountText, "—");
    // No series either: a line drawn from unconverted amounts would show the wrong currency.
    EXPECT_TRUE(figure->series.empty());
  }
  // Cash reads the balance held in EUR itself, so it stays known even when that balance is
  // nothing.
  EXPECT_TRUE(figures.keyFigures[0].known); // cash needs no rate
}

} // namespace
} // namespace quorrel::dashboard
