// Adding, editing, deleting, archiving and restoring accounts.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Follows accounts through creation, editing, deletion, archiving and restoring, and checks what
// each operation does to the records around them. The tests start from this household or load a
// document of their own, send operations through run, and compare many results as exact JSON text,
// so field order and leftover fields matter too. Deleting removes the account and replaces certain
// lost transfers with entries that preserve the other side's balance. Archiving keeps the record,
// marks it inactive and can hand its balance, positions, bills and goals to other accounts. The
// inactive account, the euro account and the asset are there mainly as unsuitable targets.
constexpr const char* kHousehold = R"({
  "settings":{"homeCurrency":"USD"},
  "accounts":[
    {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true},
    {"id":"checking","name":"Checking","kind":"bank","openingBalance":1000,"currency":"USD","active":true},
    {"id":"savings","name":"Savings","kind":"savings","openingBalance":0,"currency":"USD","active":true},
    {"id":"visa","name":"Visa","kind":"card","openingBalance":0,"currency":"USD","active":true},
    {"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,"currency":"USD","active":true},
    {"id":"house","name":"House","kind":"asset","openingBalance":300000,"currency":"USD","active":true,
     "valueHistory":[{"date":"2026-01-01","value":300000}]},
    {"id":"closed","name":"Closed","kind":"bank","openingBalance":0,"currency":"USD","active":false},
    {"id":"euro","name":"Euro bank","kind":"bank","openingBalance":0,"currency":"EUR","active":true}
  ]})";

class AccountLifecycle : public OperationTest {
protected:
  // GoogleTest builds a new fixture for each test, so edits made by one test do not reach the
  // next.
  AccountLifecycle() { load(kHousehold); }
};

TEST_F(AccountLifecycle, CreateStoresTheCleanRecordWithIdStampAndCreator) {
  // The input is deliberately untidy: the name has spaces around it and the balance is a string.
  // The stored record must hold the trimmed name and the number 250. The last argument is the
  // acting user, which ends up in createdBy.
  const json::Value& result = run(
      Resource::Accounts,
      R"({"op":"create","kind":"bank","name":" Joint ","openingBalance":"250","currency":"USD"})",
      "user-1");
  const std::string id = countedId(1);
  // The active flag and the creation time are not in the payload; the operation adds them.
  EXPECT_EQ(text("accounts", id),
            R"({"id":")" + id +
                R"(","name":"Joint","kind":"bank","openingBalance":250,)"
                R"("currency":"USD","active":true,"createdAt":"2026-12-15T10:00:00.000Z",)"
                R"("createdBy":"user-1"})");
  EXPECT_EQ(text(*json::member(result, "account")), text("accounts", id));

  // No user is passed this time, so createdBy must be left out rather than stored empty.
  run(Resource::Accounts,
      R"({"op":"create","kind":"asset","name":"Car","openingBalance":9000,"currency":"USD"})");
  const json::Value& car = record("accounts", countedId(2));
  EXPECT_EQ(json::member(car, "createdBy"), nullptr) << "a device without an account names no one";
  // A new asset starts its value history with the opening balance under today's date, so there is
  // a recorded value from the first day.
  EXPECT_EQ(text(*json::member(car, "valueHistory")), R"([{"date":"2026-12-15","value":9000}])");
}

TEST_F(AccountLifecycle, OneActiveCashAccountPerCurrency) {
  // The USD cash account already exists in the household, so a second one is refused, whether it
  // is created directly or made by changing the kind of another account, as in the next case.
  expectRefused(Resource::Accounts,
                R"({"op":"create","kind":"cash","openingBalance":0,"currency":"USD"})",
                "A cash account for USD already exists.");
  expectRefused(
      Resource::Accounts,
      R"({"op":"update","id":"checking","kind":"cash","openingBalance":0,"currency":"USD"})",
      "A cash account for USD already exists.");
  // Editing the cash account itself is no second one.
  run(Resource::Accounts,
      R"({"op":"update","id":"sys-cash-USD","kind":"cash","openingBalance":20,"currency":"USD"})");
  // The new opening balance shows that the edit was stored: the uniqueness check must not count
  // the account being edited as its own duplicate.
  EXPECT_EQ(json::numberMember(record("accounts", "sys-cash-USD"), "openingBalance"), 20);
}

