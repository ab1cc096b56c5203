// The analysis page's reviews: bills counted paid, overdue or upcoming, categories against their
// typical month, budget adherence and money-in wordings, received income, fees and interest, and
// the net-worth verdicts.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/bills/figures/occurrence_list.h"
#include "client/money/budgets/figures/cash_flow.h"
#include "client/money/budgets/figures/exchange_rates.h"
#include "client/money/budgets/figures/income_review.h"
#include "client/money/budgets/figures/month_review.h"
#include "client/money/budgets/figures/worth_trend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorrel::budgets {
namespace {

// Lives as long as the program because occurrence() stores its address: the occurrences built
// there point at this one bill. Its category is the key under which receivedIncome sums the money.
const json::Document kBill = json::parse(R"({"id":"b1","category":"salary"})");
// A payment record with a transactionId stands for money that already has its own ledger entry.
const json::Document kLinked = json::parse(R"({"transactionId":"t9"})");

// Paid, skipped and payment keep their defaults, which describe an open occurrence; the tests
// change them afterwards through back().
bills::Occurrence occurrence(std::string date, double amount, bool income = false) {
  bills::Occurrence each;
  each.bill = &kBill;
  each.date = std::move(date);
  each.amount = amount;
  each.income = income;
  return each;
}

// The callback through which billReview and receivedIncome value an occurrence. It returns the
// amount as it is, so no exchange rate enters these sums.
double amountOf(const bills::Occurrence& each) {
  return each.amount;
}

// The money formatter handed to budgetAdherence, which gives its wordings their "$20.00" form.
// snprintf is told the buffer's size, so a longer text is cut rather than written past the end.
std::string dollars(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "$%.2f", amount);
  return text;
}

// An unpaid bill due today is already overdue here, unlike in monthFigures, where gym's occurrence
// on the 15th is not late on the 15th.
TEST(BillReview, PaidOverdueAndUpcomingAroundToday) {
  std::vector<bills::Occurrence> month;
  month.push_back(occurrence("2026-12-03", 100));
  month.back().shownPaid = true;
  month.push_back(occurrence("2026-12-15", 40)); // today, unpaid: overdue
  month.push_back(occurrence("2026-12-16", 25)); // tomorrow: upcoming
  // The zero amount leaves the sums alone, so it is the expected count, 3 and not 4, that shows a
  // skipped bill is left out.
  month.push_back(occurrence("2026-12-20", 0));
  month.back().skipped = true;
  month.push_back(occurrence("2026-12-01", 900, true)); // incoming: not a bill to pay
  const BillReview review = billReview(month, "2026-12-15", amountOf);
  EXPECT_EQ(review.paid.count, 1);
  EXPECT_DOUBLE_EQ(review.paid.amount, 100);
  EXPECT_EQ(review.overdue.count, 1);
  EXPECT_DOUBLE_EQ(review.overdue.amount, 40);
  EXPECT_EQ(review.upcoming.count, 1);
  EXPECT_DOUBLE_EQ(review.upcoming.amount, 25);
  // Paid, overdue and upcoming together: 1 + 1 + 1 occurrences and 100 + 40 + 25 = 165. The
  // incoming 900 is in none of them.
  EXPECT_EQ(review.expected.count, 3);
  EXPECT_DOUBLE_EQ(review.expected.amount, 165);
}

// A negative `expected` means "same as typical", which leaves 0 free as a real expected amount.
BudgetRow row(std::string category, double actual, double typical, RowKind kind = RowKind::Typical,
              double expected = -1) {
  BudgetRow each;
  each.category = std::move(category);
  each.actual = actual;
  each.typical = typical;
  each.kind = kind;
  each.expected = expected < 0 ? typical : expected;
  return each;
}

