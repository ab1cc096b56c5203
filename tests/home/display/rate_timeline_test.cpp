// The rate timeline: which records give a rate, which one wins a date, and reading it at a date.
#include "client/core/json.h"
#include "client/home/display/rate_timeline.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quorrel::display {
namespace {

// Feeds JSON households through householdMoneyOf, readHouseholdCurrencies and RateTimeline::build,
// then checks the points and the rates read from them. A rate here is the home currency's amount
// for one unit of the foreign currency, USD per EUR in the large example. Points are flattened to
// pairs of date and rate so that a whole timeline is compared at once, order included. The
// currency test stops after the second step, because without a foreign currency there is no
// timeline to build.
std::vector<std::pair<std::string, double>> pointsOf(const RateTimeline& timeline) {
  std::vector<std::pair<std::string, double>> points;
  for (const RatePoint& point : timeline.points())
    points.emplace_back(point.date, point.rate);
  return points;
}

// The currencies are read from the same household the timeline is built from, so a foreign
// currency found in the records counts just like one from the settings.
RateTimeline timelineOf(const json::Value& document) {
  const HouseholdMoney household = householdMoneyOf(document);
  return RateTimeline::build(household, readHouseholdCurrencies(household));
}

TEST(RateTimelineTest, GathersOnePointPerDateFromTransfersAndTransactions) {
  // A stated rate beats the amounts: the first transfer gives 1.1, not 60 / 50 = 1.2, even though
  // it involves no EUR. Without one, the amounts are divided, 120 USD / 100 EUR = 1.2 and 130 USD
  // / 100 EUR = 1.3. The EUR to USD transfer with rate 0.8 is turned over, 1 / 0.8 = 1.25. No
  // point comes from the GBP transfer without a rate, the zero amount, the EUR transaction with a
  // foreignAmount, the zero rate, the impossible or missing date, or the bare string.
  const json::Document document = json::parse(R"({
    "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR"},
    "transfers": [
      {"date": "2026-01-05", "amount": 50, "currency": "GBP", "toCurrency": "USD", "toAmount": 60, "rate": 1.1},
      {"date": "2026-01-10", "amount": 120, "currency": "USD", "toCurrency": "EUR", "toAmount": 100},
      {"date": "2026-01-15", "amount": 100, "currency": "EUR", "toCurrency": "USD", "toAmount": 130},
      {"date": "2026-01-16", "amount": 100, "currency": "GBP", "toCurrency": "USD", "toAmount": 130},
      {"date": "2026-01-17", "amount": 0, "currency": "EUR", "toCurrency": "USD", "toAmount": 130},
      {"date": "2026-01-18", "amount": 100, "currency": "EUR", "toCurrency": "USD", "rate": 0.8},
      {"date": "2026-02-02", "amount": 1, "currency": "USD", "rate": 1.8, "createdAt": "2026-02-02T08:00:00.000Z"}
    ],
    "transactions": [
      {"date": "2026-01-20", "amount": 100, "currency": "EUR", "rate": 1.4},
      {"date": "2026-01-25", "amount": 150, "currency": "USD", "foreignAmount": 100},
      {"date": "2026-01-26", "amount": 100, "currency": "EUR", "foreignAmount": 90},
      {"date": "2026-02-01", "amount": 1, "rate": 1.6, "createdAt": "2026-02-01T10:00:00.000Z"},
      {"date": "2026-02-01", "amount": 1, "rate": 1.7, "createdAt": "2026-02-01T09:00:00.000Z"},
      {"date": "2026-02-02", "amount": 1, "rate": 1.9, "createdAt": "2026-02-02T08:00:00.000Z"},
      {"date": "2026-03-01", "amount": 1, "rate": 0},
      {"date": "2026-02-30", "amount": 1, "rate": 2},
      {"amount": 1, "rate": 2},
      "not a record"
    ]
  })");
  const RateTimeline timeline = timelineOf(document);
  // Points come out in date order, one per date. On 2026-02-01 the later createdAt wins, 1.6 over
  // 1.7, although it is listed first. On 2026-02-02 the times are equal and the transaction's 1.9
  // wins over the transfer's 1.8.
  EXPECT_EQ(pointsOf(timeline), (std::vector<std::pair<std::string, double>>{{"2026-01-05", 1.1},
                                                                             {"2026-01-10", 1.2},
                                                                             {"2026-01-15", 1.3},
                                                                             {"2026-01-18", 1.25},
                                                                             {"2026-01-20", 1.4},
                                                                             {"2026-01-25", 1.5},
                                                                             {"2026-02-01", 1.6},
                                                                             {"2026-02-02", 1.9}}));
  // The fallback 9 matches no point, so it would show up if it were used. A date before the first
  // point takes that point's rate, and a date between two points takes the earlier one: January 12
  // reads the 1.2 of January 10.
  EXPECT_EQ(timeline.rateAt("2025-12-31", 9), 1.1);
  EXPECT_EQ(timeline.rateAt("2026-01-05", 9), 1.1);
  EXPECT_EQ(timeline.rateAt("2026-01-12", 9), 1.2);
  EXPECT_EQ(timeline.rateAt("2026-01-15", 9), 1.3);
  EXPECT_EQ(timeline.latestRate(9), 1.9);
}

