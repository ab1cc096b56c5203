// The ledger's search: which items a search and its filters find, their total, the presets and
// the facets on offer.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/find/figures/find_results.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel::find {
namespace {

// Checks the ledger search on one small household, with 1 March 2026 as today so that last month
// ends on the day before. Ledger parses the JSON, builds the searchable items from it, and puts
// filters through activate before findMatches sees them. The tests compare item keys and totals in
// the home currency, and cover preset ranges, facets and the filter count on their own.
constexpr std::string_view kToday = "2026-03-01";

// The default rate of 2 turns the 10 EUR of t5 into 20 USD. t1 and t2 share a date and differ in
// createdAt, and t2 is split 60 to 40. The rent is a bill with no stored transaction, so its item
// comes from the schedule.
const char* kHousehold = R"({
  "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 2},
  "accounts": [{"id": "chk", "name": "Checking", "currency": "USD"},
               {"id": "sav", "name": "Rainy Day", "currency": "USD"},
               {"id": "sys-cash-USD", "name": "USD - Cash", "currency": "USD"}],
  "transactions": [
    {"id": "t1", "type": "payment", "date": "2026-02-27", "amount": 40, "currency": "USD", "category": "groceries", "group": "home", "payee": "Fresh Market", "accountId": "chk", "tags": ["weekly"], "createdAt": "2026-02-27T10:00:00Z"},
    {"id": "t2", "type": "payment", "date": "2026-02-27", "amount": 100, "currency": "USD", "category": "groceries", "group": "home", "payee": "Fresh Market", "accountId": "chk", "createdAt": "2026-02-27T12:00:00Z",
     "splits": [{"category": "groceries", "amount": 60}, {"category": "dining", "amount": 40}]},
    {"id": "t3", "type": "income", "date": "2026-01-31", "amount": 1000, "currency": "USD", "category": "salary", "payee": "Acme", "accountId": "chk", "createdAt": "2026-01-31T08:00:00Z"},
    {"id": "t4", "type": "withdrawal", "date": "2026-02-01", "amount": 60, "currency": "USD", "category": "atm", "accountId": "chk", "createdAt": "2026-02-01T08:00:00Z"},
    {"id": "t5", "type": "payment", "date": "2026-02-10", "amount": 10, "currency": "EUR", "category": "other", "payee": "Kiosk", "note": "paper", "tags": ["trip"], "createdAt": "2026-02-10T08:00:00Z"}],
  "transfers": [
    {"id": "x1", "date": "2026-02-15", "fromAccountId": "chk", "toAccountId": "sav", "amount": 200, "currency": "USD", "fee": 5, "note": "to savings", "createdAt": "2026-02-15T08:00:00Z"}],
  "bills": [
    {"id": "rent", "name": "Rent", "direction": "out", "frequency": "monthly", "startDate": "2026-02-25", "amount": 900, "currency": "USD", "category": "rent", "group": "home", "accountId": "chk", "autoPay": true}]
})";

// Members are initialised in the order they are declared, and items is built from the three above
// it, so it has to stay last.
struct Ledger {
  Ledger()
      : data(operations::toFinanceData(std::make_shared<json::Document>(json::parse(kHousehold)),
                                       "local")),
        converter(display::householdMoneyOf(*data.document())), format("en-US"),
        items(buildFindItems({data, converter, format, kToday})) {}
  operations::FinanceData data;
  display::CurrencyConverter converter;
  display::MoneyFormat format;
  std::vector<FindItem> items;

  FindResults run(const FindFilters& filters) const {
    return findMatches(items, activate(filters, kToday));
  }
  std::vector<std::string> keys(const FindFilters& filters) const {
    std::vector<std::string> found;
    // The range keeps the returned FindResults alive through the loop, although it names just a
    // member of it.
    for (const FindItem* item : run(filters).matches)
      found.push_back(item->key);
    return found;
  }
};

using Keys = std::vector<std::string>;

