// What operations refuse before storing anything: values of the wrong type, references to records
// that are not there, texts over their length, and deleting an automatic cash account.
#include "client/core/json_access.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Sends payloads to the operations against this small household, which is loaded anew for each
// test. Most tests are tables: a row takes a valid payload template, withMember puts one chosen
// value into it, and expectRefused compares the message and the field reported. The same templates
// are also run with acceptable values, which shows that a refusal comes from the spoilt member and
// not from the template. The inactive account "old" and the holding h1 inside "brk" are there for
// the cases that must still pass.
constexpr std::string_view kHousehold = R"({
    "accounts":[
      {"id":"chk","name":"Checking","kind":"bank","openingBalance":100,"currency":"USD","active":true},
      {"id":"old","name":"Old","kind":"bank","openingBalance":0,"currency":"USD","active":false},
      {"id":"brk","name":"Broker","kind":"brokerage","openingBalance":0,"currency":"USD","active":true}],
    "holdings":[{"id":"h1","kind":"security","accountId":"brk","name":"Acme","ticker":"ACME",
      "shares":10,"costBasis":50,"currency":"USD","active":true}],
    "bills":[{"id":"b1","name":"Rent","direction":"out","recurring":true,"frequency":"monthly",
      "dueDay":1,"amount":900,"currency":"USD","active":true}],
    "goals":[{"id":"g1","name":"Trip","target":100,"currency":"USD","active":true}]})";

// A valid payload of each operation the tables below spoil one member of; `{}` marks where the
// member goes.
constexpr std::string_view kPayment =
    R"({"op":"create","type":"payment","method":"card","date":"2026-12-01","amount":5,{}})";
// The household above does not list sys-cash-USD, yet the note cases run this transfer as it
// stands, so the automatic account has to be usable without being loaded by a test.
constexpr std::string_view kTransfer =
    R"({"op":"addTransfer","fromAccountId":"chk","toAccountId":"sys-cash-USD","date":"2026-12-01","amount":5,{}})";
constexpr std::string_view kAccount =
    R"({"op":"create","kind":"bank","name":"Savings","openingBalance":0,{}})";
// Direction, frequency and currency are left out on purpose of brevity: the length cases store
// this bill as it is, so they must stay optional.
constexpr std::string_view kBill = R"({"op":"create","name":"Power","dueDay":3,"amount":40,{}})";
constexpr std::string_view kGoal = R"({"op":"create","name":"Car","target":900,{}})";
constexpr std::string_view kContribution =
    R"({"op":"addContribution","goalId":"g1","date":"2026-12-01","amount":5,{}})";
constexpr std::string_view kHolding =
    R"({"op":"create","kind":"security","accountId":"brk","name":"Beta","ticker":"BETA","shares":2,"costBasis":10,{}})";
constexpr std::string_view kPrice =
    R"({"op":"upsert","ticker":"ACME","date":"2026-12-01","price":5,{}})";
constexpr std::string_view kBuy =
    R"({"op":"buy","id":"h1","sharesBought":1,"buyDate":"2026-12-01","pricePerShare":5,{}})";

// The payload with `"key":value` in place of `{}`, replacing the member the payload already has.
std::string withMember(std::string_view payload, std::string_view key, std::string_view value) {
  std::string text(payload);
  // The opening quote and the colon are part of the search, so "name" cannot match inside
  // "institutionName", nor "accountId" inside "fromAccountId".
  const std::string existing = "\"" + std::string(key) + "\":";
  if (const std::size_t at = text.find(existing); at != std::string::npos) {
    // The old value is taken to end at the first comma or brace, so it must be a plain number or a
    // text without either. The erase takes that comma too: for "amount", kPayment loses
    // "amount":5, and ends in "date":"2026-12-01",{}} before the slot is filled.
    const std::size_t end = text.find_first_of(",}", at + existing.size());
    text.erase(at, end + 1 - at);
  }
  // Looked up after the erase, which shifts the positions. The payload must contain the slot,
  // because replace throws std::out_of_range when find returns npos.
  const std::size_t slot = text.find("{}");
  // The value goes in as raw JSON: texts need their own quotes, and a caller can append further
  // members after it.
  text.replace(slot, 2, existing + std::string(value));
  return text;
}

