// The bill validator: recurring and one-off bills, amount schedules and every refusal.
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Feeds JSON drafts to the bill validator and compares the outcome with expected JSON text or with
// an expected message and field. bills() ties the validator to the settings and accounts below, so
// a case supplies only its draft. Accepted drafts go through cleanRecord and refused ones through
// expectRefusals. The records are compared as text, so a changed member order or number format
// fails a test just as a wrong value does. The last test binds its own settings and accounts to
// show the fallbacks.
constexpr const char* kSettings = R"({"homeCurrency":"USD","foreignCurrency":"EUR"})";
// The two accounts differ in id and in the active flag, so a refusal of "closed" can only come
// from its being inactive. The list must not be empty, or the refusals for unknown accounts would
// not occur.
constexpr const char* kAccounts = R"([{"id":"bank","kind":"bank","currency":"USD","active":true},
  {"id":"closed","kind":"bank","currency":"USD","active":false}])";

Validator bills() {
  return bind(validateBill, kSettings, kAccounts);
}

// The drafts list their members in mixed order and the records in a fixed one, so the order is set
// by the validator. The first row also shows that the text "1,200" is read as 1200 and that the
// group is lower-cased. There the text "true" leaves estimate false, while the boolean true sets
// autoPay. Without a category, a bill going out gets "utilities" and one coming in gets "other".
// In the weekly row the typed due day 2 gives way to 17, from 2026-03-17.
TEST(ValidateBill, BuildsRecurringAndOneOffBills) {
  const struct {
    const char* draft;
    const char* record;
  } cases[] = {
      // An unknown frequency is monthly, which takes its due day from the draft.
      {R"({"group":"Housing","accountId":"bank","note":"flat","estimate":"true","autoPay":true,
          "category":"rent","dueDay":"5","amount":"1,200","frequency":"fortnightly","name":" Rent "})",
       R"({"name":"Rent","direction":"out","recurring":true,"frequency":"monthly","dueDay":5,)"
       R"("amount":1200,"currency":"USD","category":"rent","active":true,"autoPay":true,)"
       R"("estimate":false,"note":"flat","accountId":"bank","group":"housing"})"},
      // Another frequency takes its due day from the start date.
      {R"({"name":"Allowance","direction":"in","frequency":"weekly","startDate":"2026-03-17",
          "endDate":"2026-06-30","dueDay":2,"amount":20,"currency":"EUR","holdingId":"h1"})",
       R"({"name":"Allowance","direction":"in","recurring":true,"frequency":"weekly","dueDay":17,)"
       R"("startDate":"2026-03-17","endDate":"2026-06-30","amount":20,"currency":"EUR",)"
       R"("category":"other","active":true,"autoPay":false,"estimate":false,"holdingId":"h1"})"},
      // Only the boolean false makes a one-off bill; it keeps its due date and no schedule.
      {R"({"name":"Tax","recurring":false,"dueDate":"2026-04-15","amount":900,
          "frequency":"weekly","startDate":"2026-01-01"})",
       R"({"name":"Tax","direction":"out","recurring":false,"dueDay":15,"dueDate":"2026-04-15",)"
       R"("amount":900,"currency":"USD","category":"utilities","active":true,"autoPay":false,)"
       R"("estimate":false})"},
      {R"({"name":"Gym","recurring":"false","dueDay":1,"amount":30,"currency":"usd"})",
       R"({"name":"Gym","direction":"out","recurring":true,"frequency":"monthly","dueDay":1,)"
       R"("amount":30,"currency":"USD","category":"utilities","active":true,"autoPay":false,)"
       R"("estimate":false})"},
      // `interest` is allowed on income.
      {R"({"name":"Bond coupon","direction":"in","category":"interest","dueDay":31,"amount":5})",
       R"({"name":"Bond coupon","direction":"in","recurring":true,"frequency":"monthly",)"
       R"("dueDay":31,"amount":5,"currency":"USD","category":"interest","active":true,)"
       R"("autoPay":false,"estimate":false})"},
  };
  // The draft is printed on failure because the rows share one assertion and would otherwise look
  // alike.
  for (const auto& c : cases)
    EXPECT_EQ(cleanRecord(bills(), c.draft), c.record) << c.draft;
}

// Two of the three changes fall on 2026-06-01, and the later one in the list wins: 120 replaces
// 110. The whole entry is replaced, so the note "raise" does not survive, and the winner's empty
// note is left out. The March change is listed second but comes out first.
TEST(ValidateBill, KeepsOneAmountChangePerDateInDateOrder) {
  EXPECT_EQ(
      cleanRecord(bills(), R"({"name":"Phone","dueDay":3,"amount":100,"amountSchedule":[
        {"effectiveDate":"2026-06-01","amount":"110","note":" raise "},
        {"effectiveDate":"2026-03-01","amount":90,"note":" intro "},
        {"effectiveDate":"2026-06-01","amount":120,"note":""}]})"),
      R"({"name":"Phone","direction":"out","recurring":true,"frequency":"monthly","dueDay":3,)"
      R"("amount":100,"currency":"USD","category":"utilities","active":true,"autoPay":false,)"
      R"("estimate":false,"amountSchedule":[{"effectiveDate":"2026-03-01","amount":90,)"
      R"("note":"intro"},{"effectiveDate":"2026-06-01","amount":120}]})");
  // An empty schedule must leave no amountSchedule member behind, so both drafts give the same
  // text.
  EXPECT_EQ(cleanRecord(bills(), R"({"name":"Phone","dueDay":3,"amount":100,"amountSchedule":[]})"),
            cleanRecord(bills(), R"({"name":"Phone","dueDay":3,"amount":100})"));
}

