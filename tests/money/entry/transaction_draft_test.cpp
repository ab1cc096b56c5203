// The entry form's draft and checks: currency modes, typed amounts, the category and its group,
// splits, tags, and what an edit sends.
#include "client/core/json_access.h"
#include "client/core/validators/validators.h"
#include "client/money/entry/transaction_draft.h"
#include "tests/money/entry/entry_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::entry::testing {
namespace {

// Builds form inputs, submits them against a household with submitTransaction, and compares the
// resulting draft or errors as text. The payment helper gives a valid starting input that each
// test then bends in one respect. Where the stored form matters, the draft also goes through
// validateTransaction, so the form's rules and the operation's rules are checked together. Most
// comparisons look for a fragment of JSON, which makes the order of members part of what is
// tested. The last test works on the input alone, without a household or a submission.
TransactionInput payment(std::string_view account, std::string_view amount,
                         std::string_view foreignAmount = "") {
  TransactionInput input;
  input.type = "payment";
  input.date = "2026-12-01";
  input.accountId = std::string(account);
  input.amount = std::string(amount);
  input.foreignAmount = std::string(foreignAmount);
  input.category = "dining";
  return input;
}

std::string draftText(const TransactionSubmission& submission) {
  return json::stringify(submission.draft);
}

// Field errors come one per line in the order fields() yields them, and the general message goes
// last, so expected strings have to follow that layout. No errors gives an empty string.
std::string errorsText(const FormErrors& errors) {
  std::string text;
  for (const auto& [field, message] : errors.fields())
    text += field + ": " + message + "\n";
  if (!errors.general().empty()) text += "general: " + errors.general() + "\n";
  return text;
}

// What the operation would store: the draft through the validator.
std::string stored(const TransactionSubmission& submission, const Household& household) {
  // Supplies the allocator for the validated record. It has to live until stringify has turned
  // that record into a string of its own.
  json::Document scratch;
  return json::stringify(validateTransaction(submission.draft, household.entry.settings,
                                             household.entry.accounts, json::emptyArray(),
                                             scratch.GetAllocator()));
}

TEST(TransactionDraft, AmountsFollowTheCurrencyModeOfTheAccount) {
  const Household home(household());
  struct Case {
    std::string_view name;
    TransactionInput input;
    std::string_view record; // the stored amounts, or the errors
  };
  // Filling both boxes on the USD card stores the home amount and derives the rate from the two:
  // 11.25 / 12.5 = 0.9. With just the foreign box filled, the entry is stored in USD and no rate
  // is expected.
  const Case cases[] = {
      {"foreign card, only the foreign amount: held in USD", payment("visa", "", "12,50"),
       R"("amount":12.5,"currency":"USD","category":"dining","accountId":"visa")"},
      {"foreign card, both amounts: home amount with the rate", payment("visa", "11,25", "12,50"),
       R"("amount":11.25,"currency":"EUR","category":"dining","foreignAmount":12.5,"rate":0.9,)"
       R"("accountId":"visa")"},
      {"home bank account: a decimal comma and a thousands point", payment("giro", "1.234,50"),
       R"("amount":1234.5,"currency":"EUR","category":"dining","accountId":"giro")"},
      {"a home-currency cash pot", payment("sys-cash-EUR", "3"),
       R"("method":"cash","date":"2026-12-01","amount":3,"currency":"EUR")"},
      {"a foreign cash pot is in its own currency", payment("sys-cash-USD", "7,5"),
       R"("amount":7.5,"currency":"USD")"},
  };
  for (const Case& item : cases) {
    const TransactionSubmission submission = submitTransaction(item.input, home.entry, {});
    // Stops before stored() is called, because the validator throws on a draft it refuses and the
    // collected form errors would then go unprinted.
    ASSERT_TRUE(submission.ok()) << item.name << "\n" << errorsText(submission.errors);
    EXPECT_NE(stored(submission, home).find(item.record), std::string::npos)
        << item.name << "\n"
        << stored(submission, home);
  }
}

TEST(TransactionDraft, RefusalsLandUnderTheirFields) {
  const Household home(household());
  // A household whose own locale writes a decimal point.
  const Household english(household(
      R"("homeCurrency":"USD","locale":"en-US","categories":["dining"],"categoryGroups":{})",
      R"([{"id":"chk","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true}])"));
  struct Case {
    std::string_view name;
    // A reference, so the households have to be declared before the cases and outlive them.
    const Household& household;
    TransactionInput input;
    std::string_view errors;
  };
  TransactionInput noAccount = payment("", "5");
  // The household's locale decides how commas read. In de-DE a comma is the decimal mark, so
  // "1,2,3" is no number, while in en-US it groups thousands. The ceiling is inclusive:
  // 1,000,000,000,000 passes and one more is refused.
  const Case cases[] = {
      {"no account", home, noAccount,
       "accountId: Pick an account.\ngeneral: Required Fields Need Input\n"},
      {"an unreadable amount", home, payment("giro", "1,2,3"),
       "amount: Amount must be a positive number.\ngeneral: Required Fields Need Input\n"},
      {"commas are thousands in en-US", english, payment("chk", "1,000,000,000,000"), ""},
      {"one above the ceiling", english, payment("chk", "1,000,000,000,001"),
       "amount: That amount looks too large — double-check it.\ngeneral: Required Fields Need "
       "Input\n"},
      {"a foreign card with neither amount", home, payment("visa", "", ""),
       "amount: Amount must be a positive number.\ngeneral: Required Fields Need Input\n"},
  };
  for (const Case& item : cases) {
    const TransactionSubmission submission =
        submitTransaction(item.input, item.household.entry, {});
    // Comparing the whole error text also catches an extra error under another field; an accepted
    // input has to give an empty string.
    EXPECT_EQ(errorsText(submission.errors), item.errors) << item.name;
  }
  // A foreign card takes a home-currency amount; a foreign cash pot's amount is in its own
  // currency, because a home-currency entry there is refused.
  const TransactionSubmission card = submitTransaction(payment("visa", "5"), home.entry, {});
  // Has to hold before the currency is read from the draft. The 5 sits in the home box of a USD
  // card, so the draft is in EUR.
  ASSERT_TRUE(card.ok());
  EXPECT_EQ(json::stringMember(card.draft, "currency"), "EUR");
  const TransactionSubmission pot = submitTransaction(payment("sys-cash-USD", "5"), home.entry, {});
  // The same 5 in the same box means USD here, since a cash pot is counted in the currency it
  // holds.
  EXPECT_EQ(json::stringMember(pot.draft, "currency"), "USD");
  // Works on a copy with its own allocator, because the submission is const and the currency is
  // about to be changed to one the form would not send for this account.
  json::Document homeOnPot;
  homeOnPot.CopyFrom(pot.draft, homeOnPot.GetAllocator());
  json::setMember(homeOnPot, "currency", "EUR", homeOnPot.GetAllocator());
  try {
    json::Document scratch;
    validateTransaction(homeOnPot, home.entry.settings, home.entry.accounts, json::emptyArray(),
                        scratch.GetAllocator());
    // Reached when the validator throws nothing; without it the test would pass with neither the
    // message nor the field checked.
    ADD_FAILURE() << "a home-currency entry on a foreign cash pot was accepted";
  } catch (const ValidationError& refusal) {
    EXPECT_STREQ(refusal.what(), "This account holds USD; pick a different account or log the "
                                 "transaction in USD.");
    EXPECT_EQ(refusal.field(), "accountId");
  }
}