// The views are enough here because the rows point at literals and the constants above. Tables
// that build payloads at run time hold std::string instead.
struct FieldCase {
  std::string_view resource;
  std::string_view payload;
  std::string_view field;
  std::string_view message;
};

class DraftChecksTest : public OperationsTest {
protected:
  // Runs once per test, not per table row, so whatever accepted rows store is still there for the
  // rows after them.
  void SetUp() override { load(kHousehold); }
};

// String([1,2]) would store 12, String({}) "[object Object]", String(true) "true".
TEST_F(DraftChecksTest, ValuesOfTheWrongTypeAreRefusedWithTheFieldsOwnMessage) {
  // A wrong type gets the message the field has for a missing or bad value. For toAccountId that
  // is the request to pick two accounts, while a text naming no account gets "That account does
  // not exist." in the reference cases below.
  const FieldCase cases[] = {
      {"transactions", kPayment, "amount", "Amount must be a positive number."},
      {"transactions", kPayment, "date", "A valid date (YYYY-MM-DD) is required."},
      {"transactions", kPayment, "payee", "Enter the payee as text."},
      {"transactions", kPayment, "category", "Enter the category as text."},
      {"transactions", kPayment, "note", "Enter the note as text."},
      {"transactions", kPayment, "accountId", "That account does not exist."},
      {"accounts", kTransfer, "amount", "The transfer amount must be a positive number."},
      {"accounts", kTransfer, "toAccountId",
       "Pick the account to move money from and the one to move it to."},
      {"accounts", kAccount, "name", "A name is required."},
      {"accounts", kAccount, "openingBalance",
       "The opening balance must be zero or a positive number."},
      {"bills", kBill, "amount", "Expected amount must be a positive number."},
      {"bills", kBill, "name", "A name is required."},
      {"goals", kGoal, "target", "The target must be a positive number."},
      {"goals", kGoal, "name", "A name is required."},
      {"goals", kContribution, "amount", "The contribution amount must be a non-zero number."},
      {"holdings", kHolding, "shares", "Shares must be a positive number."},
      {"holdings", kHolding, "ticker", "A ticker symbol is required."},
      {"holdings", kBuy, "pricePerShare",
       "Purchase price per share must be zero or a positive number."},
      {"prices", kPrice, "price", "Price must be zero or a positive number."},
  };
  // Every row meets four bad values. The one-element array is the subtle one: turned into text it
  // would read 2026-12-01 and pass as a date.
  for (const FieldCase& row : cases)
    for (std::string_view bad : {R"([1,2])", R"(["2026-12-01"])", R"({"a":1})", "true"})
      expectRefused(row.resource, withMember(row.payload, row.field, bad), row.message, row.field);
}

TEST_F(DraftChecksTest, TextsAndNumbersAsFormsGiveThemStillPass) {
  // The value carries two more members along, giving "amount":"1,234.50","payee":7,"note":null.
  // The grouping comma is dropped, and the number 7 is stored as the text "7".
  run("transactions", withMember(kPayment, "amount", R"("1,234.50","payee":7,"note":null)"));
  const json::Value& stored = member("transactions")[0];
  EXPECT_EQ(json::numberMember(stored, "amount"), 1234.5);
  EXPECT_EQ(json::stringMember(stored, "payee"), "7");
  EXPECT_FALSE(json::member(stored, "note")) << "null is not given";
}

