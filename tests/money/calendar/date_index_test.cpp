// The calendar's date index: a range of days reads exactly the entries dated in it.
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/money/calendar/figures/date_index.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel::calendar {
namespace {

const char* const kHousehold = R"({
  "transactions": [
    {"id": "b", "date": "2026-11-30T22:15:00Z"},
    {"id": "a", "date": "2026-11-01"},
    {"id": "no-date"},
    {"id": "short", "date": "2026-11"},
    {"id": "c", "date": "2026-12-01"},
    {"id": "a2", "date": "2026-11-01"},
    "not a record"],
  "transfers": [{"id": "x", "date": "2026-10-31"}, {"id": "y", "date": "2026-11-15"}]})";

template <typename Records> std::vector<std::string> idsOf(const Records& records) {
  std::vector<std::string> ids;
  for (const DatedRecord& record : records)
    ids.emplace_back(json::stringMember(*record.record, "id"));
  return ids;
}

TEST(DateIndex, ReadsTheDaysOfARangeOnly) {
  const auto data =
      operations::toFinanceData(std::make_shared<json::Document>(json::parse(kHousehold)), "");
  const DateIndex index(data);
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> transactions;
  };
  for (const Case& c : {
           // Both ends are inside; a day keeps its stored order; a time after the date counts.
           Case{"2026-11-01", "2026-11-30", {"a", "a2", "b"}},
           Case{"2026-11-30", "2026-11-30", {"b"}}, Case{"2026-12-01", "2027-01-31", {"c"}},
           Case{"2026-11-02", "2026-11-29", {}},
           Case{"2026-11-30", "2026-11-01", {}}, // an empty range
       })
    EXPECT_EQ(idsOf(index.transactionsBetween(c.from, c.to)), c.transactions)
        << c.from << " to " << c.to;
  EXPECT_EQ(idsOf(index.transfersBetween("2026-10-31", "2026-11-14")),
            std::vector<std::string>{"x"});
  EXPECT_EQ(index.document(), data.document());
}

} // namespace
} // namespace quorrel::calendar
