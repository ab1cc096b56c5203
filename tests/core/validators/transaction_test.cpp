// The transaction validator: clean records, every refusal, splits, withdrawals and rules.
#include "client/core/validators/validate_transaction.h"
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// The two settings differ in foreignCurrency. With null there, a draft's foreignAmount is dropped
// and a withdrawal needs no debited amount; with EUR, both come into play. Tests choose the
// constant to switch between these two behaviours.
constexpr const char* kUsdOnly = R"({"homeCurrency":"USD","foreignCurrency":null,"defaultRate":0})";
constexpr const char* kUsdWithEur = R"({"homeCurrency":"USD","foreignCurrency":"EUR"})";
// A home-currency bank, a foreign bank and a foreign cash account. The last two share a currency
// and differ in kind, which is what the account currency rule turns on.
constexpr const char* kAccounts = R"([
  {"id":"bank-usd","kind":"bank","currency":"USD","active":true},
  {"id":"bank-eur","kind":"bank","currency":"EUR","active":true},
  {"id":"cash-eur","kind":"cash","currency":"EUR","active":true}])";

// The validator over fixed settings and accounts, with no rules; it may outlive this object.
class TransactionValidator {
public:
  // Both texts are parsed once and held through shared pointers, so every validator handed out
  // reads the same documents.
  explicit TransactionValidator(const char* settings, const char* accounts = kAccounts)
      : settings_(std::make_shared<json::Document>(parseJson(settings))),
        accounts_(std::make_shared<json::Document>(parseJson(accounts))) {}
  // The lambda captures copies of the shared pointers and not this. A validator taken from a
  // temporary, as in TransactionValidator(kUsdOnly).validator(), therefore still owns its
  // documents when it runs; capturing this would leave it reading a destroyed object.
  Validator validator() const {
    return [settings = settings_, accounts = accounts_](const json::Value& draft,
                                                        json::Allocator& allocator) {
      // The empty rules array keeps rules from adding a category, payee or tags, so the expected
      // records follow from the draft, settings and accounts alone.
      return validateTransaction(draft, *settings, *accounts, json::Value(rapidjson::kArrayType),
                                 allocator);
    };
  }

private:
  std::shared_ptr<json::Document> settings_;
  std::shared_ptr<json::Document> accounts_;
};

// Records are compared as whole JSON text, so member order, number form and the absence of a
// member are all checked. The draft lists its members in nearly the reverse order to show that the
// output order does not come from it.
TEST(ValidateTransaction, BuildsTheCleanRecordInFieldOrder) {
  const TransactionValidator usd(kUsdOnly);
  // Traced through: "1,234.50" becomes the number 1234.5, payee and group are trimmed, and the
  // group is also lower-cased. The tags "Food, food , TRAVEL" become food and travel, since
  // duplicates are found after trimming and lower-casing. The repeated attachment and "../x" are
  // dropped, as are the empty note and the unknown member extra. A typed hidden is dropped too; in
  // these tests it reaches a record only through a rule.
  EXPECT_EQ(
      cleanRecord(usd.validator(),
                  R"({"extra":1,"group":" Food ","attachments":["r/a.png","../x","r/a.png"],
        "tags":"Food, food , TRAVEL","hidden":true,"pending":true,"importKey":"k1","accountId":"bank-usd",
        "note":"","payee":" Market ","category":"groceries","currency":"USD","amount":"1,234.50",
        "date":"2026-03-01","method":"card","type":"payment"})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":1234.5,"currency":"USD",)"
      R"("category":"groceries","payee":"Market","accountId":"bank-usd","importKey":"k1",)"
      R"("pending":true,"tags":["food","travel"],"attachments":["r/a.png"],"group":"food"})");
  // Defaults: category `other`, an unknown currency falls back to home, pending only when true.
  EXPECT_EQ(cleanRecord(usd.validator(), R"({"type":"income","method":"cash","date":"2026-03-01",
        "amount":12,"currency":"XYZ","pending":"true","tags":[],"group":""})"),
            R"({"type":"income","method":"cash","date":"2026-03-01","amount":12,"currency":"USD",)"
            R"("category":"other"})");
}

