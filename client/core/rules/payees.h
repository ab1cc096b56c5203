// Payees across the household's entries: suggestions for the entry form and the spellings grouped
// for the payee list. Withdrawals and ATM entries never count.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/locale_order.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

// The payee trimmed, lower-cased, with every run of white space made one blank.
std::string payeeKey(std::string_view payee);

struct PayeeSuggestion {
  std::string payee; // trimmed
  std::size_t count = 0;
};
// The trimmed payees by how often they occur, then alphabetically; the first 200.
std::vector<PayeeSuggestion> payeeSuggestions(const json::Value& transactions,
                                              const LocaleOrder& order);

// The entry's amount in the household's home currency; one that is not finite counts as 0.
using HomeAmount = std::function<double(const json::Value& entry)>;

struct PayeeVariant {
  std::string payee; // the spelling exactly as stored
  std::size_t count = 0;
  double total = 0;
};
struct PayeeGroup {
  std::string key; // payeeKey of every variant
  std::vector<PayeeVariant> variants;
  std::size_t count = 0;
  double total = 0;
};
// Payees grouped by key. Variants, and groups by their sums, are ordered by count and then total
// (both highest first), then alphabetically by spelling or key.
std::vector<PayeeGroup> payeeGroups(const json::Value& transactions, const HomeAmount& homeAmount,
                                    const LocaleOrder& order);

} // namespace quorrel
