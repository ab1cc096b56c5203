// Conversion to home and to the display currency, and showing money in the display currency.
#include "client/core/json.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/display_money.h"

#include <gtest/gtest.h>

namespace quorrel::display {
namespace {

// A USD household tracking EUR, with one observed rate of 1.2 on 2026-01-10 and 1.3 from
// 2026-02-01.
constexpr const char* kHousehold = R"({
  "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.05, "locale": "en-US"},
  "transfers": [
    {"date": "2026-01-10", "amount": 120, "currency": "USD", "toCurrency": "EUR", "toAmount": 100},
    {"date": "2026-02-01", "amount": 100, "currency": "EUR", "toCurrency": "USD", "toAmount": 130}
  ]
})";

class CurrencyConversionTest : public ::testing::Test {
protected:
  json::Document document_ = json::parse(kHousehold);
  // Members are initialised in declaration order and this one is built from document_, so it has
  // to stay below it.
  CurrencyConverter converter_{householdMoneyOf(document_)};
};

// The cases follow the order in which a rate is chosen. A home-currency record, or one with no
// currency, keeps its amount and ignores any rate. Otherwise the record's own rate is used and the
// result is exact. Failing that, a EUR record takes the observed rate of its date: 15 January
// still uses 120/100 = 1.2, while 1 March uses 130/100 = 1.3. Any other currency without a rate is
// unknown.
TEST_F(CurrencyConversionTest, ToHome) {
  // Each record lists amount, currency, rate and date, where a rate of 0 means that it has none.
  const struct {
    MoneyRecord record;
    double amount;
    Certainty certainty;
  } cases[] = {
      {{100, "USD", 1.5, "2026-01-10"}, 100, Certainty::Exact},
      {{100, "", 0, "2026-01-10"}, 100, Certainty::Exact},
      {{100, "EUR", 1.1, "2026-01-10"}, 110, Certainty::Exact},
      {{100, "EUR", 0, "2026-01-15"}, 120, Certainty::Approximate},
      {{100, "EUR", 0, "2025-06-01"}, 120, Certainty::Approximate}, // before the first point
      {{100, "EUR", 0, "2026-03-01"}, 130, Certainty::Approximate},
      {{100, "GBP", 1.25, "2026-01-10"}, 125, Certainty::Exact},
      {{100, "GBP", 0, "2026-01-10"}, 0, Certainty::Unknown}, // EUR's rate is not GBP's
  };
  for (const auto& test : cases) {
    const HomeAmount home = converter_.toHome(test.record);
    EXPECT_DOUBLE_EQ(home.amount, test.amount) << test.record.currency << test.record.date;
    EXPECT_EQ(home.certainty, test.certainty) << test.record.currency << test.record.date;
  }
}

// There are no transfers, so no rate was ever observed and settings.defaultRate is used: 100 EUR ×
// 1.05 = 105 USD. The result is approximate because the rate is not the record's own.
TEST(CurrencyConversionFallbackTest, TheDefaultRateStandsInForAnEmptyTimeline) {
  const json::Document withDefault = json::parse(
      R"({"settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.05}})");
  const CurrencyConverter converter{householdMoneyOf(withDefault)};
  const HomeAmount home = converter.toHome({100, "EUR", 0, "2026-01-10"});
  EXPECT_DOUBLE_EQ(home.amount, 105);
  EXPECT_EQ(home.certainty, Certainty::Approximate);
  // The way back divides by the same rate, 105 / 1.05.
  EXPECT_DOUBLE_EQ(*converter.homeToDisplay(105, "2026-01-10", DisplayCurrencyMode::Foreign), 100);

  // Without transfers or a default rate there is nothing to convert with. The outcome is reported
  // as unknown or as an empty optional, so callers must check before using a number.
  const json::Document withoutRate =
      json::parse(R"({"settings": {"homeCurrency": "USD", "foreignCurrency": "EUR"}})");
  const CurrencyConverter noRate{householdMoneyOf(withoutRate)};
  EXPECT_TRUE(noRate.toHome({100, "EUR", 0, "2026-01-10"}).unknown());
  EXPECT_TRUE(
      noRate.toDisplay({100, "USD", 0, "2026-01-10"}, DisplayCurrencyMode::Foreign).unknown);
  EXPECT_EQ(noRate.homeToDisplay(1, "2026-01-10", DisplayCurrencyMode::Foreign), std::nullopt);
  EXPECT_EQ(noRate.displayToHome(1, "2026-01-10", DisplayCurrencyMode::Foreign), std::nullopt);
  // Home mode needs no rate, so the amount comes back even in this household.
  EXPECT_EQ(noRate.homeToDisplay(1, "2026-01-10", DisplayCurrencyMode::Home), 1);
}