// The rate is home currency per foreign unit, worked out from the two amounts: 110 / 100 = 1.1.
// The draft carries no rate of its own.
TEST(ValidateTransaction, KeepsTheForeignSideOfAHomeCurrencyEntry) {
  const TransactionValidator eur(kUsdWithEur);
  EXPECT_EQ(
      cleanRecord(eur.validator(), R"({"type":"payment","method":"card","date":"2026-03-01",
        "amount":110,"foreignAmount":"100"})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":110,"currency":"USD",)"
      R"("category":"other","foreignAmount":100,"rate":1.1})");
  // Not for an entry in the foreign currency, nor without a second currency.
  const char* inEuro = R"({"type":"payment","method":"card","date":"2026-03-01","amount":110,
        "currency":"EUR","foreignAmount":100})";
  // An entry made in EUR already has its amount in the foreign currency. The extra foreignAmount
  // is left out without a refusal, and no rate is stored.
  EXPECT_EQ(
      cleanRecord(eur.validator(), inEuro),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":110,"currency":"EUR",)"
      R"("category":"other"})");
  // The same draft amounts as in the first case, but with no second currency: foreignAmount is
  // again ignored and not refused.
  EXPECT_EQ(
      cleanRecord(
          TransactionValidator(kUsdOnly).validator(),
          R"({"type":"payment","method":"card","date":"2026-03-01","amount":110,"foreignAmount":100})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":110,"currency":"USD",)"
      R"("category":"other"})");
}

// For a withdrawal the type overrides what was typed: method card becomes cash, currency EUR
// becomes the home currency, and tags and group are dropped. An omitted category becomes atm.
TEST(ValidateTransaction, AWithdrawalIsCashInHomeCurrencyWithoutTagsOrGroup) {
  const TransactionValidator eur(kUsdWithEur);
  // The amount is the cash received and foreignAmount is what the account was debited, so the rate
  // is 110 / 100 = 1.1. The USD record is accepted on bank-eur because that account is foreign and
  // not cash.
  EXPECT_EQ(
      cleanRecord(eur.validator(), R"({"type":"withdrawal","method":"card","date":"2026-03-01",
        "amount":"110","foreignAmount":"100","currency":"EUR","tags":"cash","group":"Food",
        "accountId":"bank-eur","attachments":["slip.jpg"]})"),
      R"({"type":"withdrawal","method":"cash","date":"2026-03-01","amount":110,"currency":"USD",)"
      R"("category":"atm","foreignAmount":100,"rate":1.1,"accountId":"bank-eur",)"
      R"("attachments":["slip.jpg"]})");
  // Without a second currency no foreign side is asked for; a given category is kept.
  EXPECT_EQ(
      cleanRecord(TransactionValidator(kUsdOnly).validator(),
                  R"({"type":"withdrawal","date":"2026-03-01","amount":40,"category":"travel"})"),
      R"({"type":"withdrawal","method":"cash","date":"2026-03-01","amount":40,"currency":"USD",)"
      R"("category":"travel"})");
  // The parts add up to 40 and the foreign side is filled in, so neither a wrong sum nor a missing
  // amount explains the refusal. The message about the type also wins over the one for splitting a
  // bi-currency entry.
  EXPECT_EQ(refusal(eur.validator(), R"({"type":"withdrawal","date":"2026-03-01","amount":40,
        "foreignAmount":36,"splits":[{"amount":20},{"amount":20}]})"),
            (Refusal{"Only payments can be split into categories.", "splits"}));
}

