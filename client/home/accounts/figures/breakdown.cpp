// Summing the active accounts into the breakdown's slices.
#include "client/home/accounts/figures/breakdown.h"

#include "client/home/accounts/figures/account_kinds.h"

#include <array>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Accounts are folded into a fixed table of slices and turned into shares of a whole. breakdownOf
// first sums balances into two arrays parallel to kSlices, then copies the used entries out in
// table order while building the total. Percentages come last, since they need the finished total.
struct SliceKind {
  std::string_view key;
  std::string_view label;
};

constexpr std::array<SliceKind, 6> kSlices{{{"bank", "Bank"},
                                            {"savings", "Savings"},
                                            {"brokerage", "Investments"},
                                            {"cash", "Cash"},
                                            {"asset", "Assets"},
                                            {"other", "Other"}}};

std::size_t sliceOf(std::string_view key) {
  for (std::size_t index = 0; index < kSlices.size(); ++index)
    if (kSlices[index].key == key) return index;
  // An unlisted kind lands in the last entry, so "other" must stay at the end of kSlices.
  return kSlices.size() - 1;
}

} // namespace

Breakdown breakdownOf(std::span<const AccountRow> rows,
                      const std::function<double(const AccountRow&)>& investedOf) {
  std::array<double, kSlices.size()> values{};
  std::array<bool, kSlices.size()> used{};
  for (const AccountRow& row : rows) {
    if (!row.active || owesMoney(row.kind)) continue;
    double value = row.balance;
    if (row.kind == "brokerage") value += investedOf(row);
    // The negated test drops NaN as well. A brokerage at -50 with 200 invested still counts, as
    // 150.
    if (!(value > 0)) continue;
    const std::size_t slice = sliceOf(row.isCash ? std::string_view("cash") : row.kind);
    values[slice] += value;
    used[slice] = true;
  }
  Breakdown breakdown;
  for (std::size_t index = 0; index < kSlices.size(); ++index) {
    if (!used[index]) continue;
    breakdown.slices.push_back({kSlices[index].key, kSlices[index].label, values[index], 0});
    breakdown.total += values[index];
  }
  for (std::size_t index = 0; index < breakdown.slices.size(); ++index) {
    BreakdownSlice& slice = breakdown.slices[index];
    // Slices round half up one by one, so the percentages need not add up to 100: values 1 and 7
    // give 12.5 and 87.5, hence 13 and 88.
    slice.percent = breakdown.total > 0
                        ? static_cast<int>(std::floor(slice.value / breakdown.total * 100 + 0.5))
                        : 0;
    if (slice.value > breakdown.slices[breakdown.largest].value) breakdown.largest = index;
  }
  return breakdown;
}

} // namespace quorrel::accounts
