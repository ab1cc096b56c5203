// The money formats over the currency table and the locale's numbers.
#include "client/home/display/money_format.h"

#include "client/core/currencies.h"

#include <array>
#include <cmath>

namespace quorrel::display {
namespace {

constexpr std::string_view kNotANumber = "—";

// The number part of a format, and whether it shows as zero.
struct NumberPart {
  std::string text;
  bool zero = false;
};

// Decimals that keep three significant digits in a value of 1 to 999.
int threeDigitDecimals(double scaled) {
  return scaled < 10 ? 2 : scaled < 100 ? 1 : 0;
}

// A magnitude rounded half away from zero to `digits` decimals, as the shown text rounds it
// (the plain root-locale text read back, so binary halves round as the text does).
double roundedAsShown(double magnitude, int digits) {
  static const LocaleNumbers plain("und");
  return std::stod(plain.fixed(magnitude, digits, Grouping::None));
}

// A scaled magnitude and the decimals it is shown with, once rounding has carried: 9.995 shown
// with two decimals reaches 10.00, which keeps three digits with one.
struct Scaled {
  double value;
  int decimals;
};
Scaled threeDigits(double scaled) {
  int decimals = threeDigitDecimals(scaled);
  const double shown = roundedAsShown(scaled, decimals);
  if (threeDigitDecimals(shown) < decimals) decimals = threeDigitDecimals(shown);
  return {scaled, decimals};
}

std::string withSymbol(const CurrencyDescription& currency, std::string_view number) {
  if (currency.position == SymbolPosition::Prefix) return currency.symbol + std::string(number);
  return std::string(number) + " " + currency.symbol;
}

bool isSigned(MoneyStyle style) {
  return style == MoneyStyle::SignedFull || style == MoneyStyle::SignedCompact ||
         style == MoneyStyle::SignedWhole;
}

} // namespace

MoneyFormat::MoneyFormat(std::string_view localeTag, Masking masking)
    : numbers_(localeTag), masking_(masking) {}

std::string MoneyFormat::compactNumber(double value) const {
  const double magnitude = std::fabs(value);
  if (magnitude < 1000) return numbers_.fixed(value, 0);
  // Thousands that round to 1,000k are shown as millions.
  const bool thousands =
      magnitude < 1'000'000 &&
      roundedAsShown(magnitude / 1e3, threeDigitDecimals(magnitude / 1e3)) < 1000;
  const double scaled = value / (thousands ? 1e3 : 1e6);
  const Scaled shown = threeDigits(std::fabs(scaled));
  return numbers_.fixed(scaled, shown.decimals, Grouping::None) + (thousands ? "k" : "M");
}

std::string MoneyFormat::format(double amount, std::string_view code, MoneyStyle style) const {
  if (masking_ == Masking::On) return std::string(kMaskedAmount);
  const CurrencyDescription currency = describeCurrency(code);
  const double magnitude = std::fabs(amount);
  const auto fixed = [&](int digits) {
    return NumberPart{numbers_.fixed(magnitude, digits), roundsToZero(magnitude, digits)};
  };
  const auto compact = [&] {
    return NumberPart{compactNumber(magnitude), roundsToZero(magnitude, 0)};
  };

  NumberPart number;
  switch (style) {
  case MoneyStyle::Full:
  case MoneyStyle::SignedFull:
    number = fixed(currency.decimals);
    break;
  case MoneyStyle::Adaptive:
    number = fixed(magnitude > 99'999.99 ? 0 : currency.decimals);
    break;
  case MoneyStyle::Compact:
  case MoneyStyle::SignedCompact:
    number = magnitude < (currency.decimals == 0 ? 10'000 : 1'000) ? fixed(currency.decimals)
                                                                   : compact();
    break;
  case MoneyStyle::AlwaysCompact:
    number = compact();
    break;
  case MoneyStyle::Whole:
  case MoneyStyle::SignedWhole:
    number = magnitude < 1'000'000 ? fixed(0) : compact();
    break;
  }

  const std::string text = withSymbol(currency, number.text);
  if (number.zero) return text;
  if (amount < 0) return "(" + text + ")";
  if (amount > 0 && isSigned(style)) return "+" + text;
  return text;
}

std::string MoneyFormat::bareNumber(double amount, std::string_view code) const {
  if (masking_ == Masking::On) return std::string(kMaskedAmount);
  const int decimals = describeCurrency(code).decimals;
  const double magnitude = std::fabs(amount);
  const bool small = magnitude < (decimals == 0 ? 10'000 : 1'000);
  const int shownDecimals = small ? decimals : 0;
  const std::string number = small ? numbers_.fixed(magnitude, decimals) : compactNumber(magnitude);
  if (amount < 0 && !roundsToZero(magnitude, shownDecimals)) return "(" + number + ")";
  return number;
}

HeroFigure MoneyFormat::hero(double amount, std::string_view code) const {
  if (masking_ == Masking::On) return {std::string(kMaskedAmount), HeroTier::Base};
  if (!std::isfinite(amount)) return {std::string(kNotANumber), HeroTier::Base};
  static constexpr std::array<std::string_view, 5> kUnits = {"", "k", "M", "B", "T"};
  double value = std::fabs(amount);
  std::size_t unit = 0;
  int decimals = 0;
  // A unit is kept when the value, as it will be shown after rounding, stays below 1,000 of it;
  // one decimal is kept only while the rounded value stays below the unit's threshold.
  for (; unit < kUnits.size(); ++unit) {
    const double oneDecimalBelow = unit == 0 ? 0 : unit == 1 ? 10 : 100;
    if (value < oneDecimalBelow && roundedAsShown(value, 1) < oneDecimalBelow) {
      decimals = 1;
      break;
    }
    if (roundedAsShown(value, 0) < 1000) break;
    if (unit + 1 == kUnits.size()) break; // past the last unit: whole trillions
    value /= 1000;
  }
  const HeroTier tier = unit == 0 ? HeroTier::Base : unit == 1 ? HeroTier::Kilo : HeroTier::Mega;
  const std::string text = withSymbol(describeCurrency(code),
                                      numbers_.fixed(value, decimals) + std::string(kUnits[unit]));
  if (amount < 0 && !roundsToZero(value, decimals)) return {"(" + text + ")", tier};
  return {text, tier};
}

std::string inputAmountText(double amount, std::string_view currency) {
  // The root locale writes plain digits with a "." and a "-", which Number() reads.
  static const LocaleNumbers plain("und");
  return plain.fixed(amount, describeCurrency(currency).decimals, Grouping::None);
}

} // namespace quorrel::display