// The setting wins unless it is missing, null or the same as the home currency. Then the records
// decide, but just when they agree on a single other currency: EUR in two lists gives EUR, while
// EUR and GBP together give an empty string. Without settings USD counts as home, so EUR is found
// beside it. Lists and settings of the wrong JSON type are passed over.
TEST(RateTimelineTest, FindsTheForeignCurrencyInTheRecordsWhenNoneIsSet) {
  const struct {
    const char* document;
    const char* foreign;
  } cases[] = {
      {R"({"settings": {"homeCurrency": "USD"}, "transactions": [{"currency": "USD"}]})", ""},
      {R"({"settings": {"homeCurrency": "USD", "foreignCurrency": null},
           "transactions": [{"currency": "EUR"}], "accounts": [{"currency": "EUR"}]})",
       "EUR"},
      {R"({"settings": {"homeCurrency": "USD"},
           "transfers": [{"currency": "USD", "toCurrency": "CHF"}]})",
       "CHF"},
      {R"({"settings": {"homeCurrency": "USD"},
           "transactions": [{"currency": "EUR"}], "accounts": [{"currency": "GBP"}]})",
       ""},
      {R"({"settings": {"homeCurrency": "USD", "foreignCurrency": "JPY"},
           "transactions": [{"currency": "EUR"}]})",
       "JPY"},
      {R"({"settings": {"homeCurrency": "USD", "foreignCurrency": "USD"},
           "transactions": [{"currency": "EUR"}]})",
       "EUR"},
      {R"({"transactions": [{"currency": "EUR"}, {"currency": "USD"}]})", "EUR"},
      {R"({"settings": [], "transactions": {}})", ""},
  };
  for (const auto& test : cases) {
    const json::Document document = json::parse(test.document);
    EXPECT_EQ(readHouseholdCurrencies(householdMoneyOf(document)).foreign, test.foreign)
        << test.document;
  }
}

TEST(RateTimelineTest, WithoutAForeignCurrencyItIsEmptyAndGivesTheFallback) {
  const json::Document document = json::parse(R"({
    "settings": {"homeCurrency": "USD"},
    "transactions": [{"date": "2026-01-20", "amount": 100, "currency": "USD", "rate": 1.4}]
  })");
  // The record does carry a rate of 1.4, but with USD alone there is no pair of currencies it
  // could belong to, so it makes no point.
  const RateTimeline timeline = timelineOf(document);
  EXPECT_TRUE(timeline.empty());
  EXPECT_EQ(timeline.rateAt("2026-01-20", 1.05), 1.05);
  // The fallback comes back unchanged, even 0, so a caller can pass 0 to learn that there is no
  // rate.
  EXPECT_EQ(timeline.latestRate(0), 0);
}

} // namespace
} // namespace quorrel::display