TEST_F(DraftChecksTest, ReferencesMustNameARecordThatExists) {
  const std::string account = "That account does not exist.";
  // The payload owns its text because withMember returns a temporary that a string_view would
  // outlive. For createBatch and import the bad draft sits inside a list, yet the field is still
  // reported as plain accountId, without a position.
  const struct {
    std::string_view resource;
    std::string payload;
    std::string message;
    std::string_view field;
  } cases[] = {
      {"transactions", withMember(kPayment, "accountId", R"("gone")"), account, "accountId"},
      {"transactions",
       R"({"op":"create","type":"withdrawal","date":"2026-12-01","amount":5,"accountId":"gone"})",
       account, "accountId"},
      {"transactions",
       R"({"op":"createBatch","drafts":[)" + withMember(kPayment, "accountId", R"("gone")") + "]}",
       account, "accountId"},
      {"import", R"({"drafts":[)" + withMember(kPayment, "accountId", R"("gone")") + "]}", account,
       "accountId"},
      {"accounts", withMember(kTransfer, "fromAccountId", R"("gone")"), account, "fromAccountId"},
      {"accounts", withMember(kTransfer, "toAccountId", R"("gone")"), account, "toAccountId"},
      {"import",
       R"({"transferDrafts":[{"fromAccountId":"chk","toAccountId":"gone","date":"2026-12-01","amount":5}]})",
       account, "toAccountId"},
      {"goals", withMember(kContribution, "goalId", R"("gone")"), "That goal does not exist.",
       "goalId"},
      {"bills",
       R"({"op":"setOccurrence","billId":"gone","occurrenceDate":"2026-12-01","paid":true})",
       "That bill does not exist.", "billId"},
      {"bills", withMember(kBill, "holdingId", R"("gone")"), "That holding does not exist.",
       "holdingId"},
  };
  for (const auto& row : cases)
    expectRefused(row.resource, row.payload, row.message, row.field);
}

TEST_F(DraftChecksTest, WhatMayLegitimatelyBeMissingOrArchivedStillPasses) {
  // The template names no account, so this also shows that accountId may be left out.
  run("transactions", withMember(kPayment, "note", R"("cash, no account")"));
  // An archived account still exists, so both payments and transfers may refer to it.
  run("transactions", withMember(kPayment, "accountId", R"("old")"));
  run("accounts", withMember(kTransfer, "toAccountId", R"("old")"));
  const json::Document bill = run("bills", withMember(kBill, "holdingId", R"("h1")"));
  run("accounts", R"({"op":"delete","id":"brk"})");
  const std::string billId(json::stringMember(bill["bill"], "id"));
  // Creating a bill with an unknown holdingId is refused above. This update passes because the
  // bill already carried h1, so a person can still change the amount from 40 to 41 after the
  // holding is gone.
  EXPECT_NO_THROW(run("bills", R"({"op":"update","id":")" + billId +
                                   R"(","name":"Power","dueDay":3,"amount":41,"holdingId":"h1"})"))
      << "the holding went with its account; the bill still saves";
  // With paid set to true the same billId is refused above.
  EXPECT_EQ(text(run("bills", R"({"op":"setOccurrence","billId":"gone",
      "occurrenceDate":"2026-12-01","paid":false})")),
            R"({"ok":true,"billPayment":null})")
      << "clearing stores nothing, so it needs no bill";
  // These are the two payments from the start: the transfer is not kept among the transactions,
  // and deleting "brk" took neither payment with it.
  EXPECT_EQ(member("transactions").Size(), 2u);
}

// A JSON text of `count` copies of `character`, then `tail`.
std::string repeated(std::size_t count, std::string_view character, std::string_view tail = "") {
  // The quotes are included, so the result can go straight into withMember. With count 2, "é" and
  // the tail "😀" the text holds 8 bytes but 4 UTF-16 units.
  std::string text = "\"";
  for (std::size_t index = 0; index < count; ++index)
    text += character;
  return text + std::string(tail) + "\"";
}