// Differences are ranked by size without their sign: 200, 160, 150, 80, 70, 40. The 5 of exactly5
// would rank seventh, beyond the six kept. A typical amount of 0 gives no percentage to measure
// against, so that row cannot be compared.
TEST(TypicalComparison, KeepsDifferencesOfFivePercentAndTheSixLargest) {
  const std::vector<BudgetRow> rows = {
      row("rent", 900, 100, RowKind::Bill), // bills never compare
      row("none", 50, 0),                   // no typical
      row("exactly5", 105, 100),            // kept on the boundary
      row("under5", 104.9, 100),            // left out
      row("a", 300, 100),
      row("b", 0, 150),
      row("c", 260, 100),
      row("d", 20, 100),
      row("e", 170, 100),
      row("f", 140, 100),
  };
  const std::vector<TypicalDifference> past = typicalComparison(rows, 1);
  ASSERT_EQ(past.size(), 6u);
  EXPECT_EQ(past[0].category, "a");
  EXPECT_DOUBLE_EQ(past[0].scale, 1);
  EXPECT_EQ(past[1].category, "c");
  EXPECT_EQ(past[2].category, "b");
  EXPECT_DOUBLE_EQ(past[2].difference, -150);
  // The scale is the size relative to the largest difference, without the sign: 150 / 200 = 0.75,
  // with a's 200 as 1.
  EXPECT_DOUBLE_EQ(past[2].scale, 0.75);
  EXPECT_EQ(past[5].category, "f");

  // Halfway through the month the baseline is half the typical.
  const std::vector<TypicalDifference> half = typicalComparison({row("a", 50, 100)}, 0.5);
  // The baseline 100 × 0.5 = 50 equals what was spent, so the difference is 0 and the row is left
  // out.
  EXPECT_TRUE(half.empty());
  // 60 against a baseline of 50 is 20% ahead and is kept, though it is still below the full
  // month's 100.
  const std::vector<TypicalDifference> ahead = typicalComparison({row("a", 60, 100)}, 0.5);
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_DOUBLE_EQ(ahead[0].baseline, 50);
}

// The headline nets the rows while the detail counts those over, so the two can point different
// ways: −10 and +5 give "$5.00 under budget" with 1 of 2 categories over. In the "over" case +30
// and −10 net to 20.
TEST(BudgetAdherence, Wordings) {
  struct Case {
    const char* name;
    std::vector<BudgetRow> rows;
    // Changes the wording of a result under budget: "Came in $20.00 under budget" once the month
    // is past, "$5.00 under budget" while it runs.
    MonthTense tense;
    const char* headline;
    const char* detail;
  };
  // A row with neither actual nor expected money is left out of the category count, and that count
  // also settles singular or plural: two rows, one of them empty, read "1 of 1 category".
  const Case cases[] = {
      {"nothing expected", {row("a", 0, 0)}, MonthTense::Past, "No budgets to compare against", ""},
      {"over",
       {row("a", 130, 100), row("b", 50, 60)},
       MonthTense::Current,
       "Over budget by $20.00",
       "1 of 2 categories over budget"},
      {"over, one category",
       {row("a", 130, 100)},
       MonthTense::Past,
       "Over budget by $30.00",
       "1 of 1 category over budget"},
      {"under in the past",
       {row("a", 90, 100), row("b", 50, 60)},
       MonthTense::Past,
       "Came in $20.00 under budget",
       "every category within budget"},
      {"under this month",
       {row("a", 90, 100), row("b", 65, 60)},
       MonthTense::Current,
       "$5.00 under budget",
       "1 of 2 categories over budget"},
      {"exactly",
       {row("a", 100, 100)},
       MonthTense::Past,
       "Exactly on budget",
       "every category within budget"},
      {"a row with nothing at all is not counted",
       {row("a", 130, 100), row("b", 0, 0)},
       MonthTense::Past,
       "Over budget by $30.00",
       "1 of 1 category over budget"},
  };
  for (const Case& c : cases) {
    const Adherence adherence = budgetAdherence(c.rows, c.tense, dollars);
    EXPECT_EQ(adherence.headline, c.headline) << c.name;
    EXPECT_EQ(adherence.detail, c.detail) << c.name;
  }
}

