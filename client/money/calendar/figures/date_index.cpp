// Sorting the household's entries by day once, and reading a range of days from them.
#include "client/money/calendar/figures/date_index.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"

#include <algorithm>

namespace quorrel::calendar {
namespace {

// Sorts transactions and transfers by day once, then answers each range query with two binary
// searches. The constructor fills one sorted list for each kind, and both public queries pass
// theirs to the same helper. The result is a span into that list, not a copy, so it must not
// outlive the index.
std::vector<DatedRecord> sortedByDate(const json::Value& list) {
  std::vector<DatedRecord> dated;
  dated.reserve(list.Size());
  for (const json::Value& record : list.GetArray()) {
    if (!record.IsObject()) continue;
    const std::string_view date = json::stringMember(record, "date");
    // Cutting the date to ten characters drops any time of day, so records of one day compare
    // equal. Text order is date order in this form: "2024-09-30" sorts before "2024-10-01".
    if (date.size() >= 10) dated.push_back({date.substr(0, 10), &record});
  }
  // A plain sort could shuffle records of the same day; the stable one keeps their stored order.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const DatedRecord& a, const DatedRecord& b) { return a.date < b.date; });
  return dated;
}

std::span<const DatedRecord> between(const std::vector<DatedRecord>& dated, std::string_view from,
                                     std::string_view to) {
  if (to < from) return {};
  const auto first = std::lower_bound(
      dated.begin(), dated.end(), from,
      [](const DatedRecord& record, std::string_view date) { return record.date < date; });
  // Finding the first record after `to` keeps the last day in the range, so equal ends select that
  // one day.
  const auto last = std::upper_bound(
      first, dated.end(), to,
      [](std::string_view date, const DatedRecord& record) { return date < record.date; });
  return {first, last};
}

} // namespace

DateIndex::DateIndex(const operations::FinanceData& data)
    : document_(data.document()), transactions_(sortedByDate(data.transactions())),
      transfers_(sortedByDate(data.transfers())) {}

std::span<const DatedRecord> DateIndex::transactionsBetween(std::string_view from,
                                                            std::string_view to) const {
  return between(transactions_, from, to);
}

std::span<const DatedRecord> DateIndex::transfersBetween(std::string_view from,
                                                         std::string_view to) const {
  return between(transfers_, from, to);
}

} // namespace quorrel::calendar
