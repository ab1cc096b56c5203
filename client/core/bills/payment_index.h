// The household's bill payments found by bill and occurrence date in constant time.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace quorrel::bills {

class PaymentIndex {
public:
  // Indexes the list (which must outlive the index). The first record of an occurrence wins.
  // With a month (YYYY-MM), only that month's occurrences are kept.
  explicit PaymentIndex(const json::Value& payments, std::string_view month = {});

  // Null when the occurrence has no record.
  const json::Value* find(std::string_view billId, std::string_view date) const;

private:
  std::unordered_map<std::string, const json::Value*> byOccurrence_;
};

} // namespace quorrel::bills
