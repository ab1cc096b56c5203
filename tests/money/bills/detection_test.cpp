// Recurring charges found in the payment history.
#include "bills_fixture.h"
#include "client/money/bills/figures/amount_trend.h"
#include "client/money/bills/figures/recurring_detection.h"

#include <gtest/gtest.h>

namespace quorrel::bills {
namespace {

using testing::Household;

// Checks how recurring charges are found in past payments, and how a bill's scheduled amounts are
// summed up as a trend. The detection tests build payments as JSON text and pass them through a
// helper that wraps them in a household and runs the detector for 2026-12-15. The trend tests
// parse a bill directly and give the same day. The remaining checks cover the median and the short
// texts for ratios and spans.
std::string payment(const char* payee, const char* date, double amount,
                    const char* category = "streaming", const char* extra = "") {
  // The pieces are joined without escaping, so arguments must be valid inside JSON strings. extra
  // goes in just before the closing brace and so has to begin with a comma.
  return std::string(R"({"type":"payment","currency":"USD","category":")") + category +
         R"(","payee":")" + payee + R"(","date":")" + date + R"(","amount":)" +
         std::to_string(amount) + extra + "}";
}

std::vector<RecurringCandidate> detect(const std::vector<std::string>& payments,
                                       const char* bills = "[]", const char* settings = "{}") {
  std::string transactions = "[";
  // A length above 1 means a payment already follows the opening bracket, so the comma goes
  // between items and not before the first.
  for (const std::string& each : payments)
    transactions += (transactions.size() > 1 ? "," : "") + each;
  transactions += "]";
  const Household household(std::string(R"({"transactions":)") + transactions + R"(,"bills":)" +
                            bills + R"(,"settings":)" + settings + "}");
  return detectRecurring({household.list("transactions"), household.list("bills"),
                          household.settings(), household.converter, "2026-12-15"});
}

// The payee differs in case and spacing each time, so the three form one group only if names are
// normalized before they are compared.
const std::vector<std::string> kStreaming = {payment("Netflix", "2026-09-03", 9.99),
                                             payment(" netflix  ", "2026-10-03", 9.99),
                                             payment("NETFLIX", "2026-11-03", 10.49)};

TEST(RecurringDetection, ASteadyMonthlyCharge) {
  const std::vector<RecurringCandidate> found = detect(kStreaming);
  ASSERT_EQ(found.size(), 1u);
  const RecurringCandidate& charge = found[0];
  EXPECT_EQ(charge.fingerprint, "netflix::monthly");
  // The payee keeps the spelling of the newest payment, while the fingerprint uses the normalized
  // one.
  EXPECT_EQ(charge.payee, "NETFLIX");
  EXPECT_EQ(charge.frequency, Frequency::Monthly);
  // The median of 9.99, 9.99 and 10.49. The amounts are not all equal, so the charge is marked
  // approximate.
  EXPECT_DOUBLE_EQ(charge.amount, 9.99);
  EXPECT_TRUE(charge.approximate);
  EXPECT_EQ(charge.category, "streaming");
  EXPECT_EQ(charge.count, 3);
  EXPECT_EQ(charge.lastDate, "2026-11-03");
  // 3 December has already passed on the 15th, so the next date is a month later.
  EXPECT_EQ(charge.nextDate, "2027-01-03");
  EXPECT_EQ(charge.dayOfMonth, 3);
  EXPECT_EQ(charge.charges.size(), 3u);
}

TEST(RecurringDetection, WhatKeepsAGroupOut) {
  std::vector<std::string> fourth = kStreaming;
  // 15 is about 46 % above the median of the four amounts, 10.24, and the whole group is dropped,
  // not just this payment.
  fourth.push_back(payment("Netflix", "2026-12-03", 15));
  // Each case spoils one condition. The irregular one has equal amounts but gaps of 7, 142 and 2
  // days. In the last, one payment is too old, one hidden and one a cash withdrawal, which leaves
  // one where three are needed.
  const struct {
    const char* name;
    std::vector<std::string> payments;
    const char* bills;
    const char* settings;
  } cases[] = {
      {"a fourth payment of 15 breaks the 25 % rule", fourth, "[]", "{}"},
      {"fewer than three", {kStreaming[0], kStreaming[1]}, "[]", "{}"},
      {"an active bill has the name", kStreaming, R"([{"name":"  Netflix "}])", "{}"},
      {"dismissed", kStreaming, "[]", R"({"dismissedRecurring":["netflix::monthly"]})"},
      {"irregular gaps",
       {payment("Gym", "2026-01-03", 20), payment("Gym", "2026-01-10", 20),
        payment("Gym", "2026-06-01", 20), payment("Gym", "2026-06-03", 20)},
       "[]",
       "{}"},
      {"hidden, ATM and older than 18 months do not count",
       {payment("Box", "2025-05-01", 5),
        payment("Box", "2026-10-01", 5, "streaming", R"(,"hidden":true)"),
        payment("Box", "2026-11-01", 5, "atm"), payment("Box", "2026-12-01", 5)},
       "[]",
       "{}"},
  };
  for (const auto& test : cases)
    EXPECT_TRUE(detect(test.payments, test.bills, test.settings).empty()) << test.name;
  // An archived bill of the same name does not hide the charge.
  EXPECT_EQ(detect(kStreaming, R"([{"name":"Netflix","active":false}])").size(), 1u);
}

TEST(RecurringDetection, FrequencyAmountOrderAndCategory) {
  // Water's gaps are 92, 92 and 91 days, so a quarter is recognized without exact lengths. Paper
  // is passed in first but comes out second, so the result does not keep the order of the input.
  const std::vector<RecurringCandidate> found = detect({
      payment("Paper", "2026-11-03", 4),
      payment("Paper", "2026-11-10", 4),
      payment("Paper", "2026-11-17", 4),
      payment("Paper", "2026-11-24", 4),
      payment("Water", "2026-03-01", 30, "utilities"),
      payment("Water", "2026-06-01", 32, "other-water"),
      payment("Water", "2026-09-01", 34, "other-water"),
      payment("Water", "2026-12-01", 36, "utilities"),
  });
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].fingerprint, "water::quarterly");
  // An even count takes the mean of the two middle values.
  EXPECT_DOUBLE_EQ(found[0].amount, 33);
  EXPECT_TRUE(found[0].approximate);
  // Two each: the newest payment's category wins the tie.
  EXPECT_EQ(found[0].category, "utilities");
  EXPECT_EQ(found[0].nextDate, "2027-03-01");
  EXPECT_EQ(found[1].fingerprint, "paper::weekly");
  EXPECT_FALSE(found[1].approximate);
  // From 24 November the weekly steps give 1, 8 and 15 December. The search stops at today, so a
  // next date may be today itself.
  EXPECT_EQ(found[1].nextDate, "2026-12-15");
}