TEST(TransactionDraft, TheCategoryItsOtherDescriptionAndItsGroupAreChecked) {
  const Household home(household());
  struct Case {
    std::string_view name;
    std::string_view category;
    std::string_view description;
    std::string_view group;
    std::string_view errors;
    std::string_view draftPart; // in the draft when there are no errors
  };
  // In the fixture groceries belongs to food, family and treats, so a group has to be chosen, and
  // housing is not one of the three. Rent belongs to housing alone, so nothing needs storing; the
  // fragment with "payee" directly after the category shows that no group was written between
  // them.
  const Case cases[] = {
      {"none chosen", "", "", "", "category: Choose a category.\n", ""},
      {"Other without a description", "other", "  ", "",
       "category: Describe the \"Other\" category.\n", ""},
      {"Other with one", "other", " Pet Food ", "", "", R"("category":"other-pet food")"},
      {"three groups and none chosen", "groceries", "", "", "group: Choose a group.\n", ""},
      {"a choice that is not one of them", "groceries", "", "housing", "group: Choose a group.\n",
       ""},
      {"three groups, one chosen", "groceries", "", "treats", "",
       R"("category":"groceries","group":"treats")"},
      {"one group stores none", "rent", "", "housing", "", R"("category":"rent","payee")"},
  };
  for (const Case& item : cases) {
    TransactionInput input = payment("giro", "5");
    input.category = std::string(item.category);
    input.description = std::string(item.description);
    input.group = std::string(item.group);
    // Puts a payee member after the category in the draft, which the one-group case relies on.
    input.payee = "Shop";
    const TransactionSubmission submission = submitTransaction(input, home.entry, {});
    std::string expected(item.errors);
    // A refusal under a field also brings the general line, so the cases list just the field's own
    // message.
    if (!expected.empty()) expected += "general: Required Fields Need Input\n";
    EXPECT_EQ(errorsText(submission.errors), expected) << item.name;
    if (!item.draftPart.empty()) {
      EXPECT_NE(draftText(submission).find(item.draftPart), std::string::npos)
          << item.name << "\n"
          << draftText(submission);
    }
  }
}

