// The planning page's reports: goals, projection and simulation.
#pragma once

#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"

#include <filesystem>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

// The household of a data directory as the pages read it, with its currency converter.
struct ReportHousehold {
  operations::FinanceData data;
  std::unique_ptr<display::CurrencyConverter> converter;
};
ReportHousehold openReportHousehold(const std::filesystem::path& dataDirectory);

void addGoalsReport(CLI::App& reports, const std::string& dataDirectory);
void addProjectionReport(CLI::App& reports, const std::string& dataDirectory);
void addSimulationReport(CLI::App& reports, const std::string& dataDirectory);

} // namespace quorrel::cli
