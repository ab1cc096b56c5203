// The household's transactions and transfers sorted by day, so a month reads only its own days.
#pragma once

#include "client/core/json.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

struct DatedRecord {
  std::string_view date; // the record's first ten characters: YYYY-MM-DD
  const json::Value* record = nullptr;
};

// Built once per household version: it keeps that version's document alive and points into it,
// so it must be built again (not reused) once the household has changed. Records without a
// full date are left out, as no day of any month could show them.
class DateIndex {
public:
  explicit DateIndex(const operations::FinanceData& data);

  // Records dated within [from, to] (both YYYY-MM-DD), in date order; a day keeps the stored
  // order of its records.
  std::span<const DatedRecord> transactionsBetween(std::string_view from,
                                                   std::string_view to) const;
  std::span<const DatedRecord> transfersBetween(std::string_view from, std::string_view to) const;

  // The document the index was built from.
  const std::shared_ptr<const json::Document>& document() const { return document_; }

private:
  std::shared_ptr<const json::Document> document_;
  std::vector<DatedRecord> transactions_;
  std::vector<DatedRecord> transfers_;
};

} // namespace quorrel::calendar
