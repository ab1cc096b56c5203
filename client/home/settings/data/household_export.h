// "Export all data": the household as the file quorrel-export.json, the same text for the
// settings page and for `quorrel export json`.
#pragma once

#include "client/core/operations/finance_data.h"

#include <string>
#include <string_view>

namespace quorrel::household_data {

inline constexpr std::string_view kExportFileName = "quorrel-export.json";

// {"app": "Quorrel", "exportedAt": …, "data": the household as every page reads it}, indented by
// two spaces as JSON.stringify(value, null, 2) writes it. Restoring it gives the same household.
std::string exportJsonText(const operations::FinanceData& household, std::string_view exportedAt);

} // namespace quorrel::household_data