// Zero income needs its own wording, since no share of it can be worked out. The headline shows
// the rounded share but the detail goes by the exact one: 701 spent of 1000 keeps 29.9%, shown as
// 30%, yet misses the strong-month wording that 700 gets.
TEST(FlowHeadline, ByTheShareKept) {
  struct Case {
    double moneyIn, spent;
    const char* headline;
    const char* detail;
  };
  // Keeping 10% still reads as comfortable, while 5% has the narrower wording. Breaking even and
  // overspending are told without a percentage.
  const Case cases[] = {
      {0, 50, "No income logged yet", "Log income to see how June nets out."},
      {1000, 700, "You kept 30% of what came in", "A strong month for setting money aside."},
      {1000, 701, "You kept 30% of what came in", "Income comfortably covered spending."},
      {1000, 900, "You kept 10% of what came in", "Income comfortably covered spending."},
      {1000, 950, "You kept 5% of what came in", "Income edged out spending this June."},
      {1000, 1200, "Spending outran income", "You dipped into savings this June."},
      {1000, 1000, "Income and spending broke even", "Nothing left over, nothing overspent."},
  };
  for (const Case& c : cases) {
    const FlowHeadline flow = flowHeadline(c.moneyIn, c.spent, "June");
    EXPECT_EQ(flow.headline, c.headline) << c.moneyIn << " " << c.spent;
    EXPECT_EQ(flow.detail, c.detail) << c.moneyIn << " " << c.spent;
  }
}

// To count, an occurrence must be incoming, be counted as paid and have no linked ledger entry.
// One of the four passes, so the total is 2000; adding the linked 300 would count that money
// twice.
TEST(ReceivedIncome, CountsPaidIncomingBillsWithoutAnEntryOfTheirOwn) {
  std::vector<bills::Occurrence> occurrences;
  occurrences.push_back(occurrence("2026-11-28", 2000, true));
  occurrences.back().countsPaid = true;
  occurrences.push_back(occurrence("2026-12-28", 2000, true)); // not received yet
  occurrences.push_back(occurrence("2026-12-01", 300, true));
  occurrences.back().countsPaid = true;
  occurrences.back().payment = &kLinked;               // its entry already counts as income
  occurrences.push_back(occurrence("2026-12-02", 80)); // outgoing
  occurrences.back().countsPaid = true;
  const ReceivedIncome received = receivedIncome(occurrences, amountOf);
  EXPECT_DOUBLE_EQ(received.total, 2000);
  EXPECT_DOUBLE_EQ(received.byCategory.at("salary"), 2000);
  // The money is filed under the month of the occurrence's own date. Months are keyed by number,
  // and the dereference relies on "2026-11" being a valid month.
  EXPECT_DOUBLE_EQ(received.byMonth.at(*monthKeyNumber("2026-11")), 2000);
}

// The year to date runs from January through the month asked for: fees 2.5 + 1 = 3.5, interest 12
// + 8 = 20. The interest of 31 December 2025 and the fee of 1 January 2027 lie just outside. The
// hidden 99 and the income entry's 70 are left out although both are dated December 2026.
TEST(FeesAndInterest, MonthAndYearToDate) {
  const auto document = std::make_shared<json::Document>(json::parse(R"({
    "settings":{"homeCurrency":"USD"},
    "transactions":[
      {"id":"i1","type":"payment","category":"interest","amount":12,"currency":"USD","date":"2026-12-05"},
      {"id":"i2","type":"payment","category":"interest","amount":8,"currency":"USD","date":"2026-03-05"},
      {"id":"i3","type":"payment","category":"interest","amount":99,"currency":"USD","date":"2026-12-06","hidden":true},
      {"id":"i4","type":"payment","category":"interest","amount":50,"currency":"USD","date":"2025-12-31"},
      {"id":"i5","type":"income","category":"interest","amount":70,"currency":"USD","date":"2026-12-06"}],
    "transfers":[
      {"id":"x1","amount":100,"currency":"USD","fee":2.5,"date":"2026-12-01"},
      {"id":"x2","amount":100,"currency":"USD","fee":1,"date":"2026-02-01"},
      {"id":"x3","amount":100,"currency":"USD","date":"2026-12-02"},
      {"id":"x4","amount":100,"currency":"USD","fee":4,"date":"2027-01-01"}]})"));
  const operations::FinanceData data = operations::toFinanceData(document, "local");
  const display::CurrencyConverter converter(display::householdMoneyOf(*document));
  const FeesAndInterest figures = feesAndInterest(data, converter, *monthKeyNumber("2026-12"));
  EXPECT_DOUBLE_EQ(figures.fees.month, 2.5);
  EXPECT_DOUBLE_EQ(figures.fees.yearToDate, 3.5);
  EXPECT_DOUBLE_EQ(figures.interest.month, 12);
  EXPECT_DOUBLE_EQ(figures.interest.yearToDate, 20);
}

