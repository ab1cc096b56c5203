// Numbers in a locale's digits, separators and grouping, rounded as Intl.NumberFormat rounds.
#pragma once

#include <string>
#include <string_view>
#include <unicode/locid.h>

namespace quorrel::display {

enum class Grouping { Locale, None };

class LocaleNumbers {
public:
  // `localeTag` is a BCP 47 tag ("de-DE"); one that is not well formed reads as "en-US".
  explicit LocaleNumbers(std::string_view localeTag);

  // `value` with exactly `digits` decimals (0 to 20), as Intl.NumberFormat with equal minimum and
  // maximum fraction digits prints it. The rounding works on the shortest decimal text of the
  // double, so 1.005 gives "1.01". Negative values carry the locale's minus sign, unless they
  // round to zero. Infinities and NaN come out as ICU writes them ("∞", "NaN").
  std::string fixed(double value, int digits, Grouping grouping = Grouping::Locale) const;

private:
  icu::Locale locale_;
};

// True when `value` rounded half away from zero to `digits` decimals is zero.
bool roundsToZero(double value, int digits);

} // namespace quorrel::display
