// Fixed-decimal numbers over ICU's number formatter, one shared formatter per style.
#include "client/home/display/locale_numbers.h"

#include "client/home/display/icu_locale.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unicode/numberformatter.h>

namespace quorrel::display {
namespace {

using FormatterKey = std::tuple<std::string, int, Grouping>;

// Formatters are immutable and safe to share between threads; building one loads locale data,
// so each style is built once per process.
const icu::number::LocalizedNumberFormatter& formatterFor(const icu::Locale& locale, int digits,
                                                          Grouping grouping) {
  static std::mutex mutex;
  static std::map<FormatterKey, icu::number::LocalizedNumberFormatter> formatters;
  std::lock_guard lock(mutex);
  FormatterKey key{locale.getName(), digits, grouping};
  auto found = formatters.find(key);
  if (found != formatters.end()) return found->second;
  icu::number::LocalizedNumberFormatter formatter =
      icu::number::NumberFormatter::withLocale(locale)
          .precision(icu::number::Precision::fixedFraction(digits))
          .roundingMode(UNUM_ROUND_HALFUP) // ICU's half-up is away from zero: Intl's halfExpand
          .sign(UNUM_SIGN_NEGATIVE)
          .grouping(grouping == Grouping::Locale ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF);
  return formatters.emplace(std::move(key), std::move(formatter)).first->second;
}

} // namespace

LocaleNumbers::LocaleNumbers(std::string_view localeTag) : locale_(resolveLocale(localeTag)) {}

std::string LocaleNumbers::fixed(double value, int digits, Grouping grouping) const {
  digits = std::clamp(digits, 0, 20);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text =
      formatterFor(locale_, digits, grouping).formatDouble(value, status).toString(status);
  std::string utf8;
  if (U_FAILURE(status)) return utf8;
  text.toUTF8String(utf8);
  return utf8;
}

bool roundsToZero(double value, int digits) {
  // The half units as literals: the tie itself (0.005 for two digits) has the shortest text
  // "0.005" and rounds away from zero, as the formatter does; every double below it rounds down.
  static constexpr double kHalfUnits[] = {5e-1,  5e-2,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7,
                                          5e-8,  5e-9,  5e-10, 5e-11, 5e-12, 5e-13, 5e-14,
                                          5e-15, 5e-16, 5e-17, 5e-18, 5e-19, 5e-20, 5e-21};
  return std::fabs(value) < kHalfUnits[std::clamp(digits, 0, 20)];
}

} // namespace quorrel::display