// Each text is stored at its limit and refused one UTF-16 code unit over it; "é" is two bytes
// but one unit, "😀" two units.
TEST_F(DraftChecksTest, FreeTextsAreKeptWithinTheirLength) {
  const struct {
    std::string_view resource;
    std::string_view payload;
    std::string_view field;
    std::size_t limit;
    std::string_view message;
  } cases[] = {
      {"transactions", kPayment, "payee", 200, "Keep the payee to 200 characters or fewer."},
      {"transactions", kPayment, "category", 200, "Keep the category to 200 characters or fewer."},
      {"transactions", kPayment, "note", 2000, "Keep the note to 2,000 characters or fewer."},
      {"accounts", kTransfer, "note", 2000, "Keep the note to 2,000 characters or fewer."},
      {"accounts", kAccount, "name", 200, "Keep the name to 200 characters or fewer."},
      {"accounts", kAccount, "institutionName", 200,
       "Keep the institution name to 200 characters or fewer."},
      {"bills", kBill, "name", 200, "Keep the name to 200 characters or fewer."},
      {"goals", kGoal, "name", 200, "Keep the name to 200 characters or fewer."},
      {"goals", kContribution, "note", 2000, "Keep the note to 2,000 characters or fewer."},
      {"holdings", kHolding, "name", 200, "Keep the name to 200 characters or fewer."},
      {"holdings", kHolding, "ticker", 200, "Keep the ticker to 200 characters or fewer."},
  };
  for (const auto& row : cases) {
    // For a limit of 200 this is 199 units plus 2, so 201, although it is only 200 code points. A
    // check that counted code points would let it through.
    expectRefused(row.resource,
                  withMember(row.payload, row.field, repeated(row.limit - 1, "x", "😀")),
                  row.message, row.field);
    const std::string over = withMember(row.payload, row.field, repeated(row.limit + 1, "é"));
    expectRefused(row.resource, over, row.message, row.field);
    // At a limit of 200 this text takes 400 bytes, so a check that counted bytes would refuse it.
    EXPECT_NO_THROW(run(row.resource, withMember(row.payload, row.field, repeated(row.limit, "é"))))
        << row.resource << " " << row.field;
  }
}

TEST_F(DraftChecksTest, NamesTypedIntoSettingsAndPayeeMergesAreKeptWithinTheirLength) {
  // Group names are object keys, so the limit has to reach keys as well as values; both report
  // categoryGroups, and only the message tells them apart. In the first row "pets" comes before
  // the long name, so checking just the first entry would not do.
  const struct {
    std::string_view resource;
    std::string before, after; // around the name's JSON text
    std::string_view field;
    std::string_view message;
  } cases[] = {
      {"settings", R"({"categories":["pets",)", "]}", "categories",
       "Keep each category name to 200 characters or fewer."},
      {"settings", R"({"incomeCategories":[)", "]}", "incomeCategories",
       "Keep each category name to 200 characters or fewer."},
      {"settings", R"({"categoryGroups":{)", ":[]}}", "categoryGroups",
       "Keep each group name to 200 characters or fewer."},
      {"settings", R"({"categoryGroups":{"pets":[)", "]}}", "categoryGroups",
       "Keep each category name to 200 characters or fewer."},
      {"settings", R"({"nickname":)", "}", "nickname",
       "Keep the nickname to 200 characters or fewer."},
      {"payees", R"({"op":"merge","from":["A"],"to":)", "}", "to",
       "Keep the payee to 200 characters or fewer."},
  };
  for (const auto& row : cases) {
    expectRefused(row.resource, row.before + repeated(201, "é") + row.after, row.message,
                  row.field);
    // The merge row also shows that merging passes when no stored transaction has the payee "A".
    EXPECT_NO_THROW(run(row.resource, row.before + repeated(200, "é") + row.after)) << row.field;
  }
}

TEST_F(DraftChecksTest, TheAutomaticCashAccountCannotBeDeleted) {
  // Gives the cash account a payment, so that a deletion would have something to take away.
  run("transactions", withMember(kPayment, "accountId", R"("sys-cash-USD")"));
  expectRefused("accounts", R"({"op":"delete","id":"sys-cash-USD"})",
                "Cash pots are managed automatically and cannot be deleted.");
  // An ordinary account can be deleted, and doing so leaves the payment on the cash account in
  // place.
  run("accounts", R"({"op":"delete","id":"chk"})");
  EXPECT_EQ(member("transactions").Size(), 1u);
}

} // namespace
} // namespace quorrel::operations::testing
