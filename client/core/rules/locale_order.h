// Alphabetical order in the household's locale, as JavaScript's localeCompare gives it.
#pragma once

#include <memory>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace quorrel {

class LocaleOrder {
public:
  // `localeTag` is a BCP 47 tag such as "en-US"; one ICU does not know orders as the root locale.
  explicit LocaleOrder(std::string_view localeTag);
  ~LocaleOrder();
  LocaleOrder(LocaleOrder&&) noexcept;
  LocaleOrder& operator=(LocaleOrder&&) noexcept;

  // Negative, zero or positive, as localeCompare.
  int compare(std::string_view left, std::string_view right) const;
  bool less(std::string_view left, std::string_view right) const {
    return compare(left, right) < 0;
  }

private:
  std::unique_ptr<icu::Collator> collator_;
};

} // namespace quorrel