TEST_F(CurrencyConversionTest, ToTheDisplayCurrency) {
  constexpr auto foreign = DisplayCurrencyMode::Foreign;
  EXPECT_EQ(converter_.displayCurrency(foreign), "EUR");
  EXPECT_EQ(converter_.displayCurrency(DisplayCurrencyMode::Home), "USD");

  // 120 USD divided by the 1.2 of that day.
  DisplayAmount amount = converter_.toDisplay({120, "USD", 0, "2026-01-10"}, foreign);
  EXPECT_FALSE(amount.unknown);
  EXPECT_DOUBLE_EQ(amount.amount, 100);
  // Already in EUR: itself, not round-tripped through a rate of another day.
  amount = converter_.toDisplay({100, "EUR", 1.1, "2026-02-05"}, foreign);
  // A round trip through home would give 100 × 1.1 / 1.3, about 84.62.
  EXPECT_DOUBLE_EQ(amount.amount, 100);
  // A third currency goes through home in two steps: 100 GBP × its own 1.3 = 130 USD, then divided
  // by the EUR rate of 5 February, also 1.3. Without its own rate the first step fails, as the
  // next case shows.
  amount = converter_.toDisplay({100, "GBP", 1.3, "2026-02-05"}, foreign);
  EXPECT_DOUBLE_EQ(amount.amount, 100);
  EXPECT_TRUE(converter_.toDisplay({100, "GBP", 0, "2026-02-05"}, foreign).unknown);
  amount = converter_.toDisplay({100, "EUR", 0, "2026-01-10"}, DisplayCurrencyMode::Home);
  EXPECT_DOUBLE_EQ(amount.amount, 120);

  EXPECT_DOUBLE_EQ(*converter_.homeToDisplay(130, "2026-02-02", foreign), 100);
  EXPECT_DOUBLE_EQ(*converter_.displayToHome(100, "2026-01-11", foreign), 120);
}

// The tilde marks any amount shown in another currency than its own, even when the record's own
// rate makes the conversion exact. It stands outside the parentheses of a negative amount. An
// amount that cannot be converted shows as a dash, not as zero.
TEST_F(CurrencyConversionTest, ShowsConvertedAmountsWithATilde) {
  const MoneyFormat format("en-US");
  const DisplayMoney inHome(converter_, format, DisplayCurrencyMode::Home);
  EXPECT_EQ(inHome.show({100, "EUR", 1.1, "2026-01-10"}), "~$110.00");
  EXPECT_EQ(inHome.show({-100, "EUR", 1.1, "2026-01-10"}), "~($110.00)");
  EXPECT_EQ(inHome.show({42.5, "USD", 0, "2026-01-10"}), "$42.50");
  EXPECT_EQ(inHome.show({100, "GBP", 0, "2026-01-10"}), "—");
  EXPECT_EQ(inHome.showHome(1234567, "2026-01-10", MoneyStyle::Compact), "$1.23M");

  const DisplayMoney inEuro(converter_, format, DisplayCurrencyMode::Foreign);
  EXPECT_EQ(inEuro.show({100, "EUR", 1.1, "2026-01-10"}), "€100.00");
  EXPECT_EQ(inEuro.show({120, "USD", 0, "2026-01-10"}), "~€100.00");
  EXPECT_EQ(inEuro.showHome(130, "2026-03-01"), "~€100.00");

  // Masking wins over everything else: the unknown amount loses its dash and the converted one its
  // tilde and currency sign, so the three outputs cannot be told apart.
  const MoneyFormat masked("en-US", Masking::On);
  const DisplayMoney hidden(converter_, masked, DisplayCurrencyMode::Foreign);
  EXPECT_EQ(hidden.show({100, "GBP", 0, "2026-01-10"}), "••••");
  EXPECT_EQ(hidden.show({120, "USD", 0, "2026-01-10"}), "••••");
  EXPECT_EQ(hidden.showHome(130, "2026-03-01"), "••••");
}

// The settings name no foreign currency and the one transaction is in the home currency too.
// Foreign mode then falls back to GBP, and the amounts carry no tilde because nothing is
// converted.
TEST(DisplayMoneyTest, ForeignModeWithoutAForeignCurrencyShowsHome) {
  const json::Document document = json::parse(
      R"({"settings": {"homeCurrency": "GBP"}, "transactions": [{"currency": "GBP"}]})");
  const CurrencyConverter converter{householdMoneyOf(document)};
  const MoneyFormat format("en-GB");
  const DisplayMoney money(converter, format, DisplayCurrencyMode::Foreign);
  EXPECT_EQ(money.currency(), "GBP");
  EXPECT_EQ(money.show({12.5, "GBP", 0, "2026-01-10"}), "£12.50");
  EXPECT_EQ(money.showHome(-3, "2026-01-10"), "(£3.00)");
}

// Unrelated members such as "note" are ignored. A member of the wrong type reads as if it were
// missing: the text "12" is not parsed but becomes 0, and a numeric currency becomes empty. The
// missing rate reads as 0, which the converter takes as no rate.
TEST(MoneyRecordTest, ReadsARecordTolerantly) {
  const json::Document record = json::parse(
      R"({"amount": 12.5, "currency": "EUR", "rate": 1.1, "date": "2026-01-10", "note": "x"})");
  const MoneyRecord money = moneyRecordOf(record);
  EXPECT_EQ(money.amount, 12.5);
  EXPECT_EQ(money.currency, "EUR");
  EXPECT_EQ(money.rate, 1.1);
  EXPECT_EQ(money.date, "2026-01-10");
  const json::Document odd = json::parse(R"({"amount": "12", "currency": 3})");
  const MoneyRecord empty = moneyRecordOf(odd);
  EXPECT_EQ(empty.amount, 0);
  EXPECT_EQ(empty.currency, "");
  EXPECT_EQ(empty.rate, 0);
}

} // namespace
} // namespace quorrel::display