TEST_F(AccountLifecycle, AnAccountInANewCurrencyMakesItTheForeignCurrency) {
  // USD is the home currency and no foreign one is set, yet an active GBP cash account exists.
  // That makes it visible what happens to a cash account whose currency is neither of the two.
  load(R"({"settings":{"homeCurrency":"USD","foreignCurrency":null},"accounts":[
    {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true},
    {"id":"sys-cash-GBP","name":"GBP - Cash","kind":"cash","openingBalance":0,"currency":"GBP","active":true}]})");
  run(Resource::Accounts,
      R"({"op":"create","kind":"bank","name":"Girokonto","openingBalance":0,"currency":"EUR"})");
  EXPECT_EQ(json::stringMember(*json::member(document_, "settings"), "foreignCurrency"), "EUR");
  // The matching cash account is created along with the bank account. Its id is built from the
  // currency instead of the id counter, so it can be found by currency, and it names no creator.
  EXPECT_EQ(text("accounts", "sys-cash-EUR"),
            R"({"id":"sys-cash-EUR","name":"EUR - Cash","kind":"cash","openingBalance":0,)"
            R"("currency":"EUR","active":true,"createdAt":"2026-12-15T10:00:00.000Z"})");
  // GBP is neither the home nor the new foreign currency, so its cash account is switched off. The
  // record itself stays in the document.
  EXPECT_FALSE(json::isTrue(record("accounts", "sys-cash-GBP"), "active"));

  // An edit that moves an account into an untracked currency tracks it the same way.
  load(R"({"settings":{"homeCurrency":"USD"},"accounts":[
    {"id":"bank","name":"Bank","kind":"bank","openingBalance":0,"currency":"USD","active":true}]})");
  // Here the settings have no foreignCurrency member at all, where the case above had null. Both
  // are treated as not set.
  run(Resource::Accounts,
      R"({"op":"update","id":"bank","kind":"bank","name":"Bank","openingBalance":0,"currency":"JPY"})");
  EXPECT_EQ(json::stringMember(*json::member(document_, "settings"), "foreignCurrency"), "JPY");
  EXPECT_TRUE(has("accounts", "sys-cash-JPY"));
}

TEST_F(AccountLifecycle, UpdateReplacesTheRecordButKeepsItsHistoryAndBankLink) {
  // The stored record mixes fields the edit form sends with fields that only the record holds,
  // plus a note and an unknown field that should not survive.
  load(
      R"({"accounts":[{"id":"checking","name":"Old","kind":"bank","openingBalance":5,"currency":"USD",
    "active":true,"note":"gone after the edit","createdBy":"user-1","reconciledBalance":90,
    "reconciledOn":"2026-11-30","reconcileHistory":[{"date":"2026-11-30","balance":90}],
    "plaidAccountId":"pa","plaidItemId":"pi","source":"plaid","createdAt":"2026-01-01T00:00:00.000Z",
    "updatedAt":"2026-02-01T00:00:00.000Z","unknownField":1}]})");
  const json::Value& result = run(
      Resource::Accounts,
      R"({"op":"update","id":"checking","kind":"bank","name":"New","openingBalance":7,"currency":"USD"})",
      "user-1");
  // The record is rebuilt from the payload and selected old fields are then carried over. The note
  // and unknownField disappear because they are in neither group. A field added to accounts later
  // would vanish on the first edit unless it is carried over as well. The opening balance becomes
  // 7 although a reconciled balance of 90 is kept: an edit does not solve it again. The old
  // updatedAt also stays as it was.
  EXPECT_EQ(
      text("accounts", "checking"),
      R"({"id":"checking","name":"New","kind":"bank","openingBalance":7,"currency":"USD",)"
      R"("active":true,"createdAt":"2026-01-01T00:00:00.000Z","createdBy":"user-1",)"
      R"("reconciledBalance":90,"reconciledOn":"2026-11-30","reconcileHistory":[{"date":)"
      R"("2026-11-30","balance":90}],"plaidAccountId":"pa","plaidItemId":"pi","source":"plaid",)"
      R"("updatedAt":"2026-02-01T00:00:00.000Z"})");
  EXPECT_EQ(text(*json::member(result, "account")), text("accounts", "checking"));
}

