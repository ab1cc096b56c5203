// Reconciling an account to a statement balance, re-applying that balance, and booking the gap
// between counted cash and the cash ledger.
#include "client/core/bills/counted_occurrences.h"
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/number_text.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <cmath>
#include <string>

namespace quorrel::operations::accounts {
namespace {

// Brings an account into line with a known balance: one from a statement, entered now or stored
// earlier, or a count of cash. The two statement operations get their account from
// statementAccount, change it in place and mark it as changed. The cash operation leaves the
// account record alone and appends a transaction for the difference, so the ledger itself explains
// the correction.
constexpr std::string_view kAssetRefused =
    "A manual asset tracks a value history, not a bank balance.";

// The result refers into the writable accounts list, so callers edit the stored record and must
// mark it themselves. The edit right is checked before the kind.
json::Value& statementAccount(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "account");
  json::Value* account = findById(writableList(context, "accounts"), id);
  if (!account) failMissingRecord("Account not found.");
  requireEditRight(*account, context.userKey);
  if (json::stringMember(*account, "kind") == "asset") validation::fail(kAssetRefused);
  return *account;
}

// The cash ledger: the account's balance with the occurrences of its bills that were counted but
// never booked.
double cashLedger(const json::Value& document, const json::Value& account) {
  // Holds the memory of the generated occurrences, keeping them out of the household document. It
  // is declared before `entries` because it must outlive them.
  json::Document scratch;
  const json::Value entries =
      bills::billEntriesForAccount(document, account, localToday(), scratch.GetAllocator());
  // With a balance of 100 and one unbooked bill payment of 30, the effect is -30 and the ledger
  // comes to 70.
  double ledger = accountBalance(document, account);
  for (const json::Value& entry : entries.GetArray())
    ledger += signedEffect(entry, account, settingsOf(document));
  return ledger;
}

} // namespace

void reconcileAccount(OperationContext& context) {
  const json::Value* given = json::member(context.payload, "balance");
  // The order matters: GetDouble may only be called once the value is known to be a number.
  if (!given || !given->IsNumber() || !std::isfinite(given->GetDouble()))
    validation::fail("Enter the balance your statement shows.", "balance");
  const double balance = given->GetDouble();
  // The limit applies to the size of the balance, since a statement may show a negative one.
  if (std::fabs(balance) > kAmountCeiling)
    validation::fail("That balance looks too large. Double-check it.");
  const std::string asOf = textArgument(context.payload, "asOf");
  if (asOf.empty()) validation::fail("Missing reconcile date.", "asOf");

  json::Value& account = statementAccount(context);
  reconcileAccountTo(context.document, account, balance, asOf, context.allocator());
  markRecord(context, "accounts", account);
  setResult(context, "account", account);
}

void reReconcileAccount(OperationContext& context) {
  json::Value& account = statementAccount(context);
  const std::optional<double> balance = json::numberMember(account, "reconciledBalance");
  const std::string date(json::stringMember(account, "reconciledOn"));
  // Tests whether a balance is stored, not its value, so a reconciled balance of 0 can be
  // re-applied.
  if (!balance || date.empty())
    validation::fail("This account has no reconciled balance to re-apply.");
  // Solved again from the entries as they are now. The stored balance and date are not written
  // here, so the same pair can be re-applied after later edits.
  json::setMember(account, "openingBalance",
                  solvedOpeningBalance(context.document, account, *balance, date),
                  context.allocator());
  markRecord(context, "accounts", account);
}

void reconcileCash(OperationContext& context) {
  const double counted = numberArgument(context.payload, "amount");
  // Negated so that NaN is refused along with negative amounts. Zero passes, as having no cash is
  // a valid count.
  if (!(counted >= 0)) validation::fail("Enter the amount of cash you currently have on hand.");
  if (counted > kAmountCeiling) validation::fail("That amount looks too large. Double-check it.");
  const std::string id = requireRecordId(context.payload, "account");
  const json::Value* account = findById(listOf(context.document, "accounts"), id);
  if (!account) failMissingRecord("Account not found.");
  if (!isCashAccount(*account))
    validation::fail("Only cash accounts reconcile to a counted amount.");

  // Positive when there is more cash than the ledger shows. Counting 50 against a ledger of 62.5
  // gives -12.5, booked as a payment of 12.5; counting 70 gives 7.5, booked as income.
  const double gap = roundTo4Decimals(counted - cashLedger(context.document, *account));
  // Less than half a cent counts as agreement: no entry is added and no result is set.
  if (std::fabs(gap) < 0.005) return;
  json::Allocator& allocator = context.allocator();
  json::Value entry(rapidjson::kObjectType);
  json::setMember(entry, "id", newId(), allocator);
  json::setMember(entry, "type", gap < 0 ? "payment" : "income", allocator);
  json::setMember(entry, "method", "cash", allocator);
  json::setMember(entry, "date", localToday(), allocator);
  // The sign is already carried by `type`, so the amount is stored without it.
  json::setMember(entry, "amount", std::fabs(gap), allocator);
  json::setMember(entry, "currency", json::stringMember(*account, "currency"), allocator);
  json::setMember(entry, "category", "untracked", allocator);
  json::setMember(entry, "note", "Cash reconciliation", allocator);
  json::setMember(entry, "accountId", id, allocator);
  json::setMember(entry, "createdAt", nowTimestamp(), allocator);
  setResult(context, "transaction", appendRecord(context, "transactions", std::move(entry)));
}

} // namespace quorrel::operations::accounts
