// One walk over the transactions: each spending or income entry valued once in the home currency
// and filed under its month.
#include "client/money/budgets/figures/ledger.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/currency_conversion.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace quorrel::budgets {
namespace {

const std::vector<LedgerEntry>&
entriesOf(const std::unordered_map<int, std::vector<LedgerEntry>>& index, int month) {
  static const std::vector<LedgerEntry> none;
  const auto found = index.find(month);
  return found == index.end() ? none : found->second;
}

// A part of an entry as its record holds it.
struct PartView {
  std::string_view category;
  double amount = 0;
};

// The entry's split parts when every part has a category and a finite amount, else one part of
// the entry's own category and amount (not a number when the amount is not one).
void partsOf(const dashboard::EntryFields& fields, std::vector<PartView>& parts) {
  parts.clear();
  if (fields.splits && !fields.splits->Empty()) {
    for (const json::Value& split : fields.splits->GetArray()) {
      const std::string_view category = json::stringMember(split, "category");
      const std::optional<double> amount = json::numberMember(split, "amount");
      if (category.empty() || !amount || !std::isfinite(*amount)) {
        parts.clear();
        break;
      }
      parts.push_back({category, *amount});
    }
    if (!parts.empty()) return;
  }
  parts.push_back({fields.category, fields.amountIsNumber
                                        ? fields.amount
                                        : std::numeric_limits<double>::quiet_NaN()});
}

} // namespace

std::optional<int> monthKeyNumber(std::string_view month) {
  if (month.size() != 7) return std::nullopt;
  return dashboard::monthNumber(month);
}

std::string monthKeyOf(int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
  return text;
}

Ledger::Ledger(const operations::FinanceData& data, const display::CurrencyConverter& converter) {
  const json::Value& entries = data.transactions();
  if (!entries.IsArray()) return;
  // Sums are gathered under views into the records (which outlive this walk) and copied into the
  // ledger's own maps once at the end: one lookup per part instead of three keyed by text.
  struct CategoryTotal {
    double spent = 0;
    int firstMonth = 0;
  };
  std::unordered_map<std::string_view, CategoryTotal> totals;
  std::unordered_map<int, std::unordered_map<std::string_view, double>> monthly;
  std::vector<PartView> parts;
  for (const json::Value& record : entries.GetArray()) {
    const dashboard::EntryFields fields = dashboard::readEntryFields(record);
    const std::optional<int> month = dashboard::monthNumber(fields.date);
    if (!month) continue;
    if (!firstMonth_ || *month < *firstMonth_) firstMonth_ = *month;
    const bool income = fields.type == "income" && !fields.hidden;
    if (!income && !dashboard::isSpending(fields)) continue;
    LedgerEntry entry;
    entry.month = *month;
    entry.date = fields.date;
    entry.method = fields.method;
    entry.accountId = fields.accountId;
    entry.group = fields.group;
    const double home =
        converter.toHome({fields.amount, fields.currency, fields.rate, fields.date}).amount;
    entry.home = std::isfinite(home) ? home : 0;
    if (income) {
      entry.parts.push_back({std::string(baseCategory(fields.category)), entry.home});
      income_[*month].push_back(std::move(entry));
      continue;
    }
    // A split part is valued at the entry's own rate, so the parts add up to the whole.
    const double ratio = fields.amount > 0 ? entry.home / fields.amount : 0;
    std::unordered_map<std::string_view, double>& monthSums = monthly[*month];
    partsOf(fields, parts);
    for (const PartView& part : parts) {
      if (!std::isfinite(part.amount)) continue;
      const std::string_view category = baseCategory(part.category);
      const double value = part.amount * ratio;
      monthSums[category] += value;
      auto [total, added] = totals.try_emplace(category, CategoryTotal{0, *month});
      total->second.spent += value;
      if (!added && *month < total->second.firstMonth) total->second.firstMonth = *month;
      entry.parts.push_back({std::string(category), value});
    }
    if (fields.tags)
      for (const json::Value& tag : fields.tags->GetArray())
        if (tag.IsString()) entry.tags.emplace_back(tag.GetString(), tag.GetStringLength());
    spending_[*month].push_back(std::move(entry));
  }
  for (const auto& [month, sums] : monthly) {
    Sums& kept = byCategory_[month];
    for (const auto& [category, value] : sums)
      kept.emplace(std::string(category), value);
  }
  for (const auto& [category, total] : totals) {
    everSpent_.emplace(std::string(category), total.spent);
    firstSpend_.emplace(std::string(category), total.firstMonth);
  }
}

const std::vector<LedgerEntry>& Ledger::spendingIn(int month) const {
  return entriesOf(spending_, month);
}

const std::vector<LedgerEntry>& Ledger::incomeIn(int month) const {
  return entriesOf(income_, month);
}

std::optional<int> Ledger::firstSpendMonth(std::string_view category) const {
  const auto found = firstSpend_.find(category);
  if (found == firstSpend_.end()) return std::nullopt;
  return found->second;
}

double Ledger::spendInMonth(int month) const {
  double total = 0;
  for (const LedgerEntry& entry : spendingIn(month))
    total += entry.home;
  return total;
}

double Ledger::incomeInMonth(int month) const {
  double total = 0;
  for (const LedgerEntry& entry : incomeIn(month))
    total += entry.home;
  return total;
}

double Ledger::categorySpend(std::string_view category, int month) const {
  const auto sums = byCategory_.find(month);
  if (sums == byCategory_.end()) return 0;
  const auto found = sums->second.find(category);
  return found == sums->second.end() ? 0 : found->second;
}

} // namespace quorrel::budgets
