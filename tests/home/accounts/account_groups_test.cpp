// Rows, groups, the breakdown and the captions of the accounts page.
#include "client/core/json_access.h"
#include "client/home/accounts/figures/account_caption.h"
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/breakdown.h"
#include "client/home/accounts/figures/institution_groups.h"
#include "client/home/display/money_format.h"
#include "tests/home/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::accounts {
namespace {

using testing::Household;

// A block holds pointers to rows and the result holds views of their names, so neither may be used
// after the rows are gone.
std::vector<std::string_view> namesOf(const AccountBlock& block) {
  std::vector<std::string_view> names;
  for (const AccountRow* row : block.rows)
    names.push_back(row->name);
  return names;
}

// The accounts are listed in the reverse of the expected order. Cash comes first although it was
// created last, in March, and then January's account precedes February's.
TEST(AccountRows, CashFirstThenByCreationWithBalancesInBothCurrencies) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.1},
    "accounts": [
      {"id": "b", "name": "Later", "kind": "bank", "currency": "USD", "openingBalance": 10, "createdAt": "2026-02-01T00:00:00.000Z"},
      {"id": "a", "name": "Earlier", "kind": "savings", "currency": "EUR", "openingBalance": 100, "createdAt": "2026-01-01T00:00:00.000Z"},
      {"id": "sys-cash-USD", "name": "USD - Cash", "kind": "cash", "currency": "USD", "openingBalance": 0, "createdAt": "2026-03-01T00:00:00.000Z"}],
    "transactions": [
      {"id": "t1", "type": "payment", "amount": 4, "currency": "USD", "accountId": "b", "date": "2026-02-02"},
      {"id": "t2", "type": "income", "amount": 11, "currency": "USD", "accountId": "a", "date": "2026-02-02"}],
    "transfers": [
      {"id": "x", "fromAccountId": "b", "toAccountId": "sys-cash-USD", "amount": 3, "currency": "USD", "date": "2026-02-03"}]
  })");
  // Every entry is dated before the day passed here, so all of them count towards the balances.
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  // A wrong count has to stop the test, since the lines below index into the rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "sys-cash-USD");
  EXPECT_EQ(rows[1].id, "a");
  EXPECT_EQ(rows[2].id, "b");
  // Cash opens at 0 and receives the transfer of 3.
  EXPECT_DOUBLE_EQ(rows[0].nativeBalance, 3);
  // A USD entry on a EUR account counts at the default rate: 11 ÷ 1.1.
  EXPECT_DOUBLE_EQ(rows[1].nativeBalance, 110);
  // The native balance is in the account's EUR and the other one in the home currency: 110 EUR at
  // 1.1 is 121 USD.
  EXPECT_DOUBLE_EQ(rows[1].balance, 121);
  // The payment and the outgoing transfer both reduce the opening balance: 10 - 4 - 3 = 3.
  EXPECT_DOUBLE_EQ(rows[2].nativeBalance, 3);
}

// Institution names are compared without regard to case or outer blanks, and a name made only of
// blanks counts as none. A group needs at least two accounts.
TEST(InstitutionGroups, NamesDifferingInCaseAndBlanksFormOneGroup) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD"},
    "accounts": [
      {"id": "1", "name": "Checking", "kind": "bank", "currency": "USD", "openingBalance": 100, "institutionName": "  Chase Bank ", "createdAt": "1"},
      {"id": "2", "name": "Loose", "kind": "bank", "currency": "USD", "openingBalance": 1, "createdAt": "2"},
      {"id": "3", "name": "Sapphire", "kind": "card", "currency": "USD", "openingBalance": -30, "institutionName": "chase bank", "createdAt": "3"},
      {"id": "4", "name": "Only one", "kind": "savings", "currency": "USD", "openingBalance": 5, "institutionName": "Ally", "createdAt": "4"},
      {"id": "5", "name": "Blank", "kind": "other", "currency": "USD", "openingBalance": 5, "institutionName": "   ", "createdAt": "5"},
      {"id": "sys-cash-USD", "name": "USD - Cash", "kind": "cash", "currency": "USD", "openingBalance": 7, "createdAt": "0"},
      {"id": "sys-cash-EUR", "name": "EUR - Cash", "kind": "cash", "currency": "EUR", "openingBalance": 2, "createdAt": "0"}]
  })");
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  const auto blocks = groupByInstitution(rows);
  // The seven accounts give two cash rows, two at the same bank and three that stand alone.
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(blocks[0].grouped);
  // Cash accounts are grouped by kind, without needing an institution name.
  EXPECT_EQ(blocks[0].title, "Cash");
  EXPECT_TRUE(blocks[1].grouped);
  // The title is the first account's spelling with the outer blanks removed, not the lower-case
  // form of the second.
  EXPECT_EQ(blocks[1].title, "Chase Bank");
  // Sapphire moves up to join Checking, past Loose, which was created between them.
  EXPECT_EQ(namesOf(blocks[1]), (std::vector<std::string_view>{"Checking", "Sapphire"}));
  // A debt lowers the subtotal: 100 - 30 = 70.
  EXPECT_DOUBLE_EQ(blocks[1].subtotal, 70);
  // The lone rows between and after the group stand together, in their order.
  EXPECT_FALSE(blocks[2].grouped);
  // The account named Only one has an institution, but no other account shares it, so it stands
  // with those that have none.
  EXPECT_EQ(namesOf(blocks[2]), (std::vector<std::string_view>{"Loose", "Only one", "Blank"}));
}

