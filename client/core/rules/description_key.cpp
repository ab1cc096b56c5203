// Description keys.
#include "client/core/rules/description_key.h"

#include "client/core/js_text.h"
#include "client/core/rules/js_white_space.h"

#include <algorithm>
#include <array>
#include <re2/re2.h>

namespace quorrel {
namespace {

// Words every bank puts around the merchant's name.
constexpr std::array<std::string_view, 13> kBankingWords = {
    "pos",     "ach",       "debit",      "credit",      "card", "checkcard", "purchase",
    "payment", "recurring", "authorized", "transaction", "visa", "mastercard"};

// A processor's tag in front of the merchant, such as "sq *" or "tst* ".
const re2::RE2& processorPrefix() {
  // `space` must be built before `prefix`, which uses it. Both are made on the first call and
  // reused afterwards, so the pattern is compiled once.
  static const std::string space = std::string(kJsWhiteSpaceClass) + "*";
  static const re2::RE2 prefix("^[a-z0-9]{1,5}" + space + R"(\*)" + space);
  return prefix;
}

// Takes ASCII lower case only, so the caller lower-cases the text first, and the bytes of an
// accented letter end a word.
bool isLetter(char c) {
  return c >= 'a' && c <= 'z';
}

} // namespace

std::string descriptionKey(std::string_view description) {
  std::string text = jsLowerCase(description);
  re2::RE2::Replace(&text, processorPrefix(), "");

  std::string key;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && !isLetter(text[at]))
      ++at;
    const std::size_t start = at;
    while (at < text.size() && isLetter(text[at]))
      ++at;
    const std::string_view word = std::string_view(text).substr(start, at - start);
    // The length check also covers the empty word left when the text ends in digits or signs.
    if (word.size() < 2 ||
        std::find(kBankingWords.begin(), kBankingWords.end(), word) != kBankingWords.end())
      continue;
    if (!key.empty()) key += ' ';
    key += word;
  }
  // The fallback starts from the original description, not the stripped text: "SQ *12" loses its
  // prefix, leaves no word, and keys to "sq *12".
  return key.empty() ? jsLowerCase(jsTrim(description)) : key;
}

} // namespace quorrel
