// Validation of transactions: payments, income and cash withdrawals.
#include "client/core/validators/validate_transaction.h"

#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <cmath>
#include <optional>

namespace quorrel {
namespace {

using namespace validation;

// Turns a draft payment, income or withdrawal into a JSON transaction record. The draft is read
// into a Transaction, which the helpers fill and check in turn, and buildRecord writes it out. The
// order matters: the type decides how amounts are read, amounts settle the currency that the
// account check needs, and category rules run before splits and the ATM check because they may
// change the category. Withdrawals skip the account currency check, the rules and the group. The
// first broken rule stops the work through fail().
struct SplitPart {
  std::string category;
  double amount;
};

// Working copy of the entry while it is checked. Empty texts, unset optionals and false flags
// stand for things the draft did not supply.
struct Transaction {
  std::string type;
  std::string method;
  std::string date;
  double amount = 0;
  std::string currency;
  std::string category;
  std::optional<double> foreignAmount;
  // Set together with foreignAmount, as home currency per unit of foreign currency: 90 home for
  // 100 foreign gives 0.9.
  std::optional<double> rate;
  std::string payee;
  std::string note;
  std::string accountId;
  std::string importKey;
  bool pending = false;
  bool hidden = false;
  std::vector<std::string> tags;
  std::vector<SplitPart> splits;
  std::vector<std::string> attachments;
  std::string group;
};

// Used twice: for the temporary entry shown to the rule matcher and for the final result. The
// caller's allocator must outlive the returned value.
json::Value buildRecord(const Transaction& entry, json::Allocator& allocator) {
  RecordBuilder record(allocator);
  record.text("type", entry.type)
      .text("method", entry.method)
      .text("date", entry.date)
      .number("amount", entry.amount)
      .text("currency", entry.currency)
      .text("category", entry.category);
  if (entry.foreignAmount) record.number("foreignAmount", *entry.foreignAmount);
  if (entry.rate) record.number("rate", *entry.rate);
  record.optionalText("payee", entry.payee)
      .optionalText("note", entry.note)
      .optionalText("accountId", entry.accountId)
      .optionalText("importKey", entry.importKey);
  // Written only when true, so a missing flag in the record means false.
  if (entry.pending) record.flag("pending", true);
  if (entry.hidden) record.flag("hidden", true);
  record.optionalTexts("tags", entry.tags);
  if (!entry.splits.empty()) {
    json::Value splits(rapidjson::kArrayType);
    for (const SplitPart& part : entry.splits) {
      RecordBuilder split(allocator);
      split.text("category", part.category).number("amount", part.amount);
      splits.PushBack(split.take(), allocator);
    }
    record.value("splits", std::move(splits));
  }
  record.optionalTexts("attachments", entry.attachments).optionalText("group", entry.group);
  return record.take();
}

// Needs entry.amount to be set already. That amount is the home currency received as cash, and
// where a foreign currency is tracked, the amount debited in it is required too.
void readWithdrawalAmounts(const json::Value& draft, const Household& household,
                           Transaction& entry) {
  if (!(entry.amount > 0))
    fail(household.tracksForeign()
             ? "Enter the " + household.home + " amount received from the ATM."
             : std::string("Enter the amount received from the ATM."),
         "amount");
  if (household.tracksForeign()) {
    const double foreignAmount = draftNumber(draft, "foreignAmount");
    if (!(foreignAmount > 0))
      fail("Enter the " + household.foreign + " amount debited from your account.",
           "foreignAmount");
    entry.foreignAmount = foreignAmount;
    // The test above also protects this division, since zero, negative and NaN amounts have been
    // refused.
    entry.rate = entry.amount / foreignAmount;
  }
  // A withdrawal is recorded in the home currency; a currency in the draft is not read.
  entry.currency = household.home;
}

void readEntryAmounts(const json::Value& draft, const Household& household, Transaction& entry) {
  // The currency comes first because it decides whether a foreign amount is looked at.
  entry.currency = draftCurrency(draft, "currency", household.home);
  if (!(entry.amount > 0)) fail("Amount must be a positive number.", "amount");
  // An entry already in another currency gets neither a foreign amount nor a rate.
  if (household.tracksForeign() && entry.currency == household.home) {
    requireFormValue(draft, "foreignAmount",
                     "Enter the " + household.foreign + " amount as a number.");
    const double foreignAmount = draftNumber(draft, "foreignAmount");
    // Here the foreign amount is optional: 0 or a negative number is ignored, whereas a withdrawal
    // would be refused for it.
    if (foreignAmount > 0) {
      entry.foreignAmount = foreignAmount;
      entry.rate = entry.amount / foreignAmount;
    }
  }
}

// A home-currency entry may sit on a non-cash account in the tracked foreign currency.
void checkAccountCurrency(const Transaction& entry, const Household& household,
                          const Accounts& accounts) {
  const json::Value* account = accounts.find(entry.accountId);
  // Covers accounts that cannot be looked up; a missing account is the business of
  // requireExisting, which runs earlier.
  if (account == nullptr) return;
  const std::string_view code = json::stringMember(*account, "currency");
  if (code.empty() || code == entry.currency) return;
  // With USD as home and EUR as the tracked currency, a USD entry passes on a EUR card account but
  // not on a EUR cash account. A EUR entry on a USD account is refused.
  const bool homeEntryOnForeignAccount = entry.currency == household.home &&
                                         household.tracksForeign() && code == household.foreign &&
                                         json::stringMember(*account, "kind") != "cash";
  if (!homeEntryOnForeignAccount)
    fail("This account holds " + std::string(code) +
             "; pick a different account or log the transaction in " + std::string(code) + ".",
         "accountId");
}

// The rules see the entry before its tags; their tags follow the user's own.
void applyRules(const json::Value& draft, const json::Value& rules, const RuleMatcher& matcher,
                Transaction& entry) {
  std::optional<RuleMatch> match;
  // Without rules the matcher is not called, but the draft's tags are still read below.
  if (rules.IsArray() && !rules.Empty()) {
    json::Allocator scratch; // the entry shown to the matcher is not part of the result
    // The match outlives this block and its allocator, so it must not point into the entry built
    // here.
    match = matcher(buildRecord(entry, scratch), rules);
  }
  const json::Value* draftTags = json::member(draft, "tags");
  // Must stay ahead of the early return, or an entry that no rule matched would lose its tags.
  entry.tags = normalizedTags(draftTags ? tagTexts(*draftTags) : std::vector<std::string>());
  if (!match) return;
  // A rule's category or payee replaces the one from the draft, while an empty one leaves it
  // alone. A rule can hide an entry but cannot unhide it.
  if (!match->category.empty()) entry.category = match->category;
  if (!match->payee.empty()) entry.payee = match->payee;
  if (match->hidden) entry.hidden = true;
  if (!match->tags.empty()) {
    std::vector<std::string> combined = entry.tags;
    combined.insert(combined.end(), match->tags.begin(), match->tags.end());
    // The joined list is normalized again, so tags added by a rule meet the same treatment as the
    // user's.
    entry.tags = normalizedTags(combined);
  }
}

// Runs after applyRules, so the reserved check sees the category a rule may have set. An absent or
// empty list means an unsplit entry.
void readSplits(const json::Value& draft, Transaction& entry) {
  const json::Value* splits = json::arrayMember(draft, "splits");
  if (splits == nullptr || splits->Empty()) return;
  if (entry.type != "payment") fail("Only payments can be split into categories.", "splits");
  if (isReservedCategory(entry.category)) fail("This category cannot be split.", "splits");
  if (entry.foreignAmount) fail("A bi-currency transaction cannot be split.", "splits");
  double total = 0;
  for (const json::Value& part : splits->GetArray()) {
    if (!part.IsObject()) fail("Each split part needs a category and an amount.", "splits");
    std::string category = freeText(part, "category", "category", kNameLength, "splits");
    // The default comes before the reserved check, and a part without a category is kept instead
    // of refused.
    if (category.empty()) category = "other";
    if (isReservedCategory(category)) fail("Split parts cannot use a reserved category.", "splits");
    const double amount = draftNumber(part, "amount");
    if (!(amount > 0)) fail("Each split part needs a positive amount.", "splits");
    checkCeiling(amount, "splits", "That split amount looks too large, double-check it.");
    total += amount;
    entry.splits.push_back({std::move(category), amount});
  }
  // Counted after the loop, so a single part is refused even if it equals the total.
  if (entry.splits.size() < 2) fail("A split needs at least two parts.", "splits");
  // Half of the currency's smallest unit; the small slack absorbs binary rounding of the sum.
  const double tolerance = std::pow(10.0, -describeCurrency(entry.currency).decimals) / 2;
  if (std::fabs(total - entry.amount) > tolerance + 1e-9)
    fail("Split parts must add up to the total.", "splits");
}

} // namespace

// Takes the rule matcher as a parameter, so a caller can supply its own; validateTransaction
// passes matchCategoryRules.
json::Value validateTransactionWith(const json::Value& draft, const json::Value& settings,
                                    const json::Value& accounts, const json::Value& rules,
                                    const RuleMatcher& matcher, json::Allocator& allocator) {
  const Household household = readHousehold(settings);
  Transaction entry;

  entry.type = draftText(draft, "type");
  if (entry.type != "payment" && entry.type != "withdrawal" && entry.type != "income")
    fail("Transaction type must be payment, withdrawal, or income.", "type");
  const bool withdrawal = entry.type == "withdrawal";

  // A withdrawal is cash by definition, so a method in the draft is not read for it.
  entry.method = withdrawal ? std::string("cash") : draftText(draft, "method");
  if (entry.method != "cash" && entry.method != "card")
    fail("Payment method must be cash or card.", "method");

  entry.date = draftText(draft, "date");
  if (!isValidDate(entry.date)) fail(kDateRequired, "date");

  // Stored unchecked at first: the two readers below test it, each with its own message.
  entry.amount = draftNumber(draft, "amount");
  if (withdrawal)
    readWithdrawalAmounts(draft, household, entry);
  else
    readEntryAmounts(draft, household, entry);
  // Placed after both readers so that one check covers either path, including a foreign amount
  // they may have set.
  checkCeiling(entry.amount, "amount");
  if (entry.foreignAmount) checkCeiling(*entry.foreignAmount, "foreignAmount");

  entry.category = freeText(draft, "category", "category", kNameLength);
  // The default differs because "atm" is refused further down for anything but a withdrawal.
  if (entry.category.empty()) entry.category = withdrawal ? "atm" : "other";

  entry.payee = freeText(draft, "payee", "payee", kNameLength);
  entry.note = freeText(draft, "note", "note", kNoteLength);
  requireFormValue(draft, "importKey", "Enter the import key as text.");
  entry.importKey = draftText(draft, "importKey");
  entry.pending = json::isTrue(draft, "pending");

  // No account is a cash entry; a named one must exist, archived or not.
  requireFormValue(draft, "accountId", kNoSuchAccount);
  entry.accountId = draftText(draft, "accountId");
  Accounts(accounts).requireExisting(entry.accountId, "accountId");
  // Must follow the readers above, since it compares the account with the settled entry.currency.
  if (!withdrawal && !entry.accountId.empty())
    checkAccountCurrency(entry, household, Accounts(accounts));

  // The draft's tags are read inside applyRules, so a withdrawal is stored without tags.
  if (!withdrawal) applyRules(draft, rules, matcher, entry);

  readSplits(draft, entry);

  // Tested after the rules, so "atm" is refused whether the user or a rule chose it.
  if (!withdrawal && entry.category == "atm")
    fail("The ATM category is reserved for cash withdrawals — pick a spending category.",
         "category");

  if (const json::Value* attachments = json::member(draft, "attachments"))
    entry.attachments = normalizedAttachments(*attachments);
  // Lower-cased so that group names differing only in case are stored alike.
  if (!withdrawal) entry.group = jsLowerCase(freeText(draft, "group", "group", kNameLength));

  return buildRecord(entry, allocator);
}

json::Value validateTransaction(const json::Value& draft, const json::Value& settings,
                                const json::Value& accounts, const json::Value& rules,
                                json::Allocator& allocator) {
  return validateTransactionWith(draft, settings, accounts, rules, matchCategoryRules, allocator);
}

} // namespace quorrel