TEST(TransactionDraft, SplitPartsMustBalanceWithinHalfAMinorUnit) {
  const Household home(household());
  struct Case {
    std::string_view total;
    std::vector<SplitPartInput> parts;
    std::string_view errors;
    bool over;
  };
  // The tolerance is half a cent. 60 + 40.004 is over by 0.004 and passes; 60 + 40.006 is over by
  // 0.006 and is refused as too much; 60 + 39.99 is short by 0.01 and is refused as too little.
  // The blank second part is refused even though the first part alone makes up the full 100.
  const Case cases[] = {
      {"100", {{"groceries", "", "60"}, {"dining", "", "40,004"}}, "", false},
      {"100",
       {{"groceries", "", "60"}, {"dining", "", "40,006"}},
       "splits: Split parts add up to more than the total. Lower a part or raise the amount.\n",
       true},
      {"100",
       {{"groceries", "", "60"}, {"dining", "", "39,99"}},
       "splits: Split parts must add up to the total.\n",
       false},
      {"100",
       {{"groceries", "", "100"}, {"", "", ""}},
       "splits: A split needs at least two parts, each with a category and amount.\n",
       false},
      {"100", {{"other", "Vet", "50"}, {"rent", "", "50"}}, "", false},
  };
  for (const Case& item : cases) {
    TransactionInput input = payment("giro", item.total);
    input.split = true;
    input.parts = item.parts;
    const TransactionSubmission submission = submitTransaction(input, home.entry, {});
    std::string expected(item.errors);
    if (!expected.empty()) expected += "general: Required Fields Need Input\n";
    EXPECT_EQ(errorsText(submission.errors), expected) << item.parts[1].amount;
    // splitBalance reads the input directly, with no submission needed. It sets over when the
    // parts exceed the total beyond the tolerance, and a shortfall leaves it false.
    EXPECT_EQ(splitBalance(input, home.entry).over, item.over) << item.parts[1].amount;
    // A refused split must not leave a "splits" member in the draft, so presence has to match the
    // absence of errors exactly.
    EXPECT_EQ(json::member(submission.draft, "splits") != nullptr, item.errors.empty());
  }
  // payment() sets the entry's own category to dining, so finding "other-vet" shows that the first
  // part replaced it, with "Vet" lowercased.
  TransactionInput vet = payment("giro", "100");
  vet.split = true;
  vet.parts = {{"other", "Vet", "50"}, {"rent", "", "50"}};
  EXPECT_NE(
      draftText(submitTransaction(vet, home.entry, {})).find(R"("category":"other-vet","splits":)"),
      std::string::npos)
      << "the first part's category is the entry's";
  // An input with no parts still has its whole amount left to assign.
  EXPECT_NEAR(splitBalance(payment("giro", "100"), home.entry).remaining, 100, 1e-9);
}

