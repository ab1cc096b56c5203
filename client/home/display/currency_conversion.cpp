// Conversion to home and to the display currency.
#include "client/home/display/currency_conversion.h"

#include "client/core/json_access.h"

#include <utility>

namespace quorrel::display {

// Converts money between a record's currency, the home currency and the display currency, with
// home as the hub. A rate is the number of home units for one foreign unit, so going home
// multiplies and going to the display currency divides. A record's own rate comes first, then the
// timeline's rate for the date, then the household default. When none applies the result is
// unknown, never a guessed number.
MoneyRecord moneyRecordOf(const json::Value& record) {
  return {json::numberMember(record, "amount").value_or(0), json::stringMember(record, "currency"),
          json::numberMember(record, "rate").value_or(0), json::stringMember(record, "date")};
}

// The timeline is built from currencies_, so that member must stay declared before timeline_:
// members are initialised in declaration order, not in the order written here.
CurrencyConverter::CurrencyConverter(const HouseholdMoney& household)
    : currencies_(readHouseholdCurrencies(household)),
      timeline_(RateTimeline::build(household, currencies_)) {}

CurrencyConverter::CurrencyConverter(HouseholdCurrencies currencies, RateTimeline timeline)
    : currencies_(std::move(currencies)), timeline_(std::move(timeline)) {}

std::string_view CurrencyConverter::currencyOf(const MoneyRecord& record) const {
  return record.currency.empty() ? std::string_view(currencies_.home) : record.currency;
}

HomeAmount CurrencyConverter::toHome(const MoneyRecord& record) const {
  const std::string_view currency = currencyOf(record);
  if (currency == currencies_.home) return {record.amount, Certainty::Exact};
  // A rate stored on the record works for any currency and counts as exact.
  if (record.rate > 0) return {record.amount * record.rate, Certainty::Exact};
  // The timeline and the default describe the household's one foreign currency, so a third
  // currency without its own rate cannot be converted.
  if (currencies_.foreign.empty() || currency != currencies_.foreign) return {};
  // The fallback of 0 shows that the timeline has no rate, which leaves the default to be tried
  // separately below.
  const double timelineRate = timeline_.rateAt(record.date, 0);
  if (timelineRate > 0) return {record.amount * timelineRate, Certainty::Approximate};
  if (currencies_.defaultRate > 0)
    return {record.amount * currencies_.defaultRate, Certainty::Approximate};
  return {};
}

const std::string& CurrencyConverter::displayCurrency(DisplayCurrencyMode mode) const {
  return mode == DisplayCurrencyMode::Foreign && !currencies_.foreign.empty() ? currencies_.foreign
                                                                              : currencies_.home;
}

DisplayAmount CurrencyConverter::toDisplay(const MoneyRecord& record,
                                           DisplayCurrencyMode mode) const {
  const std::string& display = displayCurrency(mode);
  // An amount already in the display currency is returned untouched, so it needs no rate and gains
  // no rounding error.
  if (currencyOf(record) == display) return {record.amount, false};
  // Other amounts go through home: 50 at a record rate of 1.2 is 60 at home, and at a display rate
  // of 1.25 that shows as 48.
  const HomeAmount home = toHome(record);
  if (home.unknown()) return {};
  const std::optional<double> converted = homeToDisplay(home.amount, record.date, mode);
  if (!converted) return {};
  return {*converted, false};
}

std::optional<double> CurrencyConverter::homeToDisplay(double amount, std::string_view date,
                                                       DisplayCurrencyMode mode) const {
  if (displayCurrency(mode) == currencies_.home) return amount;
  const double rate = timeline_.rateAt(date, currencies_.defaultRate);
  // Written as a negated test so that NaN is refused along with zero and negative rates, before
  // the division.
  if (!(rate > 0)) return std::nullopt;
  return amount / rate;
}

std::optional<double> CurrencyConverter::displayToHome(double amount, std::string_view date,
                                                       DisplayCurrencyMode mode) const {
  if (displayCurrency(mode) == currencies_.home) return amount;
  const double rate = timeline_.rateAt(date, currencies_.defaultRate);
  if (!(rate > 0)) return std::nullopt;
  // The inverse of homeToDisplay for the same date and mode: at 1.25, 80 becomes 100 and converts
  // back to 80.
  return amount * rate;
}

} // namespace quorrel::display
