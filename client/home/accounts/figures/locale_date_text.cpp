// Date texts over ICU's pattern generator, one formatter per locale and skeleton.
#include "client/home/accounts/figures/locale_date_text.h"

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

namespace quorrel::accounts {

// Building a formatter loads locale data, so each one is built once; formatting is not safe to
// share between threads, so every use holds the lock.
std::string localeDateText(std::string_view date, std::string_view skeleton,
                           std::string_view localeTag) {
  const std::optional<CivilDate> day = parseDate(date);
  if (!day) return {};
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>>
      formats;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(std::string(localeTag), std::string(skeleton));
  auto found = formats.find(key);
  if (found == formats.end()) {
    const icu::Locale locale = display::resolveLocale(localeTag);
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
  const UDate instant = static_cast<UDate>(daysFromCivil(*day)) * 86'400'000.0;
  icu::UnicodeString text;
  found->second->format(instant, text);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

} // namespace quorrel::accounts
