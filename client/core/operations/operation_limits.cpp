// Digit grouping through ICU and the shared size message.
#include "client/core/operations/operation_limits.h"

#include "client/core/operations/number_text.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace quorrel::operations {
namespace {

// Turns numbers and byte counts into message text. groupedNumber asks ICU for the locale's form
// and falls back to the plain digits of wholeNumberText when formatting fails. sizeMessage picks a
// unit, then rounds through jsRound or jsToFixed.
std::string wholeNumberText(double number) {
  return std::to_string(static_cast<long long>(number));
}

} // namespace

std::string groupedNumber(double number, std::string_view localeTag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(std::string(localeTag), status);
  if (U_FAILURE(status) || locale.isBogus()) {
    // ICU calls return early on a failed status, so without this reset the formatting below would
    // fail as well.
    status = U_ZERO_ERROR;
    locale = icu::Locale("en", "US");
  }
  const icu::number::LocalizedNumberFormatter formatter =
      icu::number::NumberFormatter::withLocale(locale);
  icu::UnicodeString text = formatter.formatDouble(number, status).toString(status);
  if (U_FAILURE(status)) return wholeNumberText(number);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

std::string sizeMessage(std::string_view kind, std::size_t bytes, std::size_t limitBytes) {
  std::string size;
  // 1,536 bytes are 1.5 KB and read "2 KB"; 1,572,864 bytes read "1.5 MB".
  if (bytes < 1024)
    size = std::to_string(bytes) + " bytes";
  else if (bytes < 1048576)
    size = wholeNumberText(jsRound(static_cast<double>(bytes) / 1024.0)) + " KB";
  else
    size = jsToFixed(static_cast<double>(bytes) / 1048576.0, 1) + " MB";
  const std::string limit =
      wholeNumberText(jsRound(static_cast<double>(limitBytes) / 1048576.0)) + " MB";
  return "That " + std::string(kind) + " is " + size + ", over the " + limit + " limit.";
}

} // namespace quorrel::operations
