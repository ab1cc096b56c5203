// A month's calendar entries: the grid's first day, day nets, order within a day, filters and
// week totals.
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/calendar/figures/month_grid.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel::calendar {
namespace {

// November 2026 (it starts on a Sunday), seen on 15 December.
const char* const kHousehold = R"({
  "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.2,
               "categoryGroups": {"food": ["groceries", "dining"], "housing": ["rent", "home", "utilities"]}},
  "accounts": [
    {"id": "chk", "name": "Checking", "type": "checking", "currency": "USD"},
    {"id": "sav", "name": "Savings", "type": "savings", "currency": "USD"},
    {"id": "old", "name": "Old card", "type": "credit", "currency": "USD", "active": false}],
  "transactions": [
    {"id": "t-split", "type": "payment", "method": "card", "amount": 100, "currency": "USD", "date": "2026-11-03",
     "category": "shopping", "payee": "Market", "group": "lifestyle",
     "splits": [{"category": "shopping", "amount": 60}, {"category": "groceries", "amount": 40}]},
    {"id": "t-atm", "type": "withdrawal", "method": "cash", "amount": 80, "currency": "USD", "date": "2026-11-04", "category": "atm", "accountId": "chk"},
    {"id": "t-pay", "type": "income", "method": "card", "amount": 2000, "currency": "USD", "date": "2026-11-06", "category": "salary", "payee": "Acme", "accountId": "chk"},
    {"id": "t-cafe", "type": "payment", "method": "cash", "amount": 30, "currency": "USD", "date": "2026-11-06", "category": "dining", "payee": "Cafe", "tags": ["trip"]},
    {"id": "t-euro", "type": "payment", "method": "card", "amount": 10, "currency": "EUR", "date": "2026-11-06", "category": "other-pet care", "payee": "Vet"},
    {"id": "t-fix", "type": "payment", "method": "card", "amount": 3, "currency": "USD", "date": "2026-11-07", "category": "untracked"}],
  "transfers": [
    {"id": "x-fee", "fromAccountId": "chk", "toAccountId": "sav", "amount": 500, "currency": "USD", "fee": 5, "feeCurrency": "USD", "date": "2026-11-10"},
    {"id": "x-free", "fromAccountId": "chk", "toAccountId": "sav", "amount": 200, "currency": "USD", "date": "2026-11-10"}],
  "bills": [
    {"id": "rent", "name": "Rent", "direction": "out", "startDate": "2026-01-12", "amount": 900, "currency": "USD", "category": "rent", "group": "housing"},
    {"id": "phone", "name": "Phone", "direction": "out", "startDate": "2026-01-12", "amount": 40, "currency": "USD", "category": "utilities"},
    {"id": "gym", "name": "Gym", "direction": "out", "startDate": "2026-01-13", "amount": 25, "currency": "USD", "category": "personal"},
    {"id": "card", "name": "Card fee", "direction": "out", "startDate": "2026-01-12", "amount": 9, "currency": "USD", "accountId": "old"}],
  "billPayments": [
    {"billId": "phone", "occurrenceDate": "2026-11-12", "paid": true},
    {"billId": "gym", "occurrenceDate": "2026-11-13", "paid": false, "skipped": true}]})";

// Holds the parsed household with the finance data and the currency converter made from it, so
// that each test can build grids with different filters from the same records.
struct Fixture {
  Fixture()
      : document(std::make_shared<json::Document>(json::parse(kHousehold))),
        data(operations::toFinanceData(document, "")),
        converter(display::householdMoneyOf(*document)) {}
  // The month and today stay fixed, and only the filters vary. Today lies after November, but the
  // grid's last cells reach 12 December.
  MonthGrid grid(const CalendarFilters& filters = {}) const {
    return monthGrid(data, converter, "2026-11", "2026-12-15", filters);
  }
  // Members are initialised in the order they are declared, whatever the constructor's list says.
  // The document must stay first, because data and converter are both built from it.
  std::shared_ptr<json::Document> document;
  operations::FinanceData data;
  display::CurrencyConverter converter;
};

// The result refers into the grid passed in, so callers keep that grid in a named variable; a day
// taken from a temporary grid would dangle. A date outside the grid throws, which fails the test
// at once.
const CalendarDay& dayOf(const MonthGrid& grid, std::string_view date) {
  for (const CalendarDay& day : grid.days)
    if (day.date == date) return day;
  throw std::runtime_error("no such day");
}

