// The currency notes of the key figures.
#include "client/home/dashboard/figures/currency_notes.h"

#include "client/home/display/currency_conversion.h"

namespace quorrel::dashboard {

// An empty foreign currency is the sign that there is nothing to explain, so no notes are made.
// Otherwise both sentences name the display currency of the given mode, and so change when the
// mode does.
std::optional<CurrencyNotes> currencyNotes(const display::CurrencyConverter& converter,
                                           display::DisplayCurrencyMode mode) {
  if (converter.currencies().foreign.empty()) return std::nullopt;
  const std::string& code = converter.displayCurrency(mode);
  return CurrencyNotes{"Spending and net worth combine all currencies into " + code +
                           " (approximate).",
                       "Cash on hand shows just your " + code + " balance."};
}

} // namespace quorrel::dashboard