// Each draft breaks one rule and is otherwise complete, so the message and field point to a single
// check. When adding a row, keep its other members valid, or an earlier check may answer instead.
TEST(ValidateTransaction, RefusesWithMessageAndField) {
  const char* tooLarge = "That amount looks too large — double-check it.";
  // The date 2023-02-30 has the right shape but is no calendar day, so matching the pattern is not
  // enough. Text that is no number and a negative number share one message, while 2e12 is positive
  // and fails on the upper limit. An empty amount on a withdrawal gets its own wording.
  expectRefusals(
      TransactionValidator(kUsdOnly).validator(),
      {
          {R"({"type":"transfer","method":"card","date":"2026-03-01","amount":1})",
           "Transaction type must be payment, withdrawal, or income.", "type"},
          {R"({"type":"payment","method":"cheque","date":"2026-03-01","amount":1})",
           "Payment method must be cash or card.", "method"},
          {R"({"type":"payment","method":"card","date":"2023-02-30","amount":1})",
           "A valid date (YYYY-MM-DD) is required.", "date"},
          {R"({"type":"income","method":"card","date":"","amount":1})",
           "A valid date (YYYY-MM-DD) is required.", "date"},
          {R"({"type":"payment","method":"card","date":"2026-03-01","amount":"abc"})",
           "Amount must be a positive number.", "amount"},
          {R"({"type":"payment","method":"card","date":"2026-03-01","amount":"-5"})",
           "Amount must be a positive number.", "amount"},
          {R"({"type":"payment","method":"card","date":"2026-03-01","amount":2e12})", tooLarge,
           "amount"},
          {R"({"type":"withdrawal","date":"2026-03-01","amount":""})",
           "Enter the amount received from the ATM.", "amount"},
          {R"({"type":"payment","method":"card","date":"2026-03-01","amount":5,"category":"atm"})",
           "The ATM category is reserved for cash withdrawals — pick a spending category.",
           "category"},
      });
  // With a second currency the withdrawal messages name the currency wanted on each side. The
  // first draft lacks both sides and is refused for amount, which shows that amount is checked
  // before foreignAmount. The last draft is the mirror of the permitted mismatch: a foreign entry
  // on a home-currency account is refused even though the account is a bank.
  expectRefusals(
      TransactionValidator(kUsdWithEur).validator(),
      {
          {R"({"type":"withdrawal","date":"2026-03-01","amount":0})",
           "Enter the USD amount received from the ATM.", "amount"},
          {R"({"type":"withdrawal","date":"2026-03-01","amount":50})",
           "Enter the EUR amount debited from your account.", "foreignAmount"},
          {R"({"type":"withdrawal","date":"2026-03-01","amount":50,"foreignAmount":2e12})",
           tooLarge, "foreignAmount"},
          {R"({"type":"payment","method":"card","date":"2026-03-01","amount":5,"currency":"EUR",
                         "accountId":"bank-usd"})",
           "This account holds USD; pick a different account or log the transaction in USD.",
           "accountId"},
      });
}

// Neither draft names a currency, so both are USD entries on EUR accounts. The outcome then
// depends on the account's kind and on whether EUR is the household's second currency.
TEST(ValidateTransaction, AccountCurrencyMustMatchExceptHomeEntriesOnForeignNonCashAccounts) {
  const char* onEuroBank = R"({"type":"payment","method":"card","date":"2026-03-01","amount":5,
        "accountId":"bank-eur"})";
  const char* onEuroCash = R"({"type":"payment","method":"cash","date":"2026-03-01","amount":5,
        "accountId":"cash-eur"})";
  // Both currency names in the message come from the account, not from the entry.
  const Refusal holdsEuro{
      "This account holds EUR; pick a different account or log the transaction in EUR.",
      "accountId"};
  const TransactionValidator eur(kUsdWithEur);
  // Acceptance is all that is checked here: cleanRecord returns an empty string, and fails the
  // test itself, when the draft is refused.
  EXPECT_NE(cleanRecord(eur.validator(), onEuroBank), "");
  EXPECT_EQ(refusal(eur.validator(), onEuroCash), holdsEuro);
  // The bank account accepted above is refused here, because with foreignCurrency null the
  // exception for foreign accounts does not apply.
  EXPECT_EQ(refusal(TransactionValidator(kUsdOnly).validator(), onEuroBank), holdsEuro);
  // Without an account list any id passes; an unknown one is refused (see the reference table).
  EXPECT_NE(cleanRecord(TransactionValidator(kUsdOnly, "[]").validator(), onEuroCash), "");
}

