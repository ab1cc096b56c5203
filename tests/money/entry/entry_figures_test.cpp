// What the entry forms list: the accounts by balance, payee suggestions, recent transfers, and
// starting the form for a new or a stored entry.
#include "client/core/json_access.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/figures/entry_figures.h"
#include "client/money/entry/transaction_input.h"
#include "tests/money/entry/entry_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::entry::testing {
namespace {

// Feeds one household, with the entries and transfers below, through the functions that fill the
// entry form. Balances come first, since the account list is ordered by them; payee suggestions
// and recent transfers are read from the same activity. Later tests load stored entries back into
// form text, using the household's locale and currencies, and build the category and group
// pickers. The last one turns a picker's new category into a settings patch. Each test builds its
// own Household, and views or pointers taken from it are used while it is alive.
constexpr std::string_view kActivity = R"("transactions":[
  {"id":"a","type":"payment","method":"card","date":"2026-12-01","amount":900,"currency":"EUR","category":"rent","payee":"Landlord","accountId":"giro"},
  {"id":"b","type":"payment","method":"card","date":"2026-12-02","amount":10,"currency":"USD","category":"dining","payee":" Café ","accountId":"visa"},
  {"id":"c","type":"payment","method":"card","date":"2026-12-03","amount":9,"currency":"EUR","category":"dining","payee":"Café","foreignAmount":10,"rate":0.9,"accountId":"visa"},
  {"id":"d","type":"withdrawal","method":"cash","date":"2026-12-03","amount":40,"currency":"EUR","category":"atm","payee":"ATM"},
  {"id":"e","type":"income","method":"card","date":"2026-12-04","amount":3,"currency":"EUR","category":"interest","payee":"Bank","accountId":"loan"}],
  "transfers":[
  {"id":"t1","date":"2026-12-01","fromAccountId":"giro","toAccountId":"sys-cash-EUR","amount":100,"currency":"EUR","createdAt":"2026-12-01T10:00:00.000Z"},
  {"id":"t2","date":"2026-12-02","fromAccountId":"giro","toAccountId":"sys-cash-USD","amount":90,"currency":"EUR","toAmount":100,"toCurrency":"USD","rate":0.9,"createdAt":"2026-12-02T10:00:00.000Z"},
  {"id":"t3","date":"2026-12-02","fromAccountId":"giro","toAccountId":"loan","amount":250,"currency":"EUR","createdAt":"2026-12-02T11:00:00.000Z"}])";

TEST(EntryFigures, AccountsAreListedByBalanceWithoutAssetsLoansOrArchivedOnes) {
  const Household home(household(kSettings, kAccounts, kActivity));
  const auto balances = accountBalances(home.entry);
  // Both ends of a transfer move: giro loses 100, 90 and 250, ending at -340.
  EXPECT_DOUBLE_EQ(balances.at("giro"), 1000 - 900 - 100 - 90 - 250);
  // The visa account is held in USD, so entry c counts with its foreign amount of 10 and not its 9
  // EUR: -100 - 10 - 10 = -120.
  EXPECT_DOUBLE_EQ(balances.at("visa"), -100 - 10 - 10);
  // The transfer from giro took 90 EUR but arrives as its "toAmount" of 100 USD, on top of the
  // opening 20.
  EXPECT_DOUBLE_EQ(balances.at("sys-cash-USD"), 120);
  EXPECT_DOUBLE_EQ(balances.at("loan"), -5000 + 3 + 250);
  EXPECT_DOUBLE_EQ(balances.at("house"), 300000);

  // The ids are kept after the returned list is gone, so this relies on them viewing text that
  // lives as long as the household.
  std::vector<std::string_view> order;
  for (const AccountChoice& choice : entryAccountChoices(home.entry, ""))
    order.push_back(choice.id);
  // Highest balance first. The house (an asset), the loan and the inactive savings account are
  // missing although all three have balances or opening amounts.
  EXPECT_EQ(order, (std::vector<std::string_view>{"sys-cash-EUR", "sys-cash-USD", "visa", "giro"}));
  std::vector<std::string_view> kept;
  for (const AccountChoice& choice : entryAccountChoices(home.entry, "loan"))
    kept.push_back(choice.id);
  // The second argument lets the loan back in; at -5000 + 3 + 250 = -4747 it is also lower than
  // the other choices.
  EXPECT_EQ(kept.back(), "loan") << "an entry's own loan stays selectable";
}

TEST(EntryFigures, PayeeSuggestionsCountTrimmedPayeesAndSkipWithdrawals) {
  const Household home(household(kSettings, kAccounts, kActivity));
  const std::vector<PayeeSuggestion> payees = entryPayeeSuggestions(home.entry);
  // Five entries give three payees: " Café " and "Café" merge after trimming, and the withdrawal's
  // "ATM" is skipped.
  ASSERT_EQ(payees.size(), 3u);
  EXPECT_EQ(payees[0].payee, "Café");
  EXPECT_EQ(payees[0].count, 2u);
  // Bank and Landlord tie at one entry each; the expected order is both alphabetical and newest
  // first.
  EXPECT_EQ(payees[1].payee, "Bank");
  EXPECT_EQ(payees[2].payee, "Landlord");
}

