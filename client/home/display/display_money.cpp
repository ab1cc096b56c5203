// Showing amounts in the display currency.
#include "client/home/display/display_money.h"

namespace quorrel::display {
namespace {

// Turns amounts into display-currency text. Both public entry points keep one order: mask first,
// format directly when the amount is already in the display currency, otherwise convert it and
// mark the result. A conversion that finds no rate ends as the dash.
constexpr std::string_view kUnknownAmount = "—";

} // namespace

DisplayMoney::DisplayMoney(const CurrencyConverter& converter, const MoneyFormat& format,
                           DisplayCurrencyMode mode)
    : converter_(converter), format_(format), mode_(mode) {}

std::string DisplayMoney::converted(double amount, MoneyStyle style) const {
  // Appended rather than `"~" + text`, which GCC 12 warns about wrongly (-Wrestrict).
  std::string text = "~";
  // The mark goes in front of the finished text, outside its brackets: a converted -12.5 in euros
  // reads "~(€12.50)".
  text += format_.format(amount, currency(), style);
  return text;
}

std::string DisplayMoney::show(const MoneyRecord& record, MoneyStyle style) const {
  // Masked money hides even whether its rate is known.
  if (format_.masking() == Masking::On) return std::string(kMaskedAmount);
  // Tested before converting, so a record already in the display currency needs no rate and gets
  // no "~".
  if (converter_.currencyOf(record) == currency())
    return format_.format(record.amount, currency(), style);
  const DisplayAmount amount = converter_.toDisplay(record, mode_);
  if (amount.unknown) return std::string(kUnknownAmount);
  return converted(amount.amount, style);
}

std::string DisplayMoney::showHome(double amount, std::string_view date, MoneyStyle style) const {
  if (format_.masking() == Masking::On) return std::string(kMaskedAmount);
  // Also holds in foreign mode when the household has no foreign currency; `date` then plays no
  // part.
  if (converter_.currencies().home == currency()) return format_.format(amount, currency(), style);
  const std::optional<double> inDisplay = converter_.homeToDisplay(amount, date, mode_);
  if (!inDisplay) return std::string(kUnknownAmount);
  return converted(*inDisplay, style);
}

} // namespace quorrel::display