TEST(ValidateTransaction, SplitsAddUpWithinHalfTheSmallestUnit) {
  const TransactionValidator usd(kUsdOnly);
  // A part stores its category before its amount, turns the text "60" into a number and falls back
  // to other when it has no category.
  EXPECT_EQ(
      cleanRecord(usd.validator(), R"({"type":"payment","method":"card","date":"2026-03-01",
        "amount":100,"splits":[{"category":"dining","amount":"60"},{"amount":40}]})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":100,"currency":"USD",)"
      R"("category":"other","splits":[{"category":"dining","amount":60},)"
      R"({"category":"other","amount":40}]})");
  // The USD parts 33.33 and 66.66 miss 100 by 0.01 and fail. 33.335 and 66.665 pass because the
  // unrounded sum is compared; rounding each up to cents first would give 100.01. The JPY sum 99.5
  // is off by exactly 0.5 and passes, so the limit is inclusive, while 99.4 fails. For BHD,
  // 100.0004 passes and 100.0006 fails.
  const struct {
    const char* currency;
    const char* splits;
    bool adds;
  } cases[] = {
      {"USD", R"([{"amount":33.33},{"amount":66.66}])", false},
      {"USD", R"([{"amount":33.335},{"amount":66.665}])", true},
      {"JPY", R"([{"amount":49.5},{"amount":50}])", true},
      {"JPY", R"([{"amount":49.4},{"amount":50}])", false},
      {"BHD", R"([{"amount":50.0004},{"amount":50}])", true},
      {"BHD", R"([{"amount":50.0006},{"amount":50}])", false},
  };
  for (const auto& c : cases) {
    // The total stays at 100 while currency and parts vary. The settings' home currency is USD, so
    // the JPY sum of 99.5 can pass only if the draft's own currency sets the tolerance.
    const std::string draft = R"({"type":"payment","method":"card","date":"2026-03-01",)"
                              R"("amount":100,"currency":")" +
                              std::string(c.currency) + R"(","splits":)" + c.splits + "}";
    if (c.adds)
      EXPECT_NE(cleanRecord(usd.validator(), draft), "") << draft;
    else
      EXPECT_EQ(refusal(usd.validator(), draft),
                (Refusal{"Split parts must add up to the total.", "splits"}))
          << draft;
  }
}

