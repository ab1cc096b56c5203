// A month's budget rows and spending sums as JSON, for `quorrel report` and for checks.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::budgets {

// `month` is a valid YYYY-MM; amounts are in the home currency, rounded to the cent.
std::string budgetsReportJson(const operations::FinanceData& data, std::string_view month,
                              std::string_view today);
std::string spendingReportJson(const operations::FinanceData& data, std::string_view month,
                               std::string_view today);

} // namespace quorrel::budgets
