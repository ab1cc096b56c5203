// Date texts over ICU's pattern generator, one formatter per locale and skeleton.
#include "client/home/dashboard/figures/locale_dates.h"

#include "client/core/dates.h"
#include "client/home/display/icu_locale.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <utility>

namespace quorrel::dashboard {
namespace {

using display::resolveLocale;

// Building a formatter loads locale data, so each one is built once; formatting is not safe to
// share between threads, so every use holds the lock.
std::string format(std::string_view skeleton, const CivilDate& date, std::string_view localeTag) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>>
      formats;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(std::string(localeTag), std::string(skeleton));
  auto found = formats.find(key);
  if (found == formats.end()) {
    const icu::Locale locale = resolveLocale(localeTag);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    if (U_SUCCESS(status)) {
      const icu::UnicodeString pattern =
          generator->getBestPattern(icu::UnicodeString::fromUTF8(std::string(skeleton)), status);
      formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
      if (U_FAILURE(status)) formatter.reset();
      // Dates are calendar days: formatted at midnight UTC in UTC they never shift a day.
      else
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    }
    found = formats.emplace(std::move(key), std::move(formatter)).first;
  }
  if (!found->second) return {};
  const UDate instant = static_cast<UDate>(daysFromCivil(date)) * 86'400'000.0;
  icu::UnicodeString text;
  found->second->format(instant, text);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

} // namespace

std::string longDayText(std::string_view date, std::string_view localeTag) {
  const std::optional<CivilDate> day = parseDate(date);
  return day ? format("EEEEMMMMd", *day, localeTag) : std::string();
}

std::string shortMonthName(std::string_view month, std::string_view localeTag) {
  if (!isValidMonth(month)) return {};
  return format("MMM", *parseDate(std::string(month) + "-01"), localeTag);
}

std::string shortDayText(std::string_view date, std::string_view localeTag) {
  const std::optional<CivilDate> day = parseDate(date);
  return day ? format("MMMd", *day, localeTag) : std::string();
}

} // namespace quorrel::dashboard
