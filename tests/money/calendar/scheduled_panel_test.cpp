// The scheduled panel: the next two months' open occurrences, narrowed by kind and the page's
// filters.
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/money/calendar/figures/filter_choices.h"
#include "client/money/calendar/figures/scheduled_panel.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel::calendar {
namespace {

// Seen on 15 December 2026.
const char* const kHousehold = R"({
  "settings": {"homeCurrency": "USD",
               "categoryGroups": {"housing": ["rent", "utilities"], "work": ["salary"]}},
  "accounts": [
    {"id": "chk", "name": "Checking", "kind": "bank"},
    {"id": "amex", "name": "Amex", "kind": "card"},
    {"id": "old", "name": "Old card", "kind": "card", "active": false},
    {"id": "cash-usd", "name": "Cash", "kind": "cash", "active": false}],
  "transactions": [
    {"id": "t1", "date": "2026-12-01", "category": "dining", "tags": ["trip"],
     "splits": [{"category": "dining"}, {"category": "gifts"}]},
    {"id": "t2", "date": "2026-12-02", "category": "pets", "group": "family"}],
  "bills": [
    {"id": "rent", "name": "Rent", "direction": "out", "dueDay": 20, "amount": 900, "category": "rent", "note": "Landlord Ltd"},
    {"id": "power", "name": "Power", "direction": "out", "dueDay": 16, "amount": 60, "category": "utilities", "autoPay": true},
    {"id": "pay", "name": "Salary", "direction": "in", "dueDay": 25, "amount": 3000, "category": "salary"},
    {"id": "gone", "name": "Old fee", "direction": "out", "dueDay": 18, "amount": 9, "category": "fees", "accountId": "old"},
    {"id": "archived", "name": "Gym", "direction": "out", "dueDay": 18, "amount": 30, "category": "sport", "active": false}],
  "billPayments": [{"billId": "rent", "occurrenceDate": "2026-12-20", "paid": true}]})";

// Parses the household again on each call, so the tests share no data.
operations::FinanceData household() {
  return operations::toFinanceData(std::make_shared<json::Document>(json::parse(kHousehold)), "");
}

TEST(ScheduledPanel, NarrowsTheNextTwoMonths) {
  // Held in a variable for the whole test, because the loop below reads each occurrence's bill
  // through item.bill.
  const auto data = household();
  struct Case {
    const char* name;
    ScheduledKind kind;
    CalendarFilters filters;
    std::vector<std::string> items; // bill id and date
  };
  // The panel starts at 15 December and takes in 25 January, but not the power bill due on 16
  // February. The paid mark removes only December's rent, so January's stays. The gym bill is
  // missing because it is inactive itself, whereas the old fee is active and drops out through its
  // account. Searches ignore outer spaces and case, and an amount stored as 3000 is matched in its
  // two-decimal form.
  const std::vector<Case> cases = {
      {"everything open from today: the paid rent and the archived account's bill are left out",
       ScheduledKind::All,
       {},
       {"power 2026-12-16", "pay 2026-12-25", "power 2027-01-16", "rent 2027-01-20",
        "pay 2027-01-25"}},
      {"bills only",
       ScheduledKind::Bills,
       {},
       {"power 2026-12-16", "power 2027-01-16", "rent 2027-01-20"}},
      {"income only", ScheduledKind::Income, {}, {"pay 2026-12-25", "pay 2027-01-25"}},
      {"a group reached through the category",
       ScheduledKind::All,
       {.groups = {"work"}},
       {"pay 2026-12-25", "pay 2027-01-25"}},
      {"a category", ScheduledKind::Bills, {.categories = {"rent"}}, {"rent 2027-01-20"}},
      {"the search reads the note",
       ScheduledKind::All,
       {.search = " landlord "},
       {"rent 2027-01-20"}},
      {"and the amount",
       ScheduledKind::All,
       {.search = "3000.00"},
       {"pay 2026-12-25", "pay 2027-01-25"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    // Items arrive in date order across all bills, not bill by bill, and the expected lists depend
    // on that.
    for (const bills::Occurrence& item : scheduledItems(data, "2026-12-15", c.kind, c.filters))
      items.push_back(std::string(json::stringMember(*item.bill, "id")) + " " + item.date);
    EXPECT_EQ(items, c.items) << c.name;
  }
}

TEST(FilterChoices, OfferWhatTheHouseholdHolds) {
  const FilterChoices choices = filterChoices(household());
  // Gifts comes only from the second part of a split. Fees comes from a bill whose account is
  // inactive, so such a bill still offers its category, while the inactive gym bill does not offer
  // sport.
  EXPECT_EQ(choices.categories, (std::set<std::string>{"dining", "fees", "gifts", "pets", "rent",
                                                       "salary", "utilities"}));
  // Groups of those categories, and an entry's own group.
  EXPECT_EQ(choices.groups, (std::set<std::string>{"family", "housing", "work"}));
  // The set holds the one tag that any entry carries.
  EXPECT_EQ(choices.tags, std::set<std::string>{"trip"});
  // Active accounts by name, then the archived ones that are not cash.
  std::vector<std::string> accounts;
  // Amex comes before Checking by name, although the household stores them the other way round.
  // Old card follows as an inactive account, and the inactive cash account is not offered.
  for (const AccountChoice& account : choices.accounts)
    accounts.push_back(account.id);
  EXPECT_EQ(accounts, (std::vector<std::string>{"amex", "chk", "old"}));
}

} // namespace
} // namespace quorrel::calendar
