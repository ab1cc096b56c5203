// Converting amounts into the home currency and into the display currency.
#pragma once

#include "client/core/json.h"
#include "client/core/preferences/display_currency_mode.h"
#include "client/home/display/household_currencies.h"
#include "client/home/display/rate_timeline.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::display {

// An amount as a record holds it. An empty currency is the home currency; `rate` (home units per
// unit of the record's currency) counts when above 0.
struct MoneyRecord {
  double amount = 0;
  std::string_view currency;
  double rate = 0;
  std::string_view date;
};
// Reads `amount`, `currency`, `rate` and `date` from a record, tolerantly; the record must
// outlive the result.
MoneyRecord moneyRecordOf(const json::Value& record);

enum class Certainty { Exact, Approximate, Unknown };

struct HomeAmount {
  double amount = 0; // 0 when unknown
  Certainty certainty = Certainty::Unknown;
  bool exact() const { return certainty == Certainty::Exact; }
  bool unknown() const { return certainty == Certainty::Unknown; }
};

struct DisplayAmount {
  double amount = 0; // 0 when unknown
  bool unknown = true;
};

// Built once each time the shared household is refilled, and kept for as long as it holds.
class CurrencyConverter {
public:
  explicit CurrencyConverter(const HouseholdMoney& household);
  CurrencyConverter(HouseholdCurrencies currencies, RateTimeline timeline);

  const HouseholdCurrencies& currencies() const { return currencies_; }
  const RateTimeline& timeline() const { return timeline_; }

  // In the home currency the amount itself; with the record's own rate amount × rate; both
  // exact. A record in the foreign currency otherwise uses the timeline's rate at its date, then
  // the household's default rate, approximately. Anything else is unknown: a record in a third
  // currency has no rate of its own in this household.
  HomeAmount toHome(const MoneyRecord& record) const;

  // The foreign currency in `Foreign` mode when the household has one, else home.
  const std::string& displayCurrency(DisplayCurrencyMode mode) const;

  // A record already in the display currency is itself. Otherwise it is converted to home, and
  // in foreign mode divided by the timeline's rate at its date (the default rate when the
  // timeline is empty); unknown when either step has no rate above 0.
  DisplayAmount toDisplay(const MoneyRecord& record, DisplayCurrencyMode mode) const;

  // A plain number between home and the display currency at a date; nothing when no rate is
  // known.
  std::optional<double> homeToDisplay(double amount, std::string_view date,
                                      DisplayCurrencyMode mode) const;
  std::optional<double> displayToHome(double amount, std::string_view date,
                                      DisplayCurrencyMode mode) const;

  // The record's currency, home when it names none.
  std::string_view currencyOf(const MoneyRecord& record) const;

private:
  HouseholdCurrencies currencies_;
  RateTimeline timeline_;
};

} // namespace quorrel::display