// With fewer than two points there is no change to judge, so the verdict is steady. A change has
// to reach 1 to count: 500 to 500.99 is steady, 500 to 501 is growing. For liabilities the tones
// turn round: a fall is good and a rise is a warning.
TEST(WorthVerdict, WordingsAndTones) {
  struct Case {
    WorthView view;
    std::vector<double> values;
    const char* text;
    VerdictTone tone;
  };
  const Case cases[] = {
      {WorthView::Net, {}, "Net worth is holding steady", VerdictTone::Neutral},
      {WorthView::Net, {500}, "Net worth is holding steady", VerdictTone::Neutral},
      {WorthView::Net, {500, 500.99}, "Net worth is holding steady", VerdictTone::Neutral},
      {WorthView::Net, {500, 501}, "Net worth is growing", VerdictTone::Good},
      {WorthView::Liquid, {500, 300}, "Liquid cash is sliding", VerdictTone::Warning},
      {WorthView::Liquid, {500, 499.5}, "Liquid cash is holding steady", VerdictTone::Neutral},
      {WorthView::Liabilities, {900, 700}, "You're paying down debt", VerdictTone::Good},
      {WorthView::Liabilities, {700, 900}, "Debt is rising", VerdictTone::Warning},
      {WorthView::Liabilities, {0, 0.5}, "Debt is holding steady", VerdictTone::Neutral},
  };
  for (const Case& c : cases) {
    std::vector<WorthPoint> points;
    // The points share one date, so these verdicts can come from the values and their order alone.
    for (const double value : c.values)
      points.push_back({"2026-12-01", value});
    const WorthVerdict verdict = worthVerdict(c.view, points);
    EXPECT_EQ(verdict.text, c.text);
    EXPECT_EQ(verdict.tone, c.tone) << c.text;
    EXPECT_EQ(verdict.steady, c.tone == VerdictTone::Neutral) << c.text;
  }
}

