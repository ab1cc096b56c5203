// The scheduled entries of a range of days as JSON, for `quorrel report bills`.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::bills {

struct ReportWindow {
  std::string from; // YYYY-MM-DD
  std::string to;   // YYYY-MM-DD
  std::string today;
};

// {"from", "to", "occurrences": [{"billId", "name", "date", "amount", "currency", "direction",
// "status"}] in date order, "goingOut", "comingIn", "candidates": [...]}. A status is `paid`
// (marked paid), `skipped`, `autoCounted` (counted automatically on its date), `overdue` (before
// today and not counted) or `upcoming`. The figures are in the home currency; the candidates are
// the detected recurring charges on `today`.
std::string billsReportJson(const operations::FinanceData& data, const ReportWindow& window);

} // namespace quorrel::bills
