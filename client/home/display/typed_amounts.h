// Reading an amount or a rate as a person types it, in the household's number format.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::display {

enum class TypedNumberKind {
  Empty,  // nothing but blanks
  Number, // read; see `value`
  Unreadable,
};

struct TypedNumber {
  TypedNumberKind kind = TypedNumberKind::Empty;
  double value = 0; // when kind is Number

  bool empty() const { return kind == TypedNumberKind::Empty; }
  bool readable() const { return kind == TypedNumberKind::Number; }
};

// `text` read with the decimal mark of the locale (a BCP 47 tag; "en-US" when unreadable): in
// de-DE "12,50" is 12.5 and "1.234,50" is 1234.5; in en-US "1,234.50" is 1234.5. Blanks of any
// kind (French and Albanian group digits with them) are ignored. The other mark separates
// thousands only where it sits between groups of three digits; a single one elsewhere, with no
// decimal mark in the text, is taken as the decimal mark ("0,92" in en-US, "12.5" in de-DE), so
// a text is never read as a number a hundred or a thousand times off. A leading "+" or "-" is
// kept. Anything else is unreadable.
TypedNumber readTypedNumber(std::string_view text, std::string_view localeTag);

// The locale's decimal mark: ',' or '.'.
char decimalMarkOf(std::string_view localeTag);

// The text an amount field starts with: the currency's decimals and the locale's decimal mark,
// no grouping and no symbol ("1234,50" in de-DE), which readTypedNumber reads back.
std::string typedAmountText(double amount, std::string_view currency, std::string_view localeTag);

} // namespace quorrel::display