TEST(WorthTrend, FollowsTheViewsAccountsDayByDayAndAtEachMonthEnd) {
  const auto document = std::make_shared<json::Document>(json::parse(R"({
    "settings":{"homeCurrency":"USD"},
    "accounts":[
      {"id":"a1","name":"Checking","kind":"bank","currency":"USD","openingBalance":1000},
      {"id":"a2","name":"Card","kind":"card","currency":"USD","openingBalance":-300}],
    "transactions":[
      {"id":"t1","type":"payment","category":"dining","amount":200,"currency":"USD","date":"2026-12-05","accountId":"a2"},
      {"id":"t2","type":"income","category":"salary","amount":500,"currency":"USD","date":"2026-11-05","accountId":"a1"}]})"));
  const operations::FinanceData data = operations::toFinanceData(document, "local");
  const display::CurrencyConverter converter(display::householdMoneyOf(*document));
  struct Case {
    WorthView view;
    // Expected values up to October, from 5 November and from 5 December. Net starts at 1000 − 300
    // = 700, gains the salary's 500 to reach 1200 and loses the card payment's 200 to end at 1000.
    double first, november5, december5;
  };
  // Liquid leaves the card out, so the payment on 5 December does not move it from 1500.
  // Liabilities show the card's debt as a positive amount, 300 and then 500. Neither account
  // belongs to Cash, so it stays at 0.
  const Case cases[] = {
      {WorthView::Net, 700, 1200, 1000},
      {WorthView::Liquid, 1000, 1500, 1500},
      {WorthView::Liabilities, 300, 300, 500},
      {WorthView::Cash, 0, 0, 0},
  };
  // The day before the window, every month's end (today for this month), and each day an entry
  // moved something.
  std::vector<std::string> dates = {"2025-12-31"};
  for (const char* monthEnd : {"2026-01-31", "2026-02-28", "2026-03-31", "2026-04-30", "2026-05-31",
                               "2026-06-30", "2026-07-31", "2026-08-31", "2026-09-30", "2026-10-31",
                               "2026-11-05", "2026-11-30", "2026-12-05", "2026-12-15"})
    dates.push_back(monthEnd);
  for (const Case& c : cases) {
    const WorthTrend trend = worthTrend(data, converter, c.view, "2026-12", "2026-12-15");
    std::vector<std::string> drawn;
    for (const WorthPoint& point : trend.points)
      drawn.push_back(point.date);
    // The dates are the same in each view, even where an entry moved nothing in it: Liquid still
    // has a point on 5 December, and Cash has the full 15.
    EXPECT_EQ(drawn, dates) << worthViewName(c.view);
    // Must stop the test on a mismatch, because the fixed indexes below would read past the end of
    // a shorter list.
    ASSERT_EQ(trend.points.size(), dates.size());
    EXPECT_EQ(trend.hasAccounts, c.view != WorthView::Cash);
    EXPECT_DOUBLE_EQ(trend.points.front().value, c.first) << worthViewName(c.view);
    EXPECT_DOUBLE_EQ(trend.points[10].value, c.first) << worthViewName(c.view); // 2026-10-31
    EXPECT_DOUBLE_EQ(trend.points[11].value, c.november5) << worthViewName(c.view);
    // 30 November has no entry of its own and carries the value of the 5th forward.
    EXPECT_DOUBLE_EQ(trend.points[12].value, c.november5) << worthViewName(c.view);
    EXPECT_DOUBLE_EQ(trend.points[13].value, c.december5) << worthViewName(c.view);
    EXPECT_DOUBLE_EQ(trend.points.back().value, c.december5) << worthViewName(c.view);
  }
}

// A rate is dollars for one euro, whichever currency the entry is in: 110 USD for 100 EUR gives
// 1.1, and 100 EUR for 120 USD gives 1.2. Transfers give 200 / 100 = 2.0 and 125 / 100 = 1.25;
// there the two amounts decide, not the stored 0.8. t3 has no second amount and uses its own rate.
// t4 and x3 have neither, so they give no observation.
TEST(ExchangeRates, ObservationsFromEntriesAndTransfersEitherWayRound) {
  const auto document = std::make_shared<json::Document>(json::parse(R"({
    "settings":{"homeCurrency":"USD","foreignCurrency":"EUR"},
    "transactions":[
      {"id":"t1","type":"payment","amount":110,"currency":"USD","foreignAmount":100,"date":"2026-03-02"},
      {"id":"t2","type":"payment","amount":100,"currency":"EUR","foreignAmount":120,"date":"2026-01-05"},
      {"id":"t3","type":"payment","amount":50,"currency":"EUR","rate":1.3,"date":"2026-03-02"},
      {"id":"t4","type":"payment","amount":50,"currency":"USD","date":"2026-02-01"}],
    "transfers":[
      {"id":"x1","amount":200,"currency":"USD","toAmount":100,"toCurrency":"EUR","date":"2026-02-10"},
      {"id":"x2","amount":100,"currency":"EUR","toAmount":125,"toCurrency":"USD","rate":0.8,"date":"2026-02-11"},
      {"id":"x3","amount":100,"currency":"USD","date":"2026-02-12"}]})"));
  const operations::FinanceData data = operations::toFinanceData(document, "local");
  const ExchangeRates rates = exchangeRates(data, "USD", "EUR");
  ASSERT_EQ(rates.observations.size(), 5u);
  // Entries and transfers are merged by date, which puts February's transfers between the entries
  // of January and March. The two entries of 2 March keep their order in the document.
  const double expected[] = {1.2, 2.0, 1.25, 1.1, 1.3};
  const char* dates[] = {"2026-01-05", "2026-02-10", "2026-02-11", "2026-03-02", "2026-03-02"};
  for (std::size_t index = 0; index < 5; ++index) {
    EXPECT_EQ(rates.observations[index].date, dates[index]);
    EXPECT_NEAR(rates.observations[index].rate, expected[index], 1e-12) << dates[index];
  }
  EXPECT_NEAR(rates.average, (1.2 + 2.0 + 1.25 + 1.1 + 1.3) / 5, 1e-12);
  EXPECT_FALSE(rates.inverted());
  EXPECT_TRUE(exchangeRates(data, "USD", "").observations.empty());
}

