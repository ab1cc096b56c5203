// Writing the scenarios' monthly detail as RFC 4180 CSV.
#include "client/money/planning/figures/scenario_csv.h"

#include "client/core/json.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

namespace {

// Builds the CSV text by matching the baseline and the scenarios row by row, where a row's index
// is its month. Rows run to the longest projection, and a missing value still writes its comma so
// that each row has the same number of columns. Only headers go through csvField, as scenario
// names are free text. Amounts go through cents, which also turns a negative zero into a plain 0.
std::string cents(double amount) {
  const double rounded = std::round(amount * 100) / 100;
  return json::numberToString(rounded == 0 ? 0 : rounded);
}

} // namespace

std::string scenarioCsvName(std::string_view today) {
  return "quorrel-scenarios-" + std::string(today) + ".csv";
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A name such as 12" pipe comes out as "12"" pipe".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string scenarioCsv(const Projection& baseline, const std::vector<const ScenarioLine*>& lines) {
  std::string csv = "Month,Baseline net,Baseline in today's money";
  for (const ScenarioLine* line : lines) {
    csv += ',' + csvField(line->scenario->name + " net");
    csv += ',' + csvField(line->scenario->name + " minus baseline");
  }
  csv += "\r\n";
  std::size_t rows = baseline.points.size();
  for (const ScenarioLine* line : lines)
    rows = std::max(rows, line->projection.points.size());
  for (std::size_t row = 0; row < rows; ++row) {
    const ProjectionPoint* base = row < baseline.points.size() ? &baseline.points[row] : nullptr;
    // Once the baseline has ended, the month key comes from the first scenario that reaches this
    // row.
    std::string month = base ? base->month : std::string();
    for (const ScenarioLine* line : lines)
      if (month.empty() && row < line->projection.points.size())
        month = line->projection.points[row].month;
    csv += month;
    csv += ',' + (base ? cents(base->net) : std::string());
    csv += ',' + (base ? cents(base->real) : std::string());
    for (const ScenarioLine* line : lines) {
      const ProjectionPoint* point =
          row < line->projection.points.size() ? &line->projection.points[row] : nullptr;
      csv += ',' + (point ? cents(point->net) : std::string());
      // The difference is taken before rounding, so it can be a cent off the printed columns:
      // 10.004 and 5.006 print as 10 and 5.01, but their difference prints as 5.
      csv += ',' + (point && base ? cents(point->net - base->net) : std::string());
    }
    csv += "\r\n";
  }
  return csv;
}

} // namespace quorrel::planning