// Two accounts at two different institutions give no group. They share one ungrouped block and do
// not get a block each.
TEST(InstitutionGroups, ASingleAccountOfAnInstitutionStaysAlone) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD"},
    "accounts": [
      {"id": "1", "name": "One", "kind": "bank", "currency": "USD", "openingBalance": 1, "institutionName": "Ally", "createdAt": "1"},
      {"id": "2", "name": "Two", "kind": "bank", "currency": "USD", "openingBalance": 1, "institutionName": "Chase", "createdAt": "2"}]
  })");
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  const auto blocks = groupByInstitution(rows);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_FALSE(blocks[0].grouped);
  EXPECT_EQ(blocks[0].rows.size(), 2u);
}

// Card, Overdrawn and Closed are missing from the slices: the first two are below zero and the
// third is inactive. The unknown kind mystery is counted under Other.
TEST(Breakdown, SlicesByKindWithInvestmentsAndWithoutWhatIsOwed) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD"},
    "accounts": [
      {"id": "bank", "name": "Bank", "kind": "bank", "currency": "USD", "openingBalance": 500, "createdAt": "1"},
      {"id": "brk", "name": "Broker", "kind": "brokerage", "currency": "USD", "openingBalance": -50, "createdAt": "2"},
      {"id": "card", "name": "Card", "kind": "card", "currency": "USD", "openingBalance": -900, "createdAt": "3"},
      {"id": "over", "name": "Overdrawn", "kind": "savings", "currency": "USD", "openingBalance": -5, "createdAt": "4"},
      {"id": "cash", "name": "USD - Cash", "kind": "cash", "currency": "USD", "openingBalance": 250, "createdAt": "0"},
      {"id": "old", "name": "Closed", "kind": "other", "currency": "USD", "openingBalance": 999, "active": false, "createdAt": "5"},
      {"id": "odd", "name": "Odd", "kind": "mystery", "currency": "USD", "openingBalance": 250, "createdAt": "6"}]
  })");
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  // The callback supplies the investments held in an account, which are added to its balance
  // before the sign is tested. Broker has -50 + 300 = 250 and so gets a slice, though its balance
  // alone would be left out.
  const Breakdown breakdown =
      breakdownOf(rows, [](const AccountRow& row) { return row.id == "brk" ? 300.0 : 0.0; });
  // The slices are Bank 500, Investments 250, Cash 250 and Other 250. The three equal ones do not
  // follow the row order, in which cash comes first.
  ASSERT_EQ(breakdown.slices.size(), 4u);
  EXPECT_EQ(breakdown.slices[0].label, "Bank");
  EXPECT_EQ(breakdown.slices[1].label, "Investments");
  EXPECT_DOUBLE_EQ(breakdown.slices[1].value, 250);
  EXPECT_EQ(breakdown.slices[2].label, "Cash");
  EXPECT_EQ(breakdown.slices[3].label, "Other");
  // The total is the sum of the slices alone, 500 + 3 × 250 = 1250. Subtracting the debts or
  // adding the closed account's 999 would change the percentages, which are 500 / 1250 = 40 and
  // 250 / 1250 = 20.
  EXPECT_DOUBLE_EQ(breakdown.total, 1250);
  EXPECT_EQ(breakdown.slices[0].percent, 40);
  EXPECT_EQ(breakdown.slices[1].percent, 20);
  // This is an index into the slices, not an amount.
  EXPECT_EQ(breakdown.largest, 0u);
}

