// Received income, the month's net headline, its income sources and the fees and interest paid.
#include "client/money/budgets/figures/income_review.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/figures/occurrence_list.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {
namespace {

// Turns a month's money into a worded headline, a ranked list of income sources, and the fees and
// interest for the month and its year so far. The sources join the ledger's entries with bill sums
// passed in by the caller, while fees and interest are read straight from the household's records.
// Months are plain numbers, so one year's months run from a multiple of 12.
void addToPeriod(PeriodAmount& period, int entryMonth, int month, double amount) {
  // One amount that is not finite would spoil the whole sum, so it is dropped. December 2024 is
  // 24299, and 24299 − 11 gives January, 24288, as the earliest month counted.
  if (!std::isfinite(amount) || entryMonth > month || entryMonth < month - month % 12) return;
  period.yearToDate += amount;
  if (entryMonth == month) period.month += amount;
}

} // namespace

FlowHeadline flowHeadline(double moneyIn, double spent, std::string_view monthName) {
  const std::string name(monthName);
  // Returning here also keeps the division by `moneyIn` below away from zero.
  if (moneyIn <= 0) return {"No income logged yet", "Log income to see how " + name + " nets out."};
  const double net = moneyIn - spent;
  // Compared to the cent, so a month that nets a rounding error broke even.
  const long long netCents = std::llround(net * 100);
  if (netCents > 0) {
    // With 3000 in and 2000 spent, the share is 0.333, shown as 33% with the strongest wording;
    // 2700 spent gives 10% and the middle one.
    const double kept = net / moneyIn;
    return {"You kept " + std::to_string(std::lround(kept * 100)) + "% of what came in",
            kept >= 0.30   ? std::string("A strong month for setting money aside.")
            : kept >= 0.10 ? std::string("Income comfortably covered spending.")
                           : "Income edged out spending this " + name + "."};
  }
  if (netCents < 0) return {"Spending outran income", "You dipped into savings this " + name + "."};
  return {"Income and spending broke even", "Nothing left over, nothing overspent."};
}

std::vector<std::pair<std::string, double>> incomeSources(const Ledger& ledger, int month,
                                                          const Sums& receivedByCategory) {
  // Starting from the bills' sums lets a category found in both sources end up as one row.
  Sums sources = receivedByCategory;
  for (const LedgerEntry& entry : ledger.incomeIn(month))
    for (const SpendPart& part : entry.parts)
      sources[part.category.empty() ? std::string("other") : part.category] += part.home;
  std::vector<std::pair<std::string, double>> list(sources.begin(), sources.end());
  // The map lists names in order, and the stable sort keeps that order between equal amounts.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return list;
}

FeesAndInterest feesAndInterest(const operations::FinanceData& data,
                                const display::CurrencyConverter& converter, int month) {
  FeesAndInterest figures;
  if (const json::Value& transfers = data.transfers(); transfers.IsArray()) {
    for (const json::Value& transfer : transfers.GetArray()) {
      const double fee = json::numberMember(transfer, "fee").value_or(0);
      // Written as a negated test so that a fee that is not a number is skipped too.
      if (!(fee > 0)) continue;
      const std::string_view date = json::stringMember(transfer, "date");
      const std::optional<int> entryMonth = monthKeyNumber(date.substr(0, 7));
      if (!entryMonth) continue;
      std::string_view currency = json::stringMember(transfer, "feeCurrency");
      if (currency.empty()) currency = json::stringMember(transfer, "toCurrency");
      if (currency.empty()) currency = json::stringMember(transfer, "currency");
      const double home = converter.toHome({fee, currency, 0, date}).amount;
      addToPeriod(figures.fees, *entryMonth, month, home);
    }
  }
  // The ledger leaves interest out of spending, so the transactions are walked again here.
  if (const json::Value& entries = data.transactions(); entries.IsArray()) {
    for (const json::Value& record : entries.GetArray()) {
      const dashboard::EntryFields fields = dashboard::readEntryFields(record);
      if (fields.type != "payment" || fields.hidden || baseCategory(fields.category) != "interest")
        continue;
      // Only the first seven characters are parsed, so "2024-12-05" is filed under "2024-12"; a
      // record without a readable month is skipped.
      const std::optional<int> entryMonth = monthKeyNumber(fields.date.substr(0, 7));
      if (!entryMonth) continue;
      const double home =
          converter.toHome({fields.amount, fields.currency, fields.rate, fields.date}).amount;
      addToPeriod(figures.interest, *entryMonth, month, home);
    }
  }
  return figures;
}

} // namespace quorrel::budgets
