// Money as the pages write it, in the household's locale and the currency table's symbols.
#pragma once

#include "client/core/preferences/amount_masking.h"
#include "client/home/display/locale_numbers.h"

#include <string>
#include <string_view>

namespace quorrel::display {

enum class MoneyStyle {
  // The currency's decimals: "$1,234.50", "¥1,234,567", "250.00 kr".
  Full,
  // Like Full, without decimals once the magnitude passes 99,999.99: "$123,457".
  Adaptive,
  // Like Full below 1,000 (below 10,000 for currencies without decimals), else the compact
  // number: "$123k", "$1.23M".
  Compact,
  // The compact number at every size: "$950", "$12.3k".
  AlwaysCompact,
  // Whole units below 1,000,000, the compact number from there.
  Whole,
  // Full, Compact and Whole with "+" before positive values.
  SignedFull,
  SignedCompact,
  SignedWhole,
};

enum class HeroTier { Base, Kilo, Mega };

// A large key figure: "$950", "$1.2k", "$12.3M", "$1.5B"; "••••" when masked and "—" when the
// value is not finite, both in the base tier.
struct HeroFigure {
  std::string text;
  HeroTier tier = HeroTier::Base;
};

class MoneyFormat {
public:
  // `localeTag` is the household's locale (a BCP 47 tag; "en-US" when not well formed).
  explicit MoneyFormat(std::string_view localeTag, Masking masking = Masking::Off);

  Masking masking() const { return masking_; }

  // An amount already in `currency` (a code; one outside the table shows its code after the
  // number, with two decimals). A negative value is written as its magnitude in round brackets,
  // "(€12.50)"; one that rounds to zero shows no brackets, and no "+" in the signed styles.
  std::string format(double amount, std::string_view currency,
                     MoneyStyle style = MoneyStyle::Full) const;

  // Compact without the symbol: "950.00", "123k", "(1.23M)".
  std::string bareNumber(double amount, std::string_view currency) const;

  // Below 1,000 the whole number with grouping ("950"); below 1,000,000 in thousands with "k";
  // otherwise in millions with "M". A scaled value keeps three significant digits and has no
  // grouping: "1.50k", "12.3k", "123k", "1.23M", "1235M". Negative values carry the locale's
  // minus sign.
  std::string compactNumber(double value) const;

  HeroFigure hero(double amount, std::string_view currency) const;

  // A trade note with its amounts masked while masking is on.
  std::string tradeNote(std::string_view note) const { return maskTradeNote(note, masking_); }

private:
  LocaleNumbers numbers_;
  Masking masking_;
};

// The text an amount field starts with: the currency's decimals, a "." decimal point, no grouping
// and no symbol ("1234.50", "-12.50"), so Number() reads it back. Never masked: the field's text
// is what gets saved.
std::string inputAmountText(double amount, std::string_view currency);

} // namespace quorrel::display
