// The ICU locale of a household's locale tag.
#include "client/home/display/icu_locale.h"

#include <string>

namespace quorrel::display {

icu::Locale resolveLocale(std::string_view tag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(std::string(tag), status);
  if (U_FAILURE(status) || locale.isBogus() || tag.empty()) return icu::Locale("en", "US");
  return locale;
}

} // namespace quorrel::display