TEST_F(AccountLifecycle, UpdatingAnAssetRecordsTodaysValue) {
  run(Resource::Accounts,
      R"({"op":"update","id":"house","kind":"asset","name":"House","openingBalance":310000,"currency":"USD"})");
  // The edited opening balance is added as a new point under today's date, and the January value
  // stays, so an edit extends the history instead of rewriting it.
  EXPECT_EQ(text(*json::member(record("accounts", "house"), "valueHistory")),
            R"([{"date":"2026-01-01","value":300000},{"date":"2026-12-15","value":310000}])");
}

TEST_F(AccountLifecycle, ABrokerageKeepsItsKindWhileItHoldsPositions) {
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[{"id":"h1","kind":"security","accountId":"broker",
    "name":"Apple","ticker":"AAPL","shares":1,"costBasis":1,"currency":"USD","active":true}]})");
  // The same payload is sent before and after the holding is deleted, so the holding alone decides
  // whether the change of kind is accepted.
  constexpr const char* kToBank =
      R"({"op":"update","id":"broker","kind":"bank","name":"Broker","openingBalance":0,"currency":"USD"})";
  expectRefused(Resource::Accounts, kToBank,
                "Move or remove this brokerage’s holdings before changing its type.");
  // Holdings are changed through their own resource, but in the same document, so the next account
  // operation sees that the position is gone.
  run(Resource::Holdings, R"({"op":"delete","id":"h1"})");
  run(Resource::Accounts, kToBank);
  EXPECT_EQ(json::stringMember(record("accounts", "broker"), "kind"), "bank");
}

TEST_F(AccountLifecycle, AMissingAccountIsNotAMessageForThePage) {
  // The account is looked up before a missing currency can matter: this payload has none, and the
  // error is still about the account.
  expectFailure(Resource::Accounts,
                R"({"op":"update","id":"nope","kind":"bank","name":"X","openingBalance":0})",
                "Account not found.");
  expectFailure(Resource::Accounts, R"({"op":"delete","id":"nope"})", "Account not found.");
  expectFailure(Resource::Accounts, R"({"op":"delete"})", "Missing account id.");
  // An id that is not a string is treated like a missing one, not converted to "7".
  expectFailure(Resource::Accounts, R"({"op":"delete","id":7})", "Missing account id.");
  // The checking account exists in the household, so it is the operation name that is rejected
  // here, with the same message as for a nonsense name.
  expectFailure(Resource::Accounts, R"({"op":"linkPlaid","id":"checking"})", "Unknown operation.");
  expectFailure(Resource::Accounts, R"({"op":"nonsense"})", "Unknown operation.");
}

