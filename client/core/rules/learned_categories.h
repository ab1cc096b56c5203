// The learned category memory (`settings.learnedCategories`): the category the user gave to a
// statement description before, one entry per type and description key, at most 2,000.
#pragma once

#include "client/core/json.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorrel {

// `payment` for a negative amount, `income` otherwise.
std::string_view learnedType(double amount);

// The memory read once for looking up many statement rows.
class LearnedCategories {
public:
  explicit LearnedCategories(const json::Value& learned);
  // The category learned for the row's description key and type; empty when none.
  std::string_view lookup(std::string_view description, double amount) const;

private:
  std::unordered_map<std::string, std::string> categories_; // by type, U+001F, key
};

// A row of a finished import.
struct ImportedRow {
  std::string_view description;
  double amount = 0; // negative for money out
  std::string_view category;
  bool atm = false; // taken in as a cash withdrawal
};

// The memory after an import: each row that is not an ATM row and has a category that is neither
// an Other category nor ATM sets the entry of its type and key, one count higher, dated `today`.
// Newest first (equal dates keep their order), at most 2,000.
json::Value updateLearnedCategories(const json::Value& learned, std::span<const ImportedRow> rows,
                                    std::string_view today, json::Allocator& allocator);

// The memory as saved: entries without a key or category or with another type are dropped, the
// first for each type and key wins, at most 2,000 are kept. Always a list.
json::Value cleanLearnedCategories(const json::Value& learned, json::Allocator& allocator);

} // namespace quorrel
