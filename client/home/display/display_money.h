// Money shown in the display currency, converted amounts marked as approximate.
#pragma once

#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"

#include <string>
#include <string_view>

namespace quorrel::display {

class DisplayMoney {
public:
  // Both must outlive this.
  DisplayMoney(const CurrencyConverter& converter, const MoneyFormat& format,
               DisplayCurrencyMode mode);

  // The code money is shown in.
  const std::string& currency() const { return converter_.displayCurrency(mode_); }

  // A record in the display currency is formatted directly; any other is converted and written
  // with a leading "~" ("~$110.00"), or "—" when its conversion is unknown. "••••" while masked.
  std::string show(const MoneyRecord& record, MoneyStyle style = MoneyStyle::Full) const;
  // An amount already in the home currency (a total, say), as of `date`.
  std::string showHome(double amount, std::string_view date,
                       MoneyStyle style = MoneyStyle::Full) const;

private:
  std::string converted(double amount, MoneyStyle style) const;

  const CurrencyConverter& converter_;
  const MoneyFormat& format_;
  DisplayCurrencyMode mode_;
};

} // namespace quorrel::display