TEST_F(AccountLifecycle, DeletingAnAccountKeepsTheBalancesOfTheAccountsItTradedWith) {
  // Savings trades with three kinds of partner: a bank account in its own currency, one in another
  // currency, and a cash account. Transfer t4 does not touch savings and must come through
  // unchanged.
  load(R"({"settings":{"homeCurrency":"USD","foreignCurrency":"EUR"},"accounts":[
    {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true},
    {"id":"checking","name":"Checking","kind":"bank","openingBalance":1000,"currency":"USD","active":true},
    {"id":"euro","name":"Euro bank","kind":"bank","openingBalance":0,"currency":"EUR","active":true},
    {"id":"savings","name":"Savings","kind":"savings","openingBalance":0,"currency":"USD","active":true}],
   "transfers":[
    {"id":"t1","date":"2026-03-01","fromAccountId":"checking","toAccountId":"savings","amount":500,"currency":"USD"},
    {"id":"t2","date":"2026-04-01","fromAccountId":"savings","toAccountId":"euro","amount":110,
     "currency":"USD","toCurrency":"EUR","toAmount":100,"rate":1.1},
    {"id":"t3","date":"2026-05-01","fromAccountId":"savings","toAccountId":"sys-cash-USD","amount":40,"currency":"USD"},
    {"id":"t4","date":"2026-05-02","fromAccountId":"checking","toAccountId":"euro","amount":10,"currency":"USD"}]})");
  // Both balances are taken before the deletion and compared afterwards. The transfers behind them
  // disappear with savings, so equality holds only if new entries make up the difference.
  const double checking = balance("checking");
  const double euro = balance("euro");
  run(Resource::Accounts, R"({"op":"delete","id":"savings"})");

  EXPECT_FALSE(has("accounts", "savings"));
  EXPECT_EQ(balance("checking"), checking);
  EXPECT_EQ(balance("euro"), euro);
  // Transfer t1 took 500 out of checking, so a payment of 500 takes its place. It keeps the
  // transfer's date, 1 March, so that balances by date stay right as well, while createdAt shows
  // when the deletion ran.
  EXPECT_EQ(
      text("transactions", countedId(1)),
      R"({"id":")" + countedId(1) +
          R"(","type":"payment","method":"card","date":"2026-03-01",)"
          R"("amount":500,"currency":"USD","category":"untracked","note":"Balance kept after )"
          R"(removing Savings","accountId":"checking","createdAt":"2026-12-15T10:00:00.000Z"})");
  // The euro account received 100 EUR for the 110 USD sent, so the entry uses the arriving amount
  // and currency and keeps the rate. Booking 110 would have changed its balance.
  EXPECT_EQ(
      text("transactions", countedId(2)),
      R"({"id":")" + countedId(2) +
          R"(","type":"income","method":"card","date":"2026-04-01",)"
          R"("amount":100,"currency":"EUR","category":"untracked","rate":1.1,"note":"Balance kept )"
          R"(after removing Savings","accountId":"euro","createdAt":"2026-12-15T10:00:00.000Z"})");
  // Transfer t3 went to the cash account. It is removed without a replacement, so that account
  // loses the 40 it had received.
  EXPECT_EQ(list("transactions").Size(), 2u) << "a cash pot gets no balance-keeping entry";
  EXPECT_EQ(text(list("transfers")),
            R"([{"id":"t4","date":"2026-05-02","fromAccountId":"checking",)"
            R"("toAccountId":"euro","amount":10,"currency":"USD"}])");
}

TEST_F(AccountLifecycle, DeletingAnAccountUnlinksWhatPointedAtIt) {
  // Each kind of record refers to the house in its own way, and most have a neighbour that does
  // not, to show that the clean-up leaves unrelated records alone.
  load(R"({"settings":{"homeCurrency":"USD","categoryRules":[
      {"id":"r1","category":"rent","accountId":"house"},{"id":"r2","category":"dining"}],
      "importProfiles":[{"id":"p1","accountId":"house"},{"id":"p2","accountId":"other"}]},
    "accounts":[
      {"id":"house","name":"House","kind":"asset","openingBalance":1,"currency":"USD","active":true},
      {"id":"mortgage","name":"Mortgage","kind":"loan","openingBalance":-1,"currency":"USD","active":true,
       "linkedAssetId":"house"}],
    "transactions":[
      {"id":"x1","type":"payment","amount":5,"currency":"USD","accountId":"house","attachments":["a/1.png","a/2.pdf"]},
      {"id":"x2","type":"payment","amount":5,"currency":"USD","accountId":"mortgage"}],
    "holdings":[{"id":"h1","kind":"bond","accountId":"house"}],
    "bills":[{"id":"b1","name":"Tax","accountId":"house"}],
    "goals":[{"id":"g1","name":"Fix","accountId":"house","accountPortion":5},{"id":"g2","name":"Other"}]})");
  run(Resource::Accounts, R"({"op":"delete","id":"house"})");
  // Entries booked on the deleted account go with it, while the mortgage keeps its own.
  EXPECT_EQ(text(list("transactions")),
            R"([{"id":"x2","type":"payment","amount":5,"currency":"USD","accountId":"mortgage"}])");
  // The attachment paths of the removed entry are reported in their stored order. Without that,
  // the files would remain with no record pointing to them.
  EXPECT_EQ(dropped_, (std::vector<std::string>{"a/1.png", "a/2.pdf"}));
  EXPECT_TRUE(list("holdings").Empty());
  // A bill still makes sense without an account, so it stays and loses just the link.
  EXPECT_EQ(text(list("bills")), R"([{"id":"b1","name":"Tax"}])");
  // The portion set aside in the account means nothing without the account, so accountPortion is
  // removed together with accountId.
  EXPECT_EQ(text(list("goals")), R"([{"id":"g1","name":"Fix"},{"id":"g2","name":"Other"}])");
  EXPECT_EQ(json::member(record("accounts", "mortgage"), "linkedAssetId"), nullptr);
  const json::Value& settings = *json::member(document_, "settings");
  // A rule tied to the deleted account is removed as a whole. If only its accountId were dropped,
  // it would turn into a rule like r2, which names no account. Import profiles, checked next, do
  // keep their record and lose the link.
  EXPECT_EQ(text(*json::member(settings, "categoryRules")), R"([{"id":"r2","category":"dining"}])");
  EXPECT_EQ(text(*json::member(settings, "importProfiles")),
            R"([{"id":"p1"},{"id":"p2","accountId":"other"}])");
}