std::vector<std::string> idsOf(const CalendarDay& day) {
  std::vector<std::string> ids;
  for (const CalendarEvent& event : day.events)
    ids.push_back(event.id);
  return ids;
}

// Every case spans 42 days, six full weeks, even when the month would fit in five. For December
// 2026 that is 2 days of November, 31 of December and 9 of January.
TEST(CalendarGrid, StartsOnTheSundayOnOrBeforeTheFirst) {
  struct Case {
    const char* month;
    const char* first;
    const char* last;
  };
  for (const Case& c : {Case{"2026-11", "2026-11-01", "2026-12-12"},    // starts on a Sunday
                        Case{"2026-12", "2026-11-29", "2027-01-09"},    // starts on a Tuesday
                        Case{"2028-02", "2028-01-30", "2028-03-11"}}) { // leap February
    const auto dates = gridDates(c.month);
    EXPECT_EQ(dates.front(), c.first) << c.month;
    EXPECT_EQ(dates.back(), c.last) << c.month;
  }
  // A bad month still gives a list whose front can be read, but the date in it is blank.
  EXPECT_TRUE(gridDates("2026-13").front().empty());
}

TEST(CalendarGrid, DayNets) {
  const Fixture household;
  const MonthGrid grid = household.grid();
  // Cell 0 is 1 November and cell 41 is 12 December, so the trailing cells belong to the next
  // month.
  EXPECT_TRUE(grid.days[0].inMonth);
  EXPECT_FALSE(grid.days[41].inMonth);
  struct Case {
    const char* date;
    double net;
  };
  // The 10 euros become 10 × 1.2 = 12 dollars. On the 12th, rent's 900 and phone's 40 make 940: a
  // bill already paid still counts, while the 9 of the card fee does not.
  for (const Case& c : {
           Case{"2026-11-03", -100},           // a split payment counts once, whole
           Case{"2026-11-04", 0},              // a withdrawal adds nothing
           Case{"2026-11-06", 2000 - 30 - 12}, // euros at the default rate
           Case{"2026-11-10", -5},             // a transfer counts only its fee
           Case{"2026-11-12", -940},           // the inactive account's bill is left out
           Case{"2026-11-13", 0},              // a skipped occurrence is not shown
       })
    EXPECT_NEAR(dayOf(grid, c.date).net, c.net, 1e-9) << c.date;
  // A net of 0 alone would not show this, since the withdrawal on the 4th also nets 0 and yet has
  // an entry.
  EXPECT_TRUE(dayOf(grid, "2026-11-13").events.empty());
}

TEST(CalendarGrid, EventKinds) {
  const Fixture household;
  const MonthGrid grid = household.grid();
  const CalendarEvent& atm = dayOf(grid, "2026-11-04").events.at(0);
  EXPECT_EQ(atm.typeId, "withdraw");
  // The neutral direction goes with the day's net of 0: the 80 is neither income nor spending.
  EXPECT_EQ(atm.direction, Direction::Neutral);
  const CalendarEvent& untracked = dayOf(grid, "2026-11-07").events.at(0);
  // The category decides the type here; the entry's method is card.
  EXPECT_EQ(untracked.typeId, "untracked");
  const auto& transfers = dayOf(grid, "2026-11-10").events;
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(transfers[0].id, "x-fee");
  EXPECT_EQ(transfers[0].label, "Checking \u2192 Savings");
  EXPECT_EQ(transfers[0].feeHome, 5);
  // The 200 only moves between two of the household's accounts and carries no fee, so its amount
  // is 0.
  EXPECT_EQ(transfers[1].amountHome, 0);
  // The euro payment is last on its day because its 12 dollars is the smallest amount. Its
  // category "other-pet care" is reduced to "other".
  const CalendarEvent& vet = dayOf(grid, "2026-11-06").events.back();
  EXPECT_EQ(vet.category, "other");
  const CalendarEvent& rent = dayOf(grid, "2026-11-12").events.at(0);
  // A bill's entry id joins the bill's id and the occurrence date, which keeps the monthly repeats
  // of one bill apart.
  EXPECT_EQ(rent.id, "bill-rent-2026-11-12");
  EXPECT_EQ(rent.typeId, "bill");
}

