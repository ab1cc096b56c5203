// A month of the calendar as JSON, for `quorrel report calendar`.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

// {"month", "days": [{"date", "net", "entries": [...], "bills": [...]}] for each day of the month,
// "weeks": [{"from", "to", "in", "out", "net"}] for the six rows of the grid}. An entry is
// {"kind", "id", "typeId", "direction", "label", "category", "amount", "currency", "amountHome"}
// (a transfer adds "feeHome"); a bill occurrence adds "billId" and "status" to those. Amounts
// other than `amount` are in the home currency. The month must be valid (YYYY-MM).
std::string calendarReportJson(const operations::FinanceData& data, std::string_view month,
                               std::string_view today);

} // namespace quorrel::calendar
