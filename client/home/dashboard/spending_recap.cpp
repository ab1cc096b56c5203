// Splitting a month's spending by payment method and by category.
#include "client/home/dashboard/spending_recap.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <map>

namespace quorrel::dashboard {

namespace {

std::vector<SpendingShare> sorted(const std::map<std::string, SpendingShare, std::less<>>& shares) {
  std::vector<SpendingShare> list;
  list.reserve(shares.size());
  for (const auto& [name, share] : shares)
    list.push_back(share);
  std::stable_sort(list.begin(), list.end(), [](const SpendingShare& a, const SpendingShare& b) {
    return a.amount > b.amount;
  });
  return list;
}

void add(std::map<std::string, SpendingShare, std::less<>>& shares, std::string_view name,
         double amount) {
  auto found = shares.find(name);
  if (found == shares.end())
    found = shares.emplace(std::string(name), SpendingShare{std::string(name)}).first;
  found->second.amount += amount;
  ++found->second.count;
}

} // namespace

SpendingSplit spendingSplit(const operations::FinanceData& data,
                            const display::CurrencyConverter& converter, std::string_view month) {
  std::map<std::string, SpendingShare, std::less<>> methods;
  std::map<std::string, SpendingShare, std::less<>> categories;
  const json::Value& transactions = data.transactions();
  if (month.size() == 7 && transactions.IsArray()) {
    for (const json::Value& entry : transactions.GetArray()) {
      if (!entry.IsObject()) continue;
      const EntryFields fields = readEntryFields(entry);
      if (!isSpending(fields) || !fields.date.starts_with(month)) continue;
      const display::HomeAmount home = converter.toHome(display::moneyRecordOf(entry));
      if (home.unknown()) continue;
      add(methods, json::stringMember(entry, "method") == "cash" ? "cash" : "card", home.amount);
      add(categories, fields.category.empty() ? std::string_view("other") : fields.category,
          home.amount);
    }
  }
  return {sorted(methods), sorted(categories)};
}

} // namespace quorrel::dashboard