// The facts are written in the order investments held, amount owed on linked loans, then monthly
// income and bills. An empty hint means that none is expected.
struct CaptionCase {
  const char* name;
  const char* account;
  CaptionFacts facts;
  const char* text;
  const char* hint;
};

// Figures from the account or the facts come before the plain name of the kind, which is the last
// resort. An archived card shows that name even when it has a limit.
TEST(AccountCaption, TheFirstThatApplies) {
  // Card use is the debt over the limit, 250 / 1000 = 25%, and a card in credit counts as 0.
  // Equity is 300,000 - 120,000 = 180,000. The monthly figure is income minus bills, 2,000 -
  // 450.50 = 1,549.50, shown as $1.55k, and a negative one stands in brackets. Captions shorten
  // large amounts while hints give them in full. A reconciled balance of 0 still yields
  // Reconciled, so its presence decides and not its value.
  const CaptionCase cases[] = {
      {"a card's limit in use",
       R"({"kind": "card", "openingBalance": -250, "creditLimit": 1000})",
       {},
       "25% used",
       "$250.00 of the $1,000.00 limit in use"},
      {"a card in credit uses none of it",
       R"({"kind": "card", "openingBalance": 40, "creditLimit": 1000})",
       {},
       "0% used",
       "$0.00 of the $1,000.00 limit in use"},
      {"a card without a limit",
       R"({"kind": "card", "openingBalance": -250})",
       {},
       "Credit card",
       ""},
      {"archived",
       R"({"kind": "card", "active": false, "archivedAt": "2026-02-03", "creditLimit": 1000})",
       {},
       "Credit card",
       ""},
      {"investments",
       R"({"kind": "brokerage", "openingBalance": 0})",
       {12345, 0, {}},
       "$12.3k invested",
       "$12,345.00 held in investments"},
      {"equity",
       R"({"kind": "asset", "openingBalance": 300000})",
       {0, 120000, {}},
       "$180k equity",
       "$300,000.00 value − $120,000.00 owed on linked loans"},
      {"bills",
       R"({"kind": "bank", "openingBalance": 0})",
       {0, 0, {2000, 450.5}},
       "+$1.55k/mo",
       "Est. income ~$2,000.00/mo · Est. bills ~$450.50/mo"},
      {"bills only",
       R"({"kind": "bank", "openingBalance": 0})",
       {0, 0, {0, 80}},
       "($80.00)/mo",
       "Est. bills ~$80.00/mo"},
      {"reconciled",
       R"({"kind": "bank", "reconciledBalance": 1234.5, "reconciledOn": "2026-03-01"})",
       {},
       "Reconciled",
       "Reconciled to bank: $1,234.50 · as of Mar 1, 2026"},
      {"reconciled without a date",
       R"({"kind": "savings", "reconciledBalance": 0})",
       {},
       "Reconciled",
       "Reconciled to bank: $0.00"},
      {"nothing else", R"({"kind": "cash"})", {}, "Physical cash", ""},
  };
  const display::MoneyFormat format("en-US");
  for (const CaptionCase& c : cases) {
    const json::Document account = json::parse(c.account);
    AccountRow row;
    // The row only points to the parsed account, so the caption has to be made while that document
    // is in scope.
    row.account = &account;
    row.kind = json::stringMember(account, "kind");
    row.currency = "USD";
    // Any active member makes the row inactive, whatever its value, so a case should include it
    // only to say false.
    row.active = !json::member(account, "active");
    // The accounts are in the home currency, so one figure serves as both balances. Cases without
    // an opening balance get 0.
    row.nativeBalance = row.balance = json::numberMember(account, "openingBalance").value_or(0);
    const AccountCaption caption = accountCaption(row, c.facts, format, "USD", "en-US");
    EXPECT_EQ(caption.text, c.text) << c.name;
    EXPECT_EQ(caption.hint, c.hint) << c.name;
  }
}

// The archive date goes on a line of its own, and the caption remains the name of the kind. The
// date is read from the account through the row's pointer.
TEST(AccountCaption, AnArchivedAccountSaysWhen) {
  const json::Document account = json::parse(R"({"kind": "bank", "archivedAt": "2026-02-03"})");
  AccountRow row;
  row.account = &account;
  row.kind = "bank";
  const AccountCaption caption =
      accountCaption(row, {}, display::MoneyFormat("en-US"), "USD", "en-US");
  EXPECT_EQ(caption.text, "Bank account");
  EXPECT_EQ(caption.archivedLine, "Archived · Feb 3, 2026");
}

} // namespace
} // namespace quorrel::accounts
