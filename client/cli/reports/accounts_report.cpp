// The accounts report: the rows and totals the accounts page reads, as JSON.
#include "client/cli/reports/accounts_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/current_totals.h"
#include "client/home/accounts/figures/institution_groups.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/display/currency_conversion.h"

#include <CLI/CLI.hpp>
#include <unordered_map>

namespace quorrel::cli {
namespace {

// The title of the institution group each row is listed in; rows that stand alone have none.
// Active and archived accounts are grouped apart, as the page lists them.
std::unordered_map<std::string_view, std::string>
groupTitles(const std::vector<accounts::AccountRow>& rows) {
  std::unordered_map<std::string_view, std::string> titles;
  std::vector<accounts::AccountRow> active, archived;
  // Each list keeps the order of `rows`, so grouping sees the accounts in the order they were
  // computed.
  for (const accounts::AccountRow& row : rows)
    (row.active ? active : archived).push_back(row);
  // Grouping each list by itself means an archived account does not help to form a group among the
  // active ones. Blocks that are not grouped add nothing, which is how a lone row ends up without
  // a title.
  for (const auto* list : {&active, &archived})
    for (const accounts::AccountBlock& block : accounts::groupByInstitution(*list))
      if (block.grouped)
        for (const accounts::AccountRow* row : block.rows)
          titles.emplace(row->id, block.title);
  return titles;
}

// Works out all figures first and then writes them as one object with "rows" and "totals". The
// rows are computed once and feed both the totals and the group titles, so the parts of the report
// describe the same accounts on the same day.
std::string accountsJson(const operations::FinanceData& data, std::string_view today) {
  // A household without a document is read as an empty object, so the converter still gets a value
  // to read its money settings from.
  const display::CurrencyConverter converter(display::householdMoneyOf(
      data.document() ? static_cast<const json::Value&>(*data.document()) : json::emptyObject()));
  const std::vector<accounts::AccountRow> rows = accounts::accountRows(data, converter, today);
  const accounts::InvestmentValues investments(data, converter);
  const accounts::CurrentTotals totals = accounts::currentTotals(rows, investments, today);
  const auto titles = groupTitles(rows);

  json::Document report(rapidjson::kObjectType);
  // Every nested value is built with the report's own allocator. RapidJSON moves values into their
  // parent without copying, so memory from another allocator must not be mixed in.
  auto& allocator = report.GetAllocator();
  json::Value list(rapidjson::kArrayType);
  for (const accounts::AccountRow& row : rows) {
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "id", row.id, allocator);
    json::setMember(item, "name", row.name, allocator);
    json::setMember(item, "kind", row.kind, allocator);
    // `balance` and `nativeBalance` are written side by side as the row holds them; nothing is
    // converted at this point.
    json::setMember(item, "balance", row.balance, allocator);
    json::setMember(item, "nativeBalance", row.nativeBalance, allocator);
    // A row missing from the map stands alone. Its "group" is written as null rather than left
    // out, so each row has the same members.
    const auto title = titles.find(row.id);
    if (title == titles.end())
      json::setMember(item, "group", json::Value(rapidjson::kNullType), allocator);
    else
      json::setMember(item, "group", title->second, allocator);
    json::setMemberBool(item, "active", row.active, allocator);
    // PushBack moves the item and leaves it null, which is why a new one is made on each turn of
    // the loop.
    list.PushBack(item, allocator);
  }
  json::setMember(report, "rows", std::move(list), allocator);
  json::Value sums(rapidjson::kObjectType);
  json::setMember(sums, "liquid", totals.liquid, allocator);
  json::setMember(sums, "invested", totals.invested, allocator);
  json::setMember(sums, "otherAssets", totals.otherAssets, allocator);
  // `assets()` and `net()` are asked of the totals rather than added up here, so the sums follow
  // the same rule as for other users of CurrentTotals.
  json::setMember(sums, "assets", totals.assets(), allocator);
  json::setMember(sums, "liabilities", totals.liabilities, allocator);
  json::setMember(sums, "net", totals.net(), allocator);
  json::setMember(report, "totals", std::move(sums), allocator);
  return json::stringify(report);
}

} // namespace

void addAccountsReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "accounts",
            "Every account with its balance and institution group, and the current totals",
            [](CLI::App&) -> ReportRun {
              // Nothing is captured, as this report has no options of its own; the data directory
              // arrives with the context when the report runs.
              return [](const ReportContext& context) {
                // The storage is opened on each run and not at registration, so listing the
                // commands or asking for help does not open the household.
                storage::DeviceStorage storage(context.dataDirectory);
                const operations::FinanceData data = operations::toFinanceData(
                    storage.documents().loadShared(), operations::currentUserKey());
                return accountsJson(data, localToday());
              };
            });
}

} // namespace quorrel::cli
