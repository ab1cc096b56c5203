// Typed numbers: blanks dropped, grouping marks checked and removed, the decimal mark made a point.
#include "client/home/display/typed_amounts.h"

#include "client/home/display/icu_locale.h"
#include "client/home/display/money_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <unicode/dcfmtsym.h>

namespace quorrel::display {
namespace {

// Blanks a person or a locale's own formatting may put into a number: ASCII white space, the
// no-break space (U+00A0), the narrow no-break space (U+202F) and the thin space (U+2009).
std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (std::isspace(byte)) {
      ++at;
    } else if (text.substr(at, 2) == "\xC2\xA0") {
      at += 2;
    } else if (text.substr(at, 3) == "\xE2\x80\xAF" || text.substr(at, 3) == "\xE2\x80\x89") {
      at += 3;
    } else {
      kept.push_back(text[at]);
      ++at;
    }
  }
  return kept;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "1", "12", "123", "1,234", "12,345,678": the first group of one to three digits, then groups of
// exactly three, each after one mark.
bool isGrouped(std::string_view text, char mark) {
  const std::size_t first = text.find(mark);
  if (first == std::string_view::npos) return allDigits(text);
  if (first == 0 || first > 3 || !allDigits(text.substr(0, first))) return false;
  for (std::size_t at = first; at < text.size(); at += 4) {
    if (text[at] != mark || text.size() < at + 4 || !allDigits(text.substr(at + 1, 3)))
      return false;
  }
  return true;
}

std::string withoutMark(std::string_view text, char mark) {
  std::string kept;
  for (char c : text)
    if (c != mark) kept.push_back(c);
  return kept;
}

TypedNumber numberFrom(bool negative, std::string_view whole, std::string_view fraction) {
  std::string text(whole.empty() ? "0" : whole);
  if (!fraction.empty()) text.append(".").append(fraction);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return {TypedNumberKind::Unreadable, 0};
  return {TypedNumberKind::Number, negative ? -value : value};
}

} // namespace

char decimalMarkOf(std::string_view localeTag) {
  static std::mutex mutex;
  static std::map<std::string, char, std::less<>> marks;
  std::lock_guard lock(mutex);
  if (const auto found = marks.find(localeTag); found != marks.end()) return found->second;
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(resolveLocale(localeTag), status);
  char mark = '.';
  if (U_SUCCESS(status) &&
      symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol) == u",")
    mark = ',';
  marks.emplace(std::string(localeTag), mark);
  return mark;
}

TypedNumber readTypedNumber(std::string_view typed, std::string_view localeTag) {
  std::string text = withoutBlanks(typed);
  if (text.empty()) return {};
  bool negative = false;
  std::string_view rest(text);
  if (rest.front() == '-' || rest.front() == '+') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const char decimal = decimalMarkOf(localeTag);
  const char group = decimal == ',' ? '.' : ',';
  const TypedNumber unreadable{TypedNumberKind::Unreadable, 0};

  if (const std::size_t point = rest.find(decimal); point != std::string_view::npos) {
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction = rest.substr(point + 1);
    // "12," and ",5" are read too; a lone mark is not a number.
    if (whole.empty() && fraction.empty()) return unreadable;
    if (!fraction.empty() && !allDigits(fraction)) return unreadable;
    if (!whole.empty() && !isGrouped(whole, group)) return unreadable;
    return numberFrom(negative, withoutMark(whole, group), fraction);
  }
  if (rest.find(group) == std::string_view::npos)
    return allDigits(rest) ? numberFrom(negative, rest, {}) : unreadable;
  if (isGrouped(rest, group)) return numberFrom(negative, withoutMark(rest, group), {});
  // One mark that does not group thousands: the person used it as the decimal mark.
  const std::size_t mark = rest.find(group);
  if (rest.find(group, mark + 1) != std::string_view::npos) return unreadable;
  const std::string_view whole = rest.substr(0, mark);
  const std::string_view fraction = rest.substr(mark + 1);
  if ((!whole.empty() && !allDigits(whole)) || !allDigits(fraction)) return unreadable;
  return numberFrom(negative, whole, fraction);
}

std::string typedAmountText(double amount, std::string_view currency, std::string_view localeTag) {
  std::string text = inputAmountText(amount, currency);
  if (decimalMarkOf(localeTag) == ',') std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

} // namespace quorrel::display