TEST_F(AccountLifecycle, ArchivingACardPaysOffWhatItOwes) {
  load(R"({"accounts":[
    {"id":"checking","name":"Checking","kind":"bank","openingBalance":1000,"currency":"USD","active":true},
    {"id":"visa","name":"Visa","kind":"card","openingBalance":-100,"currency":"USD","active":true}],
   "transactions":[{"id":"x1","type":"payment","date":"2026-12-01","amount":20,"currency":"USD","accountId":"visa"}]})");
  // The card owes 100 from its opening balance and 20 from the payment, so its balance is -120.
  run(Resource::Accounts, R"({"op":"archive","id":"visa","balanceTarget":"checking"})");
  // With a negative balance the direction turns round: the chosen account pays and the card
  // receives. The amount is the positive 120, not -120.
  EXPECT_EQ(text("transfers", countedId(1)),
            R"({"id":")" + countedId(1) +
                R"(","date":"2026-12-15","fromAccountId":"checking",)"
                R"("toAccountId":"visa","amount":120,"currency":"USD","note":"Paid off Visa",)"
                R"("createdAt":"2026-12-15T10:00:00.000Z"})");
  EXPECT_EQ(balance("visa"), 0);
  // The payoff lowers checking from 1000 to 880, so the total over both accounts stays the same.
  EXPECT_EQ(balance("checking"), 880);
  const json::Value& visa = record("accounts", "visa");
  EXPECT_FALSE(json::isTrue(visa, "active"));
  EXPECT_EQ(json::stringMember(visa, "archivedAt"), kToday);
}

TEST_F(AccountLifecycle, ArchivingMovesAPositiveBalanceOutAndIgnoresDust) {
  // Both savings accounts hold fractions of a cent: one next to a real balance, the other with
  // nothing else.
  load(R"({"accounts":[
    {"id":"checking","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true},
    {"id":"savings","name":"Savings","kind":"savings","openingBalance":250.00004,"currency":"USD","active":true},
    {"id":"dust","name":"Dust","kind":"savings","openingBalance":0.0049,"currency":"USD","active":true}]})");
  run(Resource::Accounts, R"({"op":"archive","id":"savings","balanceTarget":"checking"})");
  const json::Value& transfer = record("transfers", countedId(1));
  EXPECT_EQ(json::stringMember(transfer, "fromAccountId"), "savings");
  // The amount is rounded to cents, so 250.00004 moves as 250 and the tiny rest stays behind.
  EXPECT_EQ(json::numberMember(transfer, "amount"), 250);
  EXPECT_EQ(json::stringMember(transfer, "note"), "Closing balance from Savings");

  // A balance of 0.0049 rounds to 0.00, so no transfer is written, but the account is archived all
  // the same.
  run(Resource::Accounts, R"({"op":"archive","id":"dust","balanceTarget":"checking"})");
  EXPECT_EQ(list("transfers").Size(), 1u);
  EXPECT_FALSE(json::isTrue(record("accounts", "dust"), "active"));
}

