// Locale order over ICU's collator.
#include "client/core/rules/locale_order.h"

#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace quorrel {
namespace {

// Orders UTF-8 texts with an ICU collator held by `LocaleOrder`. The constructor tries the tagged
// locale and then the root locale; if neither gives a collator, the pointer stays null and
// `compare` uses plain byte order. It does the same when a single comparison fails.
std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

} // namespace

LocaleOrder::LocaleOrder(std::string_view localeTag) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(std::string(localeTag), status);
  if (U_SUCCESS(status) && !locale.isBogus()) collator_ = makeCollator(locale);
  if (!collator_) collator_ = makeCollator(icu::Locale::getRoot());
}

// Defined here because the header only forward-declares `Collator`, and `unique_ptr` needs the
// complete type to delete it.
LocaleOrder::~LocaleOrder() = default;
LocaleOrder::LocaleOrder(LocaleOrder&&) noexcept = default;
LocaleOrder& LocaleOrder::operator=(LocaleOrder&&) noexcept = default;

int LocaleOrder::compare(std::string_view left, std::string_view right) const {
  if (!collator_) return left.compare(right); // ICU without collation data: code point order
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator_->compareUTF8(
      icu::StringPiece(left.data(), static_cast<int32_t>(left.size())),
      icu::StringPiece(right.data(), static_cast<int32_t>(right.size())), status);
  if (U_FAILURE(status)) return left.compare(right);
  // ICU's results are -1, 0 and 1 for less, equal and greater, so the cast keeps the sign callers
  // test.
  return static_cast<int>(result);
}

} // namespace quorrel
