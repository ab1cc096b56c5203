// The currencies a household can use: code, symbol, name, decimals and symbol position.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorrel {

enum class SymbolPosition { Prefix, Suffix };

struct Currency {
  std::string_view code;
  std::string_view symbol;
  std::string_view name;
  int decimals;
  SymbolPosition position;
};

// The 57 supported currencies, in code order.
std::span<const Currency> currencyTable();

// A supported currency, or nullptr.
const Currency* findCurrency(std::string_view code);
bool isKnownCurrency(std::string_view code);

// Any code described: a code outside the table reads as symbol = the code ("?" when empty),
// name = the code ("Unknown" when empty), 2 decimals, suffix.
struct CurrencyDescription {
  std::string code;
  std::string symbol;
  std::string name;
  int decimals;
  SymbolPosition position;
};
CurrencyDescription describeCurrency(std::string_view code);

} // namespace quorrel