TEST_F(AccountLifecycle, ArchiveRefusesTargetsThatCannotTakeWhatMoves) {
  // The account itself, an inactive one and an unknown one all get the same message as targets.
  // Most rows work on checking in one shared document, so a refusal must come before anything is
  // written: once checking were archived, archiving it again would be accepted without a look at
  // the target, and the later rows would fail.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"archive","id":"sys-cash-USD"})",
       "Cash pots are managed automatically and cannot be archived."},
      {R"({"op":"archive","id":"gone"})", "Account not found."},
      {R"({"op":"archive","id":"checking","balanceTarget":"checking"})",
       "Choose an account that is still open."},
      {R"({"op":"archive","id":"checking","reassignBillsTo":"closed"})",
       "Choose an account that is still open."},
      {R"({"op":"archive","id":"checking","moveHoldingsTo":"missing"})",
       "Choose an account that is still open."},
      {R"({"op":"archive","id":"checking","balanceTarget":"euro"})",
       "Move the balance to a same-currency account."},
      {R"({"op":"archive","id":"checking","moveHoldingsTo":"savings"})",
       "Move positions to a brokerage account."},
      {R"({"op":"archive","id":"checking","reassignBillsTo":"house"})",
       "Choose a spendable account for bills."},
      {R"({"op":"archive","id":"checking","reassignGoalsTo":"house"})",
       "Choose a spendable account for goals."},
      {R"({"op":"unarchive","id":"gone"})", "Account not found."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Accounts, refused.payload, refused.message);
}

TEST_F(AccountLifecycle, ArchivingHandsOverPositionsBillsAndGoals) {
  load(R"({"settings":{"homeCurrency":"USD","importProfiles":[{"id":"p1","accountId":"old"}],
      "brokerageProfiles":[{"id":"p2","accountId":"old"}]},
    "accounts":[
      {"id":"old","name":"Old","kind":"brokerage","openingBalance":0,"currency":"USD","active":true},
      {"id":"new","name":"New","kind":"brokerage","openingBalance":0,"currency":"USD","active":true},
      {"id":"house","name":"House","kind":"asset","openingBalance":5,"currency":"USD","active":true,
       "valueHistory":[{"date":"2026-01-01","value":5}]}],
    "holdings":[{"id":"h1","accountId":"old"},{"id":"h2","accountId":"new"}],
    "bills":[{"id":"b1","accountId":"old"}],"goals":[{"id":"g1","accountId":"old"}]})");
  // Positions, bills and goals each have their own target in the payload, so they could also go to
  // different accounts. No balance target is given, and the balance is zero.
  run(Resource::Accounts, R"({"op":"archive","id":"old","moveHoldingsTo":"new",
    "reassignBillsTo":"new","reassignGoalsTo":"new"})");
  EXPECT_EQ(json::stringMember(record("holdings", "h1"), "accountId"), "new");
  EXPECT_EQ(json::stringMember(record("bills", "b1"), "accountId"), "new");
  EXPECT_EQ(json::stringMember(record("goals", "g1"), "accountId"), "new");
  const json::Value& settings = *json::member(document_, "settings");
  // Import and brokerage profiles are not handed over to the new account. They stay in the
  // settings and lose their accountId.
  EXPECT_EQ(text(settings), R"({"homeCurrency":"USD","importProfiles":[{"id":"p1"}],)"
                            R"("brokerageProfiles":[{"id":"p2"}]})");

  // An asset has no balance to move, so a balance target is not even looked at.
  run(Resource::Accounts, R"({"op":"archive","id":"house","balanceTarget":"missing"})");
  EXPECT_TRUE(list("transfers").Empty());

  // Archiving again changes nothing; restoring brings it back.
  const std::string archived = text("accounts", "old");
  // The unknown target would be refused for an open account. It passes here because an archived
  // account is left alone before its targets are checked.
  run(Resource::Accounts, R"({"op":"archive","id":"old","balanceTarget":"missing"})");
  EXPECT_EQ(text("accounts", "old"), archived);
  run(Resource::Accounts, R"({"op":"unarchive","id":"old"})");
  // Restoring removes archivedAt as well as setting the active flag, so the record matches its
  // loaded form exactly. The positions, bills and goals were handed over separately, and this
  // check does not cover them.
  EXPECT_EQ(text("accounts", "old"), R"({"id":"old","name":"Old","kind":"brokerage",)"
                                     R"("openingBalance":0,"currency":"USD","active":true})");
}

} // namespace
} // namespace quorrel::testing
