// Gathering the rate observations from transactions and transfers.
#include "client/money/budgets/figures/exchange_rates.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::budgets {
namespace {

// Collects dated exchange rates, in home units per foreign unit, from transactions and transfers,
// and averages them. Amounts and rates are read through a helper that turns a missing, negative or
// non-finite value into 0, so 0 means there is nothing to use. A recorded rate is preferred to one
// derived from two amounts, and both pass the same check before being stored. Sorting and
// averaging come last, over both sources together; a separate formatter turns a rate into text.
double positive(const json::Value& record, std::string_view key) {
  const double value = json::numberMember(record, key).value_or(0);
  return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

ExchangeRates exchangeRates(const operations::FinanceData& data, std::string_view home,
                            std::string_view foreign) {
  ExchangeRates rates{std::string(home), std::string(foreign), {}, 0};
  if (foreign.empty() || foreign == home) return rates;
  // Ten characters hold a full YYYY-MM-DD date; cutting off a time part lets the dates sort as
  // plain text.
  const auto observe = [&](std::string_view date, double rate) {
    if (rate > 0 && std::isfinite(rate) && date.size() >= 10)
      rates.observations.push_back({std::string(date.substr(0, 10)), rate});
  };
  if (const json::Value& entries = data.transactions(); entries.IsArray()) {
    for (const json::Value& entry : entries.GetArray()) {
      const std::string_view date = json::stringMember(entry, "date");
      if (const double rate = positive(entry, "rate")) {
        observe(date, rate);
        continue;
      }
      const double amount = positive(entry, "amount");
      const double foreignAmount = positive(entry, "foreignAmount");
      if (!amount || !foreignAmount) continue;
      std::string_view currency = json::stringMember(entry, "currency");
      if (currency.empty()) currency = home;
      // Both cases give home per foreign: 92 home for 100 foreign is 0.92, and an entry of 100
      // foreign with 92 as its other amount is 0.92 as well.
      if (currency == home)
        observe(date, amount / foreignAmount);
      else if (currency == foreign)
        observe(date, foreignAmount / amount);
    }
  }
  if (const json::Value& transfers = data.transfers(); transfers.IsArray()) {
    for (const json::Value& transfer : transfers.GetArray()) {
      std::string_view from = json::stringMember(transfer, "currency");
      if (from.empty()) from = home;
      std::string_view to = json::stringMember(transfer, "toCurrency");
      // Without a destination currency the transfer stays in its source currency and matches
      // neither direction.
      if (to.empty()) to = from;
      const bool homeToForeign = from == home && to == foreign;
      const bool foreignToHome = from == foreign && to == home;
      if (!homeToForeign && !foreignToHome) continue;
      const std::string_view date = json::stringMember(transfer, "date");
      // A transfer's rate is source units per destination unit: home per foreign only when the
      // money went from home to foreign.
      if (const double rate = positive(transfer, "rate")) {
        // From foreign to home a rate of 1.25 is foreign per home, so it is turned over to 0.8.
        observe(date, homeToForeign ? rate : 1 / rate);
        continue;
      }
      const double amount = positive(transfer, "amount");
      const double received = positive(transfer, "toAmount");
      if (amount && received) observe(date, homeToForeign ? amount / received : received / amount);
    }
  }
  std::stable_sort(rates.observations.begin(), rates.observations.end(),
                   [](const auto& a, const auto& b) { return a.date < b.date; });
  // Each observation weighs the same, whatever the amount behind it; with none, the average stays
  // 0.
  double sum = 0;
  for (const RateObservation& observation : rates.observations)
    sum += observation.rate;
  if (!rates.observations.empty())
    rates.average = sum / static_cast<double>(rates.observations.size());
  return rates;
}

std::string rateText(double rate) {
  // The number of decimals follows the unrounded size: 152.4 gives 152, 12.34 gives 12.3, and
  // 9.996 gives 10.00.
  const double size = std::fabs(rate);
  char text[48];
  std::snprintf(text, sizeof text, size >= 100 ? "%.0f" : size >= 10 ? "%.1f" : "%.2f", rate);
  return text;
}

} // namespace quorrel::budgets
