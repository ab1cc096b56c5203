// `quorrel report bills` as a script runs it: the range's occurrences, figures and detected
// charges as JSON, and one line with status 1 for a bad date.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "tests/support/command_household.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;
using quorrel::testing::runQuorrel;
namespace json = quorrel::json;

using BillsReport = quorrel::testing::CommandHousehold;

// Runs the bills report as a command on a stored household and checks its exit status, its JSON
// output and its error text. The successful case first stores two bills and three like payments,
// then reads the same data for the default range and for a given week. The refused case needs no
// data, since the arguments alone decide it. The expected statuses hold for a today of 2026-12-15.
TEST_F(BillsReport, OccurrencesFiguresAndCandidates) {
  op("bills",
     R"({"op":"create","name":"Gym","amount":10,"frequency":"weekly","startDate":"2026-12-01","autoPay":true})");
  op("bills",
     R"({"op":"create","name":"Pay","direction":"in","amount":3000,"startDate":"2026-01-10"})");
  for (const char* date : {"2026-09-03", "2026-10-03", "2026-11-03"})
    op("transactions", std::string(R"({"op":"create","type":"payment","method":"card",)") +
                           R"("amount":9.99,"payee":"Netflix","category":"subscriptions",)" +
                           R"("date":")" + date + "\"}");

  // Without dates the range is the whole current month, not the part of it still ahead.
  const CommandOutcome month = run("report bills");
  ASSERT_EQ(month.status, 0) << month.err;
  const json::Document report = json::parse(month.out);
  EXPECT_EQ(json::stringMember(report, "from"), "2026-12-01");
  EXPECT_EQ(json::stringMember(report, "to"), "2026-12-31");
  // Five gym dates (1, 8, 15, 22 and 29 December) and the pay on the 10th. The detected payments
  // are not occurrences. The list is ordered by date, so index 2 is the pay and index 4 the gym on
  // the 22nd.
  EXPECT_EQ(report["occurrences"].Size(), 6u);
  const json::Value& first = report["occurrences"][0];
  for (const char* member : {"billId", "date", "amount", "direction", "status"})
    EXPECT_TRUE(json::member(first, member)) << member;
  // The gym is on automatic payment and 1 December has passed, so it counts without a record,
  // whereas the pay at index 2 has no such setting and is overdue.
  EXPECT_EQ(json::stringMember(first, "status"), "autoCounted");
  EXPECT_EQ(json::stringMember(report["occurrences"][2], "status"), "overdue"); // Pay, 10 Dec
  EXPECT_EQ(json::stringMember(report["occurrences"][4], "status"), "upcoming");
  EXPECT_EQ(report["goingOut"].GetDouble(), 50);
  EXPECT_EQ(report["comingIn"].GetDouble(), 3000);
  ASSERT_EQ(report["candidates"].Size(), 1u);
  const json::Value& candidate = report["candidates"][0];
  EXPECT_EQ(json::stringMember(candidate, "fingerprint"), "netflix::monthly");
  EXPECT_EQ(json::stringMember(candidate, "frequency"), "monthly");
  // One month after the last payment is 3 December, already past, so the date moves on another
  // month.
  EXPECT_EQ(json::stringMember(candidate, "nextDate"), "2027-01-03");
  EXPECT_EQ(candidate["count"].GetDouble(), 3);

  const CommandOutcome week = run("report bills --from 2026-12-07 --to 2026-12-13");
  ASSERT_EQ(week.status, 0) << week.err;
  // The gym on the 8th and the pay on the 10th.
  EXPECT_EQ(json::parse(week.out)["occurrences"].Size(), 2u);
}

// One argument has the right shape but names a day that does not exist; the other is no date at
// all. Both must leave standard output empty, so a script reading JSON from it gets nothing, and
// must write a single line to standard error.
TEST_F(BillsReport, ABadDateIsOneLineWithStatusOne) {
  for (const char* arguments : {"report bills --from 2026-02-30", "report bills --to december"}) {
    const CommandOutcome refused = run(arguments);
    EXPECT_EQ(refused.status, 1) << arguments;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_TRUE(refused.err.starts_with("quorrel report bills: ")) << refused.err;
  }
}

} // namespace
