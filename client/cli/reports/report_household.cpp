// Opening the data directory's household for a report.
#include "client/cli/reports/planning_reports.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"

namespace quorrel::cli {

// Loads the shared document as the current user's finance data, then builds the currency converter
// from that same data. The order matters, since the converter's settings come from
// `household.data`; without a document they come from an empty object.
ReportHousehold openReportHousehold(const std::filesystem::path& dataDirectory) {
  storage::DeviceStorage storage(dataDirectory);
  ReportHousehold household;
  household.data =
      operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey());
  const std::shared_ptr<const json::Document>& document = household.data.document();
  household.converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
      document ? static_cast<const json::Value&>(*document) : json::emptyObject()));
  return household;
}

} // namespace quorrel::cli
