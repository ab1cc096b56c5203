// The money formats: symbols and their position, the styles, brackets, signs, masking and heroes.
#include "client/home/display/money_format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quorrel::display {
namespace {

// Compares the text MoneyFormat writes with literal strings, mostly through tables of input and
// expected output. A MoneyFormat is built from a locale and an optional Masking, while the
// currency comes with the call, so one object can serve several currencies. The tests go from
// format and its styles to compactNumber and bareNumber, then to hero, which returns a tier next
// to its text. The masking tests expect dots in place of amounts, both in formatted figures and
// inside the free text of tradeNote. The last test covers inputAmountText, which takes no locale
// and writes plain text for an input field.
struct FormatCase {
  const char* locale;
  double amount;
  const char* currency;
  MoneyStyle style;
  const char* expected;
};

TEST(MoneyFormatTest, WritesEachStyleWithTheCurrencysSymbolAndDecimals) {
  using enum MoneyStyle;
  // Decimals follow the currency, not the locale: none for JPY, three for BHD, two for the
  // unlisted XYZ. The symbol's side does too, so the euro sign stays in front even under de-DE,
  // while kr comes last. Adaptive drops the decimals between 99,999.99 and 100,000. Compact keeps
  // three digits, as in 12345 to 12.3k, but M is its largest unit, so 1,234,567,890 becomes 1235M.
  // JPY stays written out at 9,999, where USD already shortens 1500 to 1.50k.
  const FormatCase cases[] = {
      {"en-US", 1234567, "JPY", Full, "¥1,234,567"},
      {"en-US", 1234.4, "JPY", Full, "¥1,234"},
      {"en-US", -12.5, "EUR", Full, "(€12.50)"},
      {"en-US", 250, "SEK", Full, "250.00 kr"},
      {"en-US", 1.2345, "BHD", Full, "1.235 BD"},
      {"en-US", 0.005, "USD", Full, "$0.01"},
      {"en-US", 1.005, "USD", Full, "$1.01"},  // rounded on its decimal text, as Intl does
      {"en-US", -0.004, "USD", Full, "$0.00"}, // no brackets around a zero
      {"en-US", 12, "XYZ", Full, "12.00 XYZ"},
      {"en-US", 12, "", Full, "12.00 ?"},
      {"de-DE", 1234.5, "EUR", Full, "€1.234,50"},
      {"fr-FR", 1234.5, "EUR", Full, "€1\u202F234,50"},
      {"en-IN", 1234567.5, "INR", Full, "₹12,34,567.50"},
      {"not a locale!", 1234.5, "USD", Full, "$1,234.50"},
      {"en-US", 123456.78, "USD", Adaptive, "$123,457"},
      {"en-US", 99999.99, "USD", Adaptive, "$99,999.99"},
      {"en-US", -100000, "USD", Adaptive, "($100,000)"},
      {"en-US", 999.99, "USD", Compact, "$999.99"},
      {"en-US", 123456.78, "USD", Compact, "$123k"},
      {"en-US", 1234567, "USD", Compact, "$1.23M"},
      {"en-US", 1500, "USD", Compact, "$1.50k"},
      {"en-US", 12345, "USD", Compact, "$12.3k"},
      {"en-US", -1234567890, "USD", Compact, "($1235M)"},
      {"en-US", 9999, "JPY", Compact, "¥9,999"},
      {"en-US", 12345, "JPY", Compact, "¥12.3k"},
      {"en-US", 2500, "SEK", Compact, "2.50k kr"},
      {"de-DE", 1234567, "EUR", Compact, "€1,23M"},
      {"en-US", 950.4, "USD", AlwaysCompact, "$950"},
      {"en-US", 1234, "USD", AlwaysCompact, "$1.23k"},
      {"en-US", 999999.4, "USD", Whole, "$999,999"},
      {"en-US", 1234567, "USD", Whole, "$1.23M"},
      {"en-US", -12.5, "USD", Whole, "($13)"},
      {"en-US", 5, "USD", SignedFull, "+$5.00"},
      {"en-US", -5, "USD", SignedFull, "($5.00)"},
      {"en-US", 0, "USD", SignedFull, "$0.00"},
      {"en-US", 0.001, "USD", SignedFull, "$0.00"},
      {"en-US", 12345, "USD", SignedCompact, "+$12.3k"},
      {"en-US", 250, "SEK", SignedWhole, "+250 kr"},
  };
  // The locale is fixed when a MoneyFormat is built, so each row needs its own. A failed row does
  // not stop the loop, and the streamed text tells which one it was; the style is cast because a
  // scoped enum does not print by itself.
  for (const FormatCase& test : cases)
    EXPECT_EQ(MoneyFormat(test.locale).format(test.amount, test.currency, test.style),
              test.expected)
        << test.locale << " " << test.amount << " " << test.currency << " style "
        << static_cast<int>(test.style);
}

TEST(MoneyFormatTest, CompactAndBareNumbers) {
  const MoneyFormat format("en-US");
  // Rounding up to 1,000 does not bring in the k here, although 999999 does move on to M.
  EXPECT_EQ(format.compactNumber(999.5), "1,000");
  EXPECT_EQ(format.compactNumber(-2500), "-2.50k");
  EXPECT_EQ(format.compactNumber(999999), "1.00M"); // not 1000k
  EXPECT_EQ(format.compactNumber(-999999), "-1.00M");
  EXPECT_EQ(format.compactNumber(9995), "10.0k"); // three digits after the carry
  EXPECT_EQ(format.compactNumber(99950), "100k");
  // An amount that rounds to zero loses its minus sign.
  EXPECT_EQ(format.compactNumber(-0.2), "0");
  EXPECT_EQ(format.compactNumber(1234567890), "1235M");
  EXPECT_EQ(format.bareNumber(950, "USD"), "950.00");
  EXPECT_EQ(format.bareNumber(123456.78, "USD"), "123k");
  // bareNumber leaves out the symbol but keeps the brackets for negatives, where compactNumber
  // writes a minus.
  EXPECT_EQ(format.bareNumber(-1234567, "USD"), "(1.23M)");
  EXPECT_EQ(format.bareNumber(5000, "JPY"), "5,000");
  // Swedish uses the minus sign U+2212, not the ASCII hyphen, so a comparison with "-2,50k" would
  // fail.
  EXPECT_EQ(MoneyFormat("sv-SE").compactNumber(-2500), "\u22122,50k");
}

TEST(MoneyFormatTest, HeroFiguresNameTheirTier) {
  // Thousands have one decimal below 10k and none from there on, while millions keep theirs up to
  // 100M. Both the unit and the decimals are settled after rounding: 9960 is 9.96k, which rounds
  // to 10.0k and is therefore written 10k. Billions and trillions share the Mega tier, and past
  // the last unit the number grows with grouping, as in 1,500T. Infinity and NaN give a dash in
  // the Base tier.
  const struct {
    double amount;
    const char* expected;
    HeroTier tier;
  } cases[] = {
      {999.4, "$999", HeroTier::Base},
      {-950, "($950)", HeroTier::Base},
      {1234, "$1.2k", HeroTier::Kilo},
      {12345, "$12k", HeroTier::Kilo},
      {999499, "$999k", HeroTier::Kilo},
      {999.6, "$1.0k", HeroTier::Kilo}, // rounding reaches the next unit
      {9960, "$10k", HeroTier::Kilo},   // and the next digit
      {999999, "$1.0M", HeroTier::Mega},
      {99960000, "$100M", HeroTier::Mega},
      {1234567, "$1.2M", HeroTier::Mega},
      {12345678, "$12.3M", HeroTier::Mega},
      {123456789, "$123M", HeroTier::Mega},
      {1.5e9, "$1.5B", HeroTier::Mega},
      {2.5e12, "$2.5T", HeroTier::Mega},
      {1.5e15, "$1,500T", HeroTier::Mega},
      {std::numeric_limits<double>::infinity(), "—", HeroTier::Base},
      {std::nan(""), "—", HeroTier::Base},
  };
  const MoneyFormat format("en-US");
  for (const auto& test : cases) {
    const HeroFigure figure = format.hero(test.amount, "USD");
    EXPECT_EQ(figure.text, test.expected) << test.amount;
    EXPECT_EQ(figure.tier, test.tier) << test.amount;
  }
  EXPECT_EQ(MoneyFormat("de-DE").hero(1234, "EUR").text, "€1,2k");
  EXPECT_EQ(MoneyFormat("en-US").hero(25000, "SEK").text, "25k kr");
}

TEST(MoneyFormatTest, MaskingHidesEveryAmount) {
  const MoneyFormat format("en-US", Masking::On);
  for (MoneyStyle style : {MoneyStyle::Full, MoneyStyle::Compact, MoneyStyle::SignedWhole})
    EXPECT_EQ(format.format(-1234.5, "EUR", style), "••••");
  EXPECT_EQ(format.bareNumber(1234.5, "EUR"), "••••");
  // Unmasked, 1.5e9 has the Mega tier. Masked it must report Base, or the tier would still give
  // away the size of the amount.
  const HeroFigure hero = format.hero(1.5e9, "USD");
  EXPECT_EQ(hero.text, "••••");
  EXPECT_EQ(hero.tier, HeroTier::Base);
}

TEST(MoneyFormatTest, TradeNotesHideTheirTwoDecimalAmountsWhileMasked) {
  // Only notes that begin with Bought or Sold as written here are changed, so the lower-case row
  // stays as it is. Quantities such as 10 and 2.5 survive because they lack two decimals, and
  // 12.505 because it has three. The comma or full stop after an amount is not part of it and
  // stays.
  const struct {
    const char* note;
    const char* masked;
  } cases[] = {
      {"Bought 10 ACME @ 12.50 = 125.00", "Bought 10 ACME @ •••• = ••••"},
      {"Sold 2.5 ACME at 1,250.00, fee 3.10.", "Sold 2.5 ACME at ••••, fee ••••."},
      {"Sold 100 ACME at 12.505", "Sold 100 ACME at 12.505"},
      {"Lunch 12.50", "Lunch 12.50"},
      {"bought 12.50", "bought 12.50"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MoneyFormat("en-US", Masking::On).tradeNote(test.note), test.masked);
    EXPECT_EQ(MoneyFormat("en-US").tradeNote(test.note), test.note);
  }
}

TEST(MoneyFormatTest, InputTextIsReadableByNumber) {
  // No symbol, grouping or brackets, and a point as the decimal mark, since a grouped "1,234.50"
  // would not parse with JavaScript's Number. The currency still sets the decimals: JPY rounds to
  // a whole number, KWD keeps three.
  EXPECT_EQ(inputAmountText(1234.5, "USD"), "1234.50");
  EXPECT_EQ(inputAmountText(-12.5, "EUR"), "-12.50");
  EXPECT_EQ(inputAmountText(1234567.5, "JPY"), "1234568");
  EXPECT_EQ(inputAmountText(1.0005, "KWD"), "1.001");
}

} // namespace
} // namespace quorrel::display