// The number of decimals is chosen from the rate before rounding: none from 100, one from 10, two
// below that. This is why 99.96 reads "100.0" and 9.999 reads "10.00".
TEST(ExchangeRates, RateTextDecimalsBySize) {
  struct Case {
    double rate;
    const char* text;
  };
  const Case cases[] = {{150.456, "150"}, {100, "100"},     {99.96, "100.0"}, {10, "10.0"},
                        {12.34, "12.3"},  {9.999, "10.00"}, {1.2345, "1.23"}, {0.5, "0.50"}};
  for (const Case& c : cases)
    EXPECT_EQ(rateText(c.rate), c.text) << c.rate;
}

// Texts are pasted in without escaping, so they must need none, and a non-empty `extra` has to
// begin with its own comma. The fixed date puts each entry in the one month the cash flow covers.
std::string entry(std::string_view type, std::string_view category, double amount,
                  std::string_view account, std::string_view extra = "") {
  // Kept between calls so that each entry gets an id of its own: e1, e2 and so on.
  static int count = 0;
  return R"({"id":"e)" + std::to_string(++count) + R"(","type":")" + std::string(type) +
         R"(","category":")" + std::string(category) + R"(","amount":)" +
         json::numberToString(amount) + R"(,"currency":"USD","date":"2026-12-03","accountId":")" +
         std::string(account) + "\"" + std::string(extra) + "}";
}

// A missing link gives 0, so expecting 0 also holds when there is no link at all between the two
// names.
double linkAmount(const std::vector<FlowLink>& links, std::string_view from, std::string_view to) {
  for (const FlowLink& link : links)
    if (link.from == from && link.to == to) return link.amount;
  return 0;
}

