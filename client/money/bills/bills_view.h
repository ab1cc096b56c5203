// The page at /bills drawn from the scheduled entries' figures.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::bills {

struct RecurringCandidate;

struct PageInputs {
  const operations::FinanceData& data;
  const display::CurrencyConverter& converter;
  // The recurring charges detected in the household's history on `today`.
  const std::vector<RecurringCandidate>& candidates;
  std::string month; // YYYY-MM
  std::string today;
  bool masked = false;
};

// The month's band, the overdue and expected lists, the suggestions, the blocks in their two
// columns and the empty states.
web::ViewData billsPageView(const PageInputs& inputs);

// A category as lists show it: capitalised, an "Other" category by its description.
std::string categoryText(std::string_view category);

// "sheet=1&panel=occurrence&billId=…&date=…", the sheet query of an occurrence's editor.
std::string occurrenceQuery(std::string_view billId, std::string_view date);

} // namespace quorrel::bills