TEST(RecurringDetection, Median) {
  // An empty list gives 0, and the values need not be sorted: 4, 1, 3, 2 gives the mean of 2 and
  // 3.
  EXPECT_EQ(median({}), 0);
  EXPECT_EQ(median({3, 1, 2}), 2);
  EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
}

TEST(AmountTrend, ChangesInForceByToday) {
  // The repeated 1000 is not counted as a change, and the 5000 of 2027 is not yet in force, which
  // leaves one change from 1000 to 1100.
  const json::Document rising = json::parse(R"({"amountSchedule": [
      {"effectiveDate": "2024-12-15", "amount": 1000},
      {"effectiveDate": "2025-12-15", "amount": 1000},
      {"effectiveDate": "2026-06-15", "amount": 1100},
      {"effectiveDate": "2027-01-01", "amount": 5000}]})");
  const std::optional<AmountTrend> trend = amountTrend(rising, "2026-12-15");
  ASSERT_TRUE(trend);
  EXPECT_EQ(trend->original, 1000);
  EXPECT_EQ(trend->current, 1100);
  EXPECT_EQ(trend->totalChange, 100);
  EXPECT_DOUBLE_EQ(trend->totalChangeRatio, 0.1);
  EXPECT_EQ(trend->changeCount, 1);
  // The span runs from the first entry to today, not to the last change: 730 days, or just under
  // two years, which makes the yearly change about 50.03.
  EXPECT_NEAR(trend->spanYears, 730 / 365.25, 1e-12);
  ASSERT_TRUE(trend->perYearAbs);
  EXPECT_NEAR(*trend->perYearAbs, 100 / (730 / 365.25), 1e-9);
  EXPECT_EQ(trend->direction, TrendDirection::Up);
  // A schedule whose amount never changes has no trend, so the result is empty and not a change of
  // 0.
  EXPECT_FALSE(amountTrend(json::parse(R"({"amountSchedule": [
      {"effectiveDate": "2026-01-01", "amount": 10}, {"effectiveDate": "2026-06-01", "amount": 10}]})"),
                           "2026-12-15"));
  const std::optional<AmountTrend> young = amountTrend(json::parse(R"({"amountSchedule": [
      {"effectiveDate": "2026-10-01", "amount": 10}, {"effectiveDate": "2026-11-01", "amount": 9}]})"),
                                                       "2026-12-15");
  ASSERT_TRUE(young);
  // The first entry is 75 days old, too short a span for a yearly figure, though the direction is
  // still given.
  EXPECT_FALSE(young->perYearAbs);
  EXPECT_EQ(young->direction, TrendDirection::Down);

  EXPECT_EQ(trendRatioText(0), "0%");
  EXPECT_EQ(trendRatioText(0.004), "<1%");
  EXPECT_EQ(trendRatioText(0.1), "+10%");
  // The sign is the Unicode minus, not a hyphen, and 8.4 is rounded to whole percent.
  EXPECT_EQ(trendRatioText(-0.084), "\u22128%");
  EXPECT_EQ(trendSpanText(1), "1.0 yr");
  // 2.25 is exact in binary, so this is a true tie, and it goes to the even digit 2.
  EXPECT_EQ(trendSpanText(2.25), "2.2 yrs");
  // Under a year the months are cut and not rounded: 0.3 years is 3.6 months and shows 3. The next
  // case, 0.12 months, is raised to the minimum of 1.
  EXPECT_EQ(trendSpanText(0.3), "3 mo");
  EXPECT_EQ(trendSpanText(0.01), "1 mo");
}

} // namespace
} // namespace quorrel::bills
