// Writing the export file member by member from the stored lists, so a household of a decade is
// never copied on its way out.
#include "client/home/settings/data/household_export.h"

#include "client/core/json.h"

#include <array>

namespace quorrel::household_data {
namespace {

// The members of the shared household, in the order every view and `quorrel household` use.
constexpr std::array<std::string_view, 14> kMembers = {
    "transactions", "bills",     "billPayments", "goals",     "goalContributions",
    "accounts",     "transfers", "holdings",     "snapshots", "priceHistory",
    "settings",     "userState", "scenarios",    "events"};

const json::Value& memberOf(const operations::FinanceData& household, std::string_view name) {
  if (name == "settings") return household.settings();
  if (name == "userState") return household.userState();
  return household.list(name);
}

} // namespace

std::string exportJsonText(const operations::FinanceData& household, std::string_view exportedAt) {
  std::string out = "{\n  \"app\": \"Quorrel\",\n  \"exportedAt\": ";
  json::appendQuoted(out, exportedAt);
  out += ",\n  \"data\": {";
  bool first = true;
  for (std::string_view name : kMembers) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    json::appendQuoted(out, name);
    out += ": ";
    json::appendStringified(out, memberOf(household, name), json::Indent::TwoSpaces, 2);
  }
  out += "\n  }\n}";
  return out;
}

} // namespace quorrel::household_data