TEST(FindMatches, SearchAndFiltersTable) {
  const Ledger ledger;
  struct Case {
    const char* name;
    FindFilters filters;
    Keys keys;
    double total;
  };
  const auto with = [](auto change) {
    FindFilters filters;
    change(filters);
    return filters;
  };
  // Keys are listed in result order and totals are signed. Last month gives -40 - 100 - 900 - 20 =
  // -1060: the transfer and the withdrawal add 0, and the income of 31 January is outside. The
  // search ignores case and outer spaces. A split that matches counts whole, so dining totals -100
  // and not -40.
  const std::vector<Case> cases = {
      {"payee finds its transactions, not the transfer from the same account",
       with([](FindFilters& f) { f.search = "  FRESH market "; }),
       {"t2", "t1"},
       -140},
      {"an account name finds the transfer",
       with([](FindFilters& f) { f.search = "rainy"; }),
       {"tr-x1"},
       0},
      {"last month on 1 March is the whole of February",
       with([](FindFilters& f) { f.preset = "lastMonth"; }),
       {"t2", "t1", "bill-rent-2026-02-25", "tr-x1", "t5", "t4"},
       -40 - 100 - 900 - 20},
      {"a split matches a category on any part",
       with([](FindFilters& f) { f.category = "dining"; }),
       {"t2"},
       -100},
      {"the group holds only with the first part's category",
       with([](FindFilters& f) {
         // Dining is the second part of t2, and the group home counts with the first part alone,
         // so the two filters together find nothing.
         f.category = "dining";
         f.group = "home";
       }),
       {},
       0},
      {"group with the first part",
       with([](FindFilters& f) {
         f.category = "groceries";
         f.group = "home";
       }),
       {"t2", "t1"},
       -140},
      {"transfers and withdrawals add nothing",
       with([](FindFilters& f) { f.type = "transfer"; }),
       {"tr-x1", "t4"},
       0},
      {"an auto-paid occurrence from last week is found and totalled",
       with([](FindFilters& f) { f.search = "rent"; }),
       {"bill-rent-2026-02-25"},
       -900},
      {"amount range against the home size, ends included",
       with([](FindFilters& f) {
         // t5 sits on the lower end with 10 EUR = 20 USD and t4 on the upper with 60. The total is
         // -40 - 20 = -60, as the withdrawal adds 0.
         f.min = 20;
         f.max = 60;
       }),
       {"t1", "t5", "t4"},
       -60},
      {"a tag",
       with([](FindFilters& f) {
         // One matching tag is enough; no entry has nope.
         f.tags = {"trip", "nope"};
       }),
       {"t5"},
       -20},
      {"an account covers both sides of a transfer",
       with([](FindFilters& f) { f.account = "sav"; }),
       {"tr-x1"},
       0},
      {"the formatted amount", with([](FindFilters& f) { f.search = "$1,000.00"; }), {"t3"}, 1000},
      {"income type", with([](FindFilters& f) { f.type = "income"; }), {"t3"}, 1000},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ledger.keys(test.filters), test.keys) << test.name;
    EXPECT_DOUBLE_EQ(ledger.run(test.filters).total, test.total) << test.name;
  }
}

TEST(FindMatches, NewestFirstThenCreatedTime) {
  const Ledger ledger;
  // t2 leads t1 because it was created at 12:00 and t1 at 10:00 on the same day.
  EXPECT_EQ(ledger.keys({}), (Keys{"t2", "t1", "bill-rent-2026-02-25", "tr-x1", "t5", "t4", "t3"}));
  EXPECT_DOUBLE_EQ(ledger.run({}).total, -40 - 100 + 1000 - 20 - 900);
}

TEST(FindPresets, RangesOnTheirBoundaries) {
  struct Case {
    const char* preset;
    const char* today;
    const char* from;
    const char* to;
  };
  // Last month is a whole calendar month, also in a leap year and across the new year. The other
  // ranges end today. A week begins on Sunday, so Wednesday 4 March goes back to the 1st, and a
  // year before 29 February falls on the 28th.
  const std::vector<Case> cases = {
      {"lastMonth", "2026-03-01", "2026-02-01", "2026-02-28"},
      {"lastMonth", "2024-03-31", "2024-02-01", "2024-02-29"},
      {"lastMonth", "2026-01-15", "2025-12-01", "2025-12-31"},
      {"week", "2026-03-01", "2026-03-01", "2026-03-01"}, // a Sunday starts its own week
      {"week", "2026-03-04", "2026-03-01", "2026-03-04"},
      {"month", "2026-03-01", "2026-03-01", "2026-03-01"},
      {"ytd", "2026-03-01", "2026-01-01", "2026-03-01"},
      {"1y", "2024-02-29", "2023-02-28", "2024-02-29"},
      {"today", "2026-03-01", "2026-03-01", "2026-03-01"},
  };
  for (const Case& test : cases) {
    const auto range = presetRange(test.preset, test.today);
    ASSERT_TRUE(range) << test.preset;
    EXPECT_EQ(range->from, test.from) << test.preset << " " << test.today;
    EXPECT_EQ(range->to, test.to) << test.preset << " " << test.today;
  }
  EXPECT_FALSE(presetRange("someday", "2026-03-01"));
}

TEST(FindFacets, OfferOnlyWhatCanStillMatch) {
  const Ledger ledger;
  const Facets all = findFacets(ledger.items, activate({}, kToday));
  // The list is alphabetical except for other, which comes last. Dining is there through the split
  // of t2 and rent through the bill.
  EXPECT_EQ(all.categories, (Keys{"atm", "dining", "groceries", "rent", "salary", "other"}));
  EXPECT_EQ(all.groups, (Keys{"home"}));
  EXPECT_EQ(all.tags, (Keys{"trip", "weekly"}));

  FindFilters income;
  income.type = "income";
  income.tags = {"gone"};
  const Facets narrowed = findFacets(ledger.items, activate(income, kToday));
  // Income alone would leave salary, but no entry carries the tag gone, so nothing can match.
  EXPECT_TRUE(narrowed.categories.empty());
  EXPECT_EQ(narrowed.tags, (Keys{"gone"})); // a chosen value stays listed

  FindFilters home;
  home.group = "home";
  // Dining is not offered, since together with the group home it finds nothing.
  EXPECT_EQ(findFacets(ledger.items, activate(home, kToday)).categories,
            (Keys{"groceries", "rent"}));
}

TEST(FindCount, FiltersCountOneEachAndEntryWords) {
  FindFilters filters;
  filters.preset = "ytd";
  filters.from = "2026-01-01";
  filters.min = 1;
  filters.max = 2;
  filters.tags = {"a", "b"};
  // The preset and the from date count once, min and max once, and the two tags once.
  EXPECT_EQ(filterCount(filters), 3);
  EXPECT_EQ(countText(1), "1 entry");
  EXPECT_EQ(countText(0), "0 entries");
}

} // namespace
} // namespace quorrel::find
