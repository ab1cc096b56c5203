// `quorrel report calendar` as a script runs it: the month's days with their entries, bills and
// nets, the week totals, and one line with status 1 for a bad month.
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

using CalendarReport = quorrel::testing::CommandHousehold;

TEST_F(CalendarReport, DaysAndWeekTotals) {
  op("transactions",
     R"({"op":"create","type":"income","method":"card","amount":100,"category":"salary","date":"2026-11-02"})");
  op("transactions",
     R"({"op":"create","type":"payment","method":"card","amount":30,"payee":"Cafe","category":"dining","date":"2026-11-03"})");
  op("bills",
     R"({"op":"create","name":"Rent","amount":900,"startDate":"2026-01-04","category":"rent"})");
  const CommandOutcome month = run("report calendar --month 2026-11");
  ASSERT_EQ(month.status, 0) << month.err;
  const json::Document report = json::parse(month.out);
  EXPECT_EQ(json::stringMember(report, "month"), "2026-11");
  const json::Value& days = report["days"];
  ASSERT_EQ(days.Size(), 30u);
  EXPECT_EQ(json::stringMember(days[0], "date"), "2026-11-01"); // a month starting on a Sunday
  EXPECT_EQ(days[2]["net"].GetDouble(), -30);
  EXPECT_EQ(json::stringMember(days[2]["entries"][0], "typeId"), "card");
  EXPECT_EQ(json::stringMember(days[3]["bills"][0], "status"), "overdue");
  const json::Value& week = report["weeks"][0];
  EXPECT_EQ(json::stringMember(week, "from"), "2026-11-01");
  EXPECT_EQ(week["in"].GetDouble(), 100);
  EXPECT_EQ(week["out"].GetDouble(), -930);
  EXPECT_EQ(week["net"].GetDouble(), -830); // spending lowers the week's net
}

TEST_F(CalendarReport, ABadMonthIsOneLineAndStatusOne) {
  for (const char* month : {"2026-13", "2026-1", "november"}) {
    const CommandOutcome outcome = run(std::string("report calendar --month ") + month);
    EXPECT_EQ(outcome.status, 1) << month;
    EXPECT_TRUE(outcome.out.empty()) << month;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

} // namespace