TEST(EntryFigures, RecentTransfersAreNewestFirstByDateThenCreation) {
  const Household home(household(kSettings, kAccounts, kActivity));
  std::vector<std::string_view> ids;
  for (const json::Value* transfer : recentTransfers(home.entry, 2))
    ids.push_back(json::stringMember(*transfer, "id"));
  // t2 and t3 share a date, so the later creation time, 11:00 against 10:00, puts t3 first. The
  // limit of 2 then drops t1.
  EXPECT_EQ(ids, (std::vector<std::string_view>{"t3", "t2"}));
}

TEST(EntryFigures, AStoredEntryLoadsIntoTheForm) {
  const Household home(household(kSettings, kAccounts, kActivity));
  const json::Document foreignCard = json::parse(
      R"({"type":"payment","date":"2026-12-02","amount":10,"currency":"USD","category":"other-pet food","accountId":"visa","tags":["a"]})");
  const TransactionInput card = loadTransactionInput(foreignCard, home.entry);
  // An entry stored in USD with no home amount fills the foreign box and leaves the home box
  // empty. Amounts are written with a decimal comma because the household's locale is de-DE.
  EXPECT_EQ(card.amount, "");
  EXPECT_EQ(card.foreignAmount, "10,00");
  EXPECT_EQ(card.category, "other");
  EXPECT_EQ(card.description, "pet food");
  EXPECT_EQ(card.tags, (std::vector<std::string>{"a"}));

  // Here the entry is stored in EUR with a foreign amount, so both boxes fill. "vet" is not in the
  // category list, so it loads as Other with "vet" as the description, just as "other-x" does in
  // the second part.
  const json::Document unknown = json::parse(
      R"({"type":"payment","date":"2026-12-02","amount":9,"currency":"EUR","foreignAmount":10,"category":"vet","accountId":"visa","splits":[{"category":"rent","amount":4.5},{"category":"other-x","amount":4.5}]})");
  const TransactionInput split = loadTransactionInput(unknown, home.entry);
  EXPECT_EQ(split.amount, "9,00");
  EXPECT_EQ(split.foreignAmount, "10,00");
  EXPECT_EQ(split.category, "other");
  EXPECT_EQ(split.description, "vet");
  ASSERT_TRUE(split.split);
  EXPECT_EQ(split.parts[1].category, "other");
  EXPECT_EQ(split.parts[1].description, "x");

  // With no account given, the form starts on the account that also heads the list by balance; a
  // given account id is used instead.
  EXPECT_EQ(newTransactionInput(home.entry, "2026-12-15", "").accountId, "sys-cash-EUR");
  EXPECT_EQ(newTransactionInput(home.entry, "2026-12-15", "visa").accountId, "visa");
}

TEST(EntryFigures, CategoryChoicesAndGroupsAreSortedWithoutOtherOrAtm) {
  const Household home(household());
  std::vector<std::string> values;
  for (const Choice& choice : categoryChoices(home.entry, "payment"))
    values.push_back(choice.value + "=" + choice.label);
  // The stored list begins with groceries and ends with other; the choices are sorted and leave
  // other out.
  EXPECT_EQ(values, (std::vector<std::string>{"dining=Dining", "groceries=Groceries", "pets=Pets",
                                              "rent=Rent"}));
  std::vector<std::string> groups;
  for (const Choice& choice : groupChoices(home.entry, "groceries"))
    groups.push_back(choice.label);
  EXPECT_EQ(groups, (std::vector<std::string>{"Family", "Food", "Treats"}));
  // "other-vet" is in no group itself. Looked up as "other" it is found in the family group alone,
  // which gives one choice.
  EXPECT_EQ(groupChoices(home.entry, "other-vet").size(), 1u) << "looked up as other";
}

TEST(EntryFigures, ANewCategoryFromThePickerPatchesTheListAndItsGroup) {
  const Household home(household());
  // "__new__" as the group means the typed third value names it. Both names are trimmed and
  // lowercased, so " Gym " and " Health " become "gym" and "health".
  const NewCategory created = newCategory({" Gym ", "__new__", " Health ", false}, home.entry);
  ASSERT_TRUE(created.errors.empty());
  EXPECT_EQ(created.name, "gym");
  EXPECT_EQ(created.group, "health");
  const std::string patch = json::stringify(created.patch);
  // The patch carries the whole category list with the new name at the end, not the new name
  // alone.
  EXPECT_NE(patch.find(R"("categories":["groceries","dining","rent","pets","other","gym"])"),
            std::string::npos)
      << patch;
  EXPECT_NE(patch.find(R"("health":["gym"])"), std::string::npos) << patch;

  const NewCategory known = newCategory({"rent", "housing", "", false}, home.entry);
  EXPECT_EQ(json::stringify(known.patch), "{}") << "already listed and grouped";
  // The last flag sends the name to the income list, and with no group chosen the patch holds
  // nothing else.
  const NewCategory income = newCategory({"Tips", "", "", true}, home.entry);
  EXPECT_EQ(json::stringify(income.patch),
            R"({"incomeCategories":["salary","interest","other","tips"]})");

  EXPECT_EQ(*newCategory({"ATM", "", "", false}, home.entry).errors.of("name"),
            "\"atm\" is reserved for the app's cash-withdrawal handling — pick a different name.");
  // Choosing a new group requires a name for it, and blanks do not count; the error sits under
  // "newGroup", not "name".
  EXPECT_TRUE(newCategory({"x", "__new__", " ", false}, home.entry).errors.of("newGroup"));
}

} // namespace
} // namespace quorrel::entry::testing