// A weekly or biweekly bill needs a start date even when a due day is given, and a one-off bill
// needs a due date in the same way. The draft that ends a day before it starts has no due day
// either, yet the end date is what gets reported. "interest" is refused here because the direction
// defaults to out, while "untracked" is refused on income too. The account refusals carry an empty
// field name.
TEST(ValidateBill, RefusesWithMessageAndField) {
  // This wording belongs to the bill's own amount; an oversized entry in the schedule has a
  // different message. The text "1e13" is read as a number, so it fails on size and not as a
  // malformed amount.
  const char* tooLarge = "That amount looks too large — double-check it.";
  expectRefusals(
      bills(),
      {
          {R"({"name":" ","dueDay":1,"amount":5})", "A name is required.", "name"},
          {R"({"name":"Pay","frequency":"weekly","amount":5})",
           "A start date is required for this frequency.", "startDate"},
          {R"({"name":"Pay","frequency":"biweekly","dueDay":3,"amount":5})",
           "A start date is required for this frequency.", "startDate"},
          {R"({"name":"Pay","frequency":"yearly","startDate":"2026-02-30","amount":5})",
           "A valid start date (YYYY-MM-DD) is required.", "startDate"},
          {R"({"name":"Pay","amount":5})", "Due day must be a whole number between 1 and 31.",
           "dueDay"},
          {R"({"name":"Pay","dueDay":"5.5","amount":5})",
           "Due day must be a whole number between 1 and 31.", "dueDay"},
          {R"({"name":"Pay","dueDay":32,"amount":5})",
           "Due day must be a whole number between 1 and 31.", "dueDay"},
          {R"({"name":"Pay","dueDay":1,"endDate":"2026-13-01","amount":5})",
           "A valid end date (YYYY-MM-DD) is required.", "endDate"},
          {R"({"name":"Pay","startDate":"2026-03-02","endDate":"2026-03-01","amount":5})",
           "The end date must be on or after the start date.", "endDate"},
          {R"({"name":"Pay","recurring":false,"dueDay":3,"amount":5})",
           "A valid due date (YYYY-MM-DD) is required.", "dueDate"},
          {R"({"name":"Pay","dueDay":1,"amount":"0"})",
           "Expected amount must be a positive number.", "amount"},
          {R"({"name":"Pay","dueDay":1,"amount":"1e13"})", tooLarge, "amount"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"category":"atm"})",
           "That category is reserved — pick another for this entry.", "category"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"category":"interest"})",
           "That category is reserved — pick another for this entry.", "category"},
          {R"({"name":"Pay","direction":"in","dueDay":1,"amount":5,"category":"untracked"})",
           "That category is reserved — pick another for this entry.", "category"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"accountId":"gone"})",
           "That account does not exist.", ""},
          {R"({"name":"Pay","dueDay":1,"amount":5,"accountId":"closed"})",
           "That account does not exist.", ""},
          {R"({"name":"Pay","dueDay":1,"amount":5,"amountSchedule":["2026-01-01"]})",
           "Each amount change needs a date and amount.", "amountSchedule"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"amountSchedule":[{"effectiveDate":"2026-1-1","amount":3}]})",
           "Each amount change needs a valid date (YYYY-MM-DD).", "amountSchedule"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"amountSchedule":[{"effectiveDate":"2026-01-01"}]})",
           "Each amount change must be a positive number.", "amountSchedule"},
          {R"({"name":"Pay","dueDay":1,"amount":5,"amountSchedule":[{"effectiveDate":"2026-01-01","amount":2e12}]})",
           "One of the amounts looks too large — double-check it.", "amountSchedule"},
      });
}

// Neither "null" nor "{}" is a list, so the account lookup is skipped and "gone" is kept, although
// the same id is refused above. With no home currency in the settings, the currency falls back to
// USD.
TEST(ValidateBill, WithoutAnAccountListAnyAccountIdIsKept) {
  EXPECT_EQ(cleanRecord(bind(validateBill, "null", "{}"),
                        R"({"name":"Pay","dueDay":1,"amount":5,"accountId":"gone"})"),
            R"({"name":"Pay","direction":"out","recurring":true,"frequency":"monthly","dueDay":1,)"
            R"("amount":5,"currency":"USD","category":"utilities","active":true,"autoPay":false,)"
            R"("estimate":false,"accountId":"gone"})");
}

} // namespace
} // namespace quorrel
