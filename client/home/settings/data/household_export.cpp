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

// Appends `value` written with two-space indentation as if it sat `depth` levels deep: every
// line break of the written value is structural (line breaks inside strings are escaped), so the
// deeper indentation goes after each one.
void appendIndented(std::string& out, const json::Value& value, int depth) {
  std::string text;
  json::appendStringified(text, value, json::Indent::TwoSpaces);
  const std::string padding(static_cast<std::size_t>(depth) * 2, ' ');
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    out.append(text, start, end + 1 - start);
    out += padding;
    start = end + 1;
  }
  out.append(text, start);
}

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
    appendIndented(out, memberOf(household, name), 2);
  }
  out += "\n  }\n}";
  return out;
}

} // namespace quorrel::household_data