TEST(CalendarGrid, OrderWithinADay) {
  const Fixture household;
  const MonthGrid grid = household.grid();
  // Income first, then the larger payment; the paid bill comes last among the bills.
  EXPECT_EQ(idsOf(dayOf(grid, "2026-11-06")),
            (std::vector<std::string>{"t-pay", "t-cafe", "t-euro"}));
  EXPECT_EQ(idsOf(dayOf(grid, "2026-11-12")),
            (std::vector<std::string>{"bill-rent-2026-11-12", "bill-phone-2026-11-12"}));
  EXPECT_EQ(dayOf(grid, "2026-11-12").events[1].status, bills::DisplayStatus::Paid);

  // Hand-made events test one ordering rule at a time. The bill's 1 is far below the transaction's
  // 500, so only its kind can put it first.
  CalendarEvent bill;
  bill.kind = EventKind::Bill;
  bill.amountHome = -1;
  CalendarEvent transaction;
  transaction.amountHome = -500;
  EXPECT_TRUE(comesBefore(bill, transaction)); // kind before size
  // The copy differs from the transaction in direction alone, so that must be what moves it ahead
  // of the bill.
  CalendarEvent income = transaction;
  income.direction = Direction::In;
  EXPECT_TRUE(comesBefore(income, bill)); // direction before kind
}

TEST(CalendarGrid, Filters) {
  const Fixture household;
  struct Case {
    const char* name;
    CalendarFilters filters;
    std::vector<std::string> ids; // every shown entry of the month, day by day
  };
  // Filters of different kinds must all match: withdrawals with direction "out" give nothing,
  // because a withdrawal is neutral. The housing case lists each bill twice since the grid also
  // shows 12 December. Phone has no group of its own and gets there through utilities.
  const std::vector<Case> cases = {
      {"a split matches on its second part's category", {.categories = {"groceries"}}, {"t-split"}},
      {"and on its second part's group", {.groups = {"food"}}, {"t-split", "t-cafe"}},
      {"the first part takes the entry's group", {.groups = {"lifestyle"}}, {"t-split"}},
      {"a bill without a group is in its category's",
       {.groups = {"housing"}},
       {"bill-rent-2026-11-12", "bill-phone-2026-11-12", "bill-rent-2026-12-12",
        "bill-phone-2026-12-12"}},
      {"direction in", {.direction = "in"}, {"t-pay"}},
      {"neutral entries are neither in nor out", {.direction = "out", .types = {"withdraw"}}, {}},
      {"a transfer matches either account", {.accounts = {"sav"}}, {"x-fee", "x-free"}},
      {"tags", {.tags = {"trip"}}, {"t-cafe"}},
      {"search is trimmed and lower-cased", {.search = "  MARK "}, {"t-split"}},
      {"search reads a split's part categories", {.search = "groceries"}, {"t-split"}},
      {"search reads account names of transfers", {.search = "savings"}, {"x-fee", "x-free"}},
      {"types", {.types = {"cash"}}, {"t-cafe"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    // The loop keeps the temporary grid alive because days is a member of it. A function returning
    // a reference into the grid would not give that guarantee.
    for (const CalendarDay& day : household.grid(c.filters).days)
      for (const CalendarEvent& event : day.events)
        ids.push_back(event.id);
    EXPECT_EQ(ids, c.ids) << c.name;
  }
  // Direction "all" and a blank search do not count as active, which leaves the one tag.
  EXPECT_EQ((CalendarFilters{.direction = "all", .tags = {"a"}, .search = " "}).activeCount(), 1);
  // Each chosen value counts by itself: 1 for the direction, 2 for the types and 1 for the search.
  EXPECT_EQ((CalendarFilters{.direction = "in", .types = {"a", "b"}, .search = "x"}).activeCount(),
            4);
}

TEST(CalendarGrid, WeekTotalsSubtractSpending) {
  const Fixture household;
  const MonthGrid grid = household.grid();
  // Second row, 8 to 14 November: the fee and the two bills go out, nothing comes in.
  EXPECT_NEAR(grid.weeks[1].in, 0, 1e-9);
  // Money going out is held as a negative number, -5 - 900 - 40 = -945, so a week's net is in plus
  // out.
  EXPECT_NEAR(grid.weeks[1].out, -945, 1e-9);
  EXPECT_NEAR(grid.weeks[1].net, -945, 1e-9);
  // First row: 2,000 in, 100 + 30 + 12 + 3 out.
  EXPECT_NEAR(grid.weeks[0].in, 2000, 1e-9);
  EXPECT_NEAR(grid.weeks[0].out, -145, 1e-9);
  // 2000 - 145 = 1855. The 80 withdrawn on the 4th is in none of the three totals.
  EXPECT_NEAR(grid.weeks[0].net, 1855, 1e-9);
}

} // namespace
} // namespace quorrel::calendar