// Where the sum is not the point, the parts add up to 100, so a refusal cannot come from the
// comparison with the total.
TEST(ValidateTransaction, RefusesSplitsThatCannotBeStored) {
  // The text leaves the object open after a comma. Whatever is appended must therefore start with
  // a member, and the lambda below adds the closing brace.
  const char* head = R"({"method":"card","date":"2026-03-01","amount":100,)";
  auto draft = [head](const char* rest) { return std::string(head) + rest + "}"; };
  const Validator usd = TransactionValidator(kUsdOnly).validator();
  // An entry in the category interest cannot be split at all, while untracked is refused as the
  // category of a part. A bad part is refused and not skipped: 100 plus "x" fails although the
  // first part alone covers the total. The oversized part is reported for its size, not for the
  // wrong sum, and a single part of 100 fails on the count although it matches the total.
  const struct {
    std::string draft;
    Refusal refusal;
  } cases[] = {
      {draft(R"("type":"income","splits":[{"amount":50},{"amount":50}])"),
       {"Only payments can be split into categories.", "splits"}},
      {draft(R"("type":"payment","category":"interest","splits":[{"amount":50},{"amount":50}])"),
       {"This category cannot be split.", "splits"}},
      {draft(R"("type":"payment","splits":[{"amount":50},"groceries"])"),
       {"Each split part needs a category and an amount.", "splits"}},
      {draft(R"("type":"payment","splits":[{"amount":50},{"category":"untracked","amount":50}])"),
       {"Split parts cannot use a reserved category.", "splits"}},
      {draft(R"("type":"payment","splits":[{"amount":100},{"amount":"x"}])"),
       {"Each split part needs a positive amount.", "splits"}},
      {draft(R"("type":"payment","splits":[{"amount":2e12},{"amount":1}])"),
       {"That split amount looks too large, double-check it.", "splits"}},
      {draft(R"("type":"payment","splits":[{"amount":100}])"),
       {"A split needs at least two parts.", "splits"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(usd, c.draft), c.refusal) << c.draft;
  // This needs the settings with EUR, since under kUsdOnly the foreignAmount would be dropped and
  // the entry would have a single currency.
  EXPECT_EQ(
      refusal(
          TransactionValidator(kUsdWithEur).validator(),
          draft(R"("type":"payment","foreignAmount":90,"splits":[{"amount":50},{"amount":50}])")),
      (Refusal{"A bi-currency transaction cannot be split.", "splits"}));
}

// Rules are applied through a matcher handed in, so the application is tested on its own.
TEST(ValidateTransaction, AppliesWhatTheMatchingRulesGive) {
  const json::Document settings = parseJson(kUsdOnly);
  const json::Document accounts = parseJson("[]");
  // The matcher below ignores the rules it is handed, so their content does not affect the result.
  // The list only has to be non-empty, because an empty one keeps the matcher from being called.
  const json::Document rules = parseJson(R"([{"id":"r1","category":"dining"}])");
  std::string seenEntry;
  int calls = 0;
  // The matcher records its call and input through references to the locals above. Its tags are
  // chosen to cover three cases: one to lower-case, one the entry already has and one that is
  // blank.
  const RuleMatcher matcher = [&](const json::Value& entry, const json::Value&) {
    ++calls;
    seenEntry = json::stringify(entry);
    return std::optional<RuleMatch>(RuleMatch{"dining", "Cafe Luna", true, {"Coffee", "b", " "}});
  };
  const Validator withRules = [&](const json::Value& draft, json::Allocator& allocator) {
    return validateTransactionWith(draft, settings, accounts, rules, matcher, allocator);
  };
  // The entry's own tags come first, "B, a" giving b and a; then Coffee is added as coffee, the
  // second b is dropped and the blank is skipped. The rule's category replaces the default other,
  // and the typed note survives.
  EXPECT_EQ(
      cleanRecord(withRules, R"({"type":"payment","method":"card","date":"2026-03-01",
        "amount":4.5,"note":"latte","tags":"B, a"})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":4.5,"currency":"USD",)"
      R"("category":"dining","payee":"Cafe Luna","note":"latte","hidden":true,)"
      R"("tags":["b","a","coffee"]})");
  // The matcher sees the entry after defaults are filled in but before the rule's result is
  // applied, hence category other. The tags are not part of what it sees.
  EXPECT_EQ(seenEntry, R"({"type":"payment","method":"card","date":"2026-03-01","amount":4.5,)"
                       R"("currency":"USD","category":"other","note":"latte"})");

  // Empty texts in the result keep the entry's own category and payee.
  const RuleMatcher tagsOnly = [](const json::Value&, const json::Value&) {
    // With hidden false the record gets no hidden member at all, in keeping with the way other
    // unset fields are left out.
    return std::optional<RuleMatch>(RuleMatch{"", "", false, {"x"}});
  };
  // This document owns the allocator the records are built in, so it must outlive them. The parsed
  // draft is a temporary that lasts until the end of the full expression, after stringify has made
  // its text.
  json::Document result;
  EXPECT_EQ(json::stringify(validateTransactionWith(
                parseJson(R"({"type":"income","method":"card","date":"2026-03-01","amount":1,
                  "category":"salary","payee":"Acme"})"),
                settings, accounts, rules, tagsOnly, result.GetAllocator())),
            R"({"type":"income","method":"card","date":"2026-03-01","amount":1,"currency":"USD",)"
            R"("category":"salary","payee":"Acme","tags":["x"]})");

  // No rules, or a withdrawal: the matcher is not asked.
  calls = 0;
  const json::Document noRules = parseJson("[]");
  // The returned records are discarded, since only the call count matters. This payment could be
  // matched but has an empty list; the withdrawal after it has a rule but the wrong type, so each
  // call tests one condition.
  validateTransactionWith(
      parseJson(R"({"type":"payment","method":"card","date":"2026-03-01","amount":1})"), settings,
      accounts, noRules, matcher, result.GetAllocator());
  validateTransactionWith(parseJson(R"({"type":"withdrawal","date":"2026-03-01","amount":1})"),
                          settings, accounts, rules, matcher, result.GetAllocator());
  EXPECT_EQ(calls, 0);
}

// The reserved category is checked after the rule is applied. Checking only the typed category
// would let a rule put atm on a payment. The draft names no category, so the refusal can come only
// from the rule.
TEST(ValidateTransaction, ACategoryGivenByARuleIsCheckedLikeATypedOne) {
  const json::Document settings = parseJson(kUsdOnly);
  const json::Document rules = parseJson(R"([{"id":"r1"}])");
  const RuleMatcher atm = [](const json::Value&, const json::Value&) {
    return std::optional<RuleMatch>(RuleMatch{"atm", "", false, {}});
  };
  const Validator withRules = [&](const json::Value& draft, json::Allocator& allocator) {
    // The accounts are a null value here and not a list; the draft names no accountId.
    return validateTransactionWith(draft, settings, json::Value(), rules, atm, allocator);
  };
  EXPECT_EQ(
      refusal(withRules, R"({"type":"payment","method":"card","date":"2026-03-01","amount":1})"),
      (Refusal{"The ATM category is reserved for cash withdrawals — pick a spending category.",
               "category"}));
}

} // namespace
} // namespace quorrel