TEST(CashFlow, AccountsAndCategoriesFoldedAndUnspentSharedBySurplus) {
  std::vector<std::string> entries = {
      entry("income", "salary", 1000, "a1"),
      entry("income", "bonus", 300, "a2", R"(,"hidden":true)"), // hidden income still flows
      entry("income", "gift", 50, "gone"),                      // a deleted account
      entry("payment", "rent", 400, "a1"),
      entry("payment", "dining", 100, "a2"),
  };
  // Eight more categories from a third account: the smallest two fold into `other`.
  const char* categories[] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};
  // c1 pays 10 and c8 pays 17, 108 in total. The amounts differ, so it is settled which categories
  // are the smallest and fold first.
  for (int index = 0; index < 8; ++index)
    entries.push_back(entry("payment", categories[index], 10 + index, "a3"));
  // Four small accounts: beyond five, the smallest merge into "Other accounts".
  for (const char* account : {"a4", "a5", "a6", "a7"})
    entries.push_back(entry("payment", "fees", 1, account));
  std::string list;
  for (const std::string& each : entries)
    list += (list.empty() ? "" : ",") + each;
  std::string accounts;
  // a8 is listed here but has no entry, while "gone" has an entry but is not listed; the first
  // must vanish from the flow and the second must turn into Unassigned.
  for (const char* id : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"})
    accounts += std::string(accounts.empty() ? "" : ",") + R"({"id":")" + id +
                R"(","name":"Account )" + id + R"(","kind":"bank","currency":"USD"})";
  const auto document = std::make_shared<json::Document>(
      json::parse(R"({"settings":{"homeCurrency":"USD","categoryGroups":{"home":["rent"]}},)"
                  R"("accounts":[)" +
                  accounts + R"(],"transactions":[)" + list + "]}"));
  const operations::FinanceData data = operations::toFinanceData(document, "local");
  const display::CurrencyConverter converter(display::householdMoneyOf(*document));
  const Ledger ledger(data, converter);
  CashFlowInput input;
  // Both ends belong to the range, so equal values cover exactly one month.
  input.firstMonth = input.lastMonth = *monthKeyNumber("2026-12");
  const CashFlow flow = cashFlow(ledger, data, converter, input);

  const std::vector<std::string> order = {"Account a1", "Account a2", "Account a3",
                                          "Account a4", "Account a5", "Other accounts",
                                          "Unassigned"};
  // a1 moved 1400, a2 400 and a3 108; a4 and a5 take the last two of the five named places, and a6
  // and a7 merge. Unassigned stands last and outside those five, although its 50 is more than a4's
  // 1.
  EXPECT_EQ(flow.accounts, order); // a8 moved nothing and is left out
  EXPECT_DOUBLE_EQ(flow.income, 1350);
  // 400 + 100 + 108 + 4 = 612, where the 4 is the fees of the four small accounts.
  EXPECT_DOUBLE_EQ(flow.spending, 400 + 100 + (10 + 17) * 8 / 2 + 4);
  EXPECT_DOUBLE_EQ(linkAmount(flow.incomeLinks, "bonus", "Account a2"), 300);
  EXPECT_DOUBLE_EQ(linkAmount(flow.incomeLinks, "gift", "Unassigned"), 50);
  // rent, dining and c8 … c4 keep their names; c3 … c1 and fees fold into other.
  EXPECT_DOUBLE_EQ(linkAmount(flow.spendingLinks, "Other accounts", "other"), 2);
  EXPECT_DOUBLE_EQ(linkAmount(flow.spendingLinks, "Account a3", "other"), 10 + 11 + 12);
  EXPECT_DOUBLE_EQ(linkAmount(flow.spendingLinks, "Account a3", "c4"), 13);
  // Surpluses: a1 600, a2 200, Unassigned 50; the unspent 732 shared in that proportion.
  const double unspent = 1350 - flow.spending;
  // 1350 − 612 = 738 for these entries.
  EXPECT_DOUBLE_EQ(flow.unspent, unspent);
  // The surpluses add up to 600 + 200 + 50 = 850, more than the 738 unspent, because a3 to a7
  // spent 112 with no income. Sharing in proportion makes the links add up to the unspent total:
  // a1 gets 738 × 600 / 850, about 520.94, and Unassigned about 43.41.
  EXPECT_NEAR(linkAmount(flow.unspentLinks, "Account a1", "Unspent"), unspent * 600 / 850, 1e-9);
  EXPECT_NEAR(linkAmount(flow.unspentLinks, "Unassigned", "Unspent"), unspent * 50 / 850, 1e-9);
  // a3 has payments and no income, so it has no surplus to pass on.
  EXPECT_EQ(linkAmount(flow.unspentLinks, "Account a3", "Unspent"), 0);

  // The same ledger serves a second call, with the grouping alone changed. Spending now runs from
  // account to group to category, so the 400 for rent must appear twice, into home and out of it,
  // while dining belongs to no group and goes to Ungrouped.
  input.grouping = FlowGrouping::ThroughGroups;
  const CashFlow grouped = cashFlow(ledger, data, converter, input);
  EXPECT_DOUBLE_EQ(linkAmount(grouped.spendingLinks, "Account a1", "home"), 400);
  EXPECT_DOUBLE_EQ(linkAmount(grouped.spendingLinks, "Account a2", "Ungrouped"), 100);
  EXPECT_DOUBLE_EQ(linkAmount(grouped.groupLinks, "home", "rent"), 400);
}

} // namespace
} // namespace quorrel::budgets
