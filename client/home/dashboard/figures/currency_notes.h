// The notes a household with a foreign currency reads under its key figures.
#pragma once

#include "client/core/preferences/display_currency_mode.h"

#include <optional>
#include <string>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::dashboard {

struct CurrencyNotes {
  std::string combined; // "Spending and net worth combine all currencies into EUR (approximate)."
  std::string cashOnly; // "Cash on hand shows just your EUR balance."
};

// None without a foreign currency; {code} is the display currency.
std::optional<CurrencyNotes> currencyNotes(const display::CurrencyConverter& converter,
                                           display::DisplayCurrencyMode mode);

} // namespace quorrel::dashboard