TEST(TransactionDraft, AnInterestChargeIsNeverSplitAndKeepsItsCategory) {
  const Household home(household());
  // Everything set on the input from here that an interest charge has no use for, namely the
  // dining category, the split and the payee, is expected to be missing from the draft.
  TransactionInput input = payment("loan", "12");
  input.category = "dining";
  input.split = true;
  input.parts = {{"groceries", "", "6"}, {"dining", "", "6"}};
  input.payee = "Bank";
  // The null pointer means no stored entry is being edited, and "interest" is the category the
  // draft takes in place of the input's own.
  const FormPurpose interest{nullptr, "interest", true};
  EXPECT_FALSE(splitOffered(input, home.entry, interest));
  const TransactionSubmission submission = submitTransaction(input, home.entry, interest);
  ASSERT_TRUE(submission.ok()) << errorsText(submission.errors);
  // Compares the whole draft and not a fragment, which proves that neither "splits" nor "payee" is
  // present.
  EXPECT_EQ(draftText(submission), R"({"type":"payment","method":"card","date":"2026-12-01",)"
                                   R"("amount":12,"currency":"EUR","category":"interest",)"
                                   R"("accountId":"loan"})");
}

TEST(TransactionDraft, TagsFollowTheTagRules) {
  const Household home(household());
  TransactionInput input = payment("giro", "5");
  // Makes t1 to t25, more than are kept. The first two are then replaced, one to be trimmed and
  // lowercased and one of 50 characters to be cut to 40.
  for (int index = 1; index <= 25; ++index)
    input.tags.push_back("t" + std::to_string(index));
  input.tags.front() = "  Groceries ";
  input.tags[1] = std::string(50, 'x');
  const TransactionSubmission submission = submitTransaction(input, home.entry, {});
  ASSERT_TRUE(submission.ok());
  json::Document record;
  // The parsed document is a temporary, so the record takes a copy with its own allocator before
  // the tags are read.
  record.CopyFrom(json::parse(stored(submission, home)), record.GetAllocator());
  const json::Value& tags = record["tags"];
  // Tags beyond the twentieth are dropped from the end: index 19 still holds t20, and t21 to t25
  // are gone.
  ASSERT_EQ(tags.Size(), 20u);
  EXPECT_EQ(json::asStringView(tags[0]), "groceries");
  EXPECT_EQ(json::asStringView(tags[1]), std::string(40, 'x'));
  EXPECT_EQ(json::asStringView(tags[19]), "t20");
}

TEST(TransactionDraft, AnEditSendsAClearedPayeeAndNoteAsEmptyTextAndKeepsAttachments) {
  const Household home(household());
  const json::Document editing = json::parse(
      R"({"id":"t","type":"payment","amount":5,"payee":"Shop","note":"n","attachments":["r/1.pdf"]})");
  TransactionInput input = payment("giro", "5");
  // The input has no payee or note, while the stored entry has both. An edit has to send them as
  // empty text so the change shows as clearing; attachments are not on the input and are carried
  // over from the stored entry.
  const TransactionSubmission edit = submitTransaction(input, home.entry, {&editing, "", false});
  EXPECT_NE(draftText(edit).find(R"("payee":"","note":"","attachments":["r/1.pdf"])"),
            std::string::npos)
      << draftText(edit);
  // The same input without a stored entry leaves both members out, as there is nothing to clear.
  const TransactionSubmission fresh = submitTransaction(input, home.entry, {});
  EXPECT_EQ(draftText(fresh).find("payee"), std::string::npos);
  EXPECT_EQ(draftText(fresh).find("note"), std::string::npos);
}

TEST(TransactionDraft, SwitchingTheTypeClearsTheCategoryAndIncomeEndsTheSplit) {
  TransactionInput input = payment("giro", "10");
  input.description = "x";
  // Starting a split makes two parts: the first takes over the entry's category and its amount as
  // typed, and the second is left blank to be filled in.
  startSplit(input);
  ASSERT_EQ(input.parts.size(), 2u);
  EXPECT_EQ(input.parts[0].category, "dining");
  EXPECT_EQ(input.parts[0].amount, "10");
  EXPECT_TRUE(input.parts[1].category.empty());
  // The category and its description are emptied, and moving to income also turns the split off
  // and removes the parts, so no payment category stays behind on an income entry.
  switchType(input, "income");
  EXPECT_TRUE(input.category.empty());
  EXPECT_TRUE(input.description.empty());
  EXPECT_FALSE(input.split);
  EXPECT_TRUE(input.parts.empty());
}

} // namespace
} // namespace quorrel::entry::testing
