// The calendar's address: what it keeps and how unknown values fall back.
#include "client/money/calendar/calendar_address.h"
#include "client/web/url_encoding.h"

#include <gtest/gtest.h>

namespace quorrel::calendar {
namespace {

// Reads query parameters into a CalendarAddress with addressOf and writes them back with queryOf.
// The tests fix which values survive that trip, and what stands in for a value that is not
// recognised.
TEST(CalendarAddress, KeepsTheMonthFiltersViewAndPanel) {
  const web::Parameters parameters = {{"month", "2026-02"}, {"group", "food & drink"},
                                      {"account", "chk"},   {"account", "sav"},
                                      {"view", "heatmap"},  {"rail", "1"},
                                      {"due", "income"},    {"weeks", "0"},
                                      {"search", "café"},   {"direction", "out"}};
  const CalendarAddress address = addressOf(parameters);
  EXPECT_EQ(address.filters.accounts, (std::vector<std::string>{"chk", "sav"}));
  EXPECT_EQ(address.view, CalendarView::HeatMap);
  EXPECT_EQ(address.railOpen, std::optional<bool>(true));
  // The written order is fixed and does not follow the input: direction was given last and comes
  // out second. Repeated accounts keep their own order, and é is written as its two UTF-8 bytes.
  EXPECT_EQ(queryOf(address), "month=2026-02&direction=out&group=food%20%26%20drink&account=chk"
                              "&account=sav&search=caf%C3%A9&view=heatmap&rail=1&due=income"
                              "&weeks=0");
  EXPECT_EQ(queryOf(addressOf(web::parseQuery(queryOf(address)))), queryOf(address));
}

TEST(CalendarAddress, UnknownValuesFallBack) {
  const CalendarAddress address = addressOf(
      {{"month", "2026-13"}, {"view", "list"}, {"rail", "yes"}, {"due", "x"}, {"direction", "up"}});
  EXPECT_EQ(address.month, "");
  EXPECT_EQ(address.view, CalendarView::Chips);
  // An unreadable rail value leaves the choice unset, which differs from an explicit false.
  EXPECT_FALSE(address.railOpen.has_value());
  EXPECT_EQ(address.scheduled, ScheduledKind::All);
  EXPECT_EQ(address.filters.direction, "all");
  EXPECT_TRUE(address.weekTotals);
}

} // namespace
} // namespace quorrel::calendar
