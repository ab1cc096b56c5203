// Decisions on one review row, each leaving the row reviewed once nothing is missing.
#include "client/money/import/row_decisions.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"

#include <cmath>

namespace quorrel::statement {
namespace {

// Returns null for an empty id, a list that is not an array or an id not found, so callers treat
// "not chosen" and "no longer there" alike.
const json::Value* accountById(const json::Value& accounts, std::string_view id) {
  if (id.empty() || !accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

// A decided row that has all it needs counts as assigned; an undecided one goes by its category.
void settle(ReviewRow& row, const json::Value& accounts, std::string_view accountId) {
  if (row.isAtm || row.isTransfer) {
    // For a decided row this only ever sets `reviewed`. It does not clear it when a detail goes
    // missing again.
    if (!missingDetails(row, accounts, accountId).any()) row.reviewed = true;
  } else {
    // Here the flag follows the category both ways, so a row unmarked as ATM or transfer while
    // still Other becomes open again.
    row.reviewed = !isOtherCategory(row.category);
  }
}

} // namespace

MissingDetails missingDetails(const ReviewRow& row, const json::Value& accounts,
                              std::string_view accountId) {
  MissingDetails missing;
  if (!row.isAtm && !row.isTransfer) return missing;
  const json::Value* source = accountById(accounts, accountId);
  // Until a target account is known, the row's own currency stands in for the account's.
  const std::string_view sourceCurrency =
      source ? json::stringMember(*source, "currency") : std::string_view(row.currency);
  const json::Value* destination =
      accountById(accounts, row.isAtm ? row.toAccountId : row.transferAccountId);
  // An ATM row must land in a cash account, and a transfer must not point back at the account
  // being imported. A destination that breaks this counts as not chosen.
  if (!destination || (row.isAtm && !isCashAccount(*destination)) ||
      (row.isTransfer && json::stringMember(*destination, "id") == accountId)) {
    missing.account = true;
    // Without an account the fee is only missing for ATM rows, which always land in cash.
    missing.fee = row.isAtm && !(row.fee > 0) && !row.noFee;
    // Whether a received amount is needed depends on the destination's currency, so it is not
    // reported until there is a destination.
    return missing;
  }
  missing.received =
      json::stringMember(*destination, "currency") != sourceCurrency && !(row.toAmount > 0);
  // A fee of 0 counts as unanswered for cash: either a positive fee or `noFee` settles it. A
  // transfer to a non-cash account never needs one.
  missing.fee = (row.isAtm || isCashAccount(*destination)) && !(row.fee > 0) && !row.noFee;
  return missing;
}

// Units paid per unit received. Paying 220 for 100 received with a fee of 10 gives (220 - 10) /
// 100 = 2.10 when the fee was taken at the source, and 220 / (100 + 10) = 2.00 at the destination.
// A source fee that eats the whole amount is ignored.
double effectiveRate(double amount, double received, double fee, FeeSide side) {
  if (!(received > 0)) return 0;
  if (!(fee > 0)) return amount / received;
  if (side == FeeSide::Source)
    return amount - fee > 0 ? (amount - fee) / received : amount / received;
  return amount / (received + fee);
}

// Returns 0 when there is no usable rate, for example before a received amount is entered.
double rowRate(const ReviewRow& row) {
  const double rate = effectiveRate(row.size(), row.toAmount, row.fee, row.feeSide);
  return rate > 0 && std::isfinite(rate) ? rate : 0;
}

void markTransfer(ReviewRow& row, bool transfer, const json::Value& accounts,
                  std::string_view accountId) {
  // Transfer and ATM exclude each other, so marking one clears the other's flag and account. The
  // flags must be final before settle, which reads them.
  row.isTransfer = transfer;
  if (transfer) {
    row.isAtm = false;
    row.suggestedAtm = false;
    row.toAccountId.clear();
  } else {
    row.transferAccountId.clear();
  }
  settle(row, accounts, accountId);
}

void markAtm(ReviewRow& row, bool atm, const json::Value& accounts, std::string_view accountId) {
  row.isAtm = atm;
  if (atm) {
    row.isTransfer = false;
    row.transferAccountId.clear();
    row.suggestedAtm = false;
    // An account already chosen is kept if it still exists. Otherwise the first active cash
    // account in the row's currency is filled in, and without one the account stays missing.
    if (!accountById(accounts, row.toAccountId) && accounts.IsArray())
      for (const json::Value& account : accounts.GetArray())
        if (isCashAccount(account) && isActiveAccount(account) &&
            json::stringMember(account, "currency") == row.currency) {
          row.toAccountId = std::string(json::stringMember(account, "id"));
          break;
        }
  } else {
    row.toAccountId.clear();
  }
  settle(row, accounts, accountId);
}

void setOtherAccount(ReviewRow& row, std::string_view otherId, const json::Value& accounts,
                     std::string_view accountId) {
  (row.isAtm ? row.toAccountId : row.transferAccountId) = std::string(otherId);
  settle(row, accounts, accountId);
}

void setReceived(ReviewRow& row, double received, const json::Value& accounts,
                 std::string_view accountId) {
  // Negative, infinite and NaN input all become 0, which missingDetails reads as not entered.
  row.toAmount = received > 0 && std::isfinite(received) ? received : 0;
  settle(row, accounts, accountId);
}

void setFee(ReviewRow& row, double fee, FeeSide side, const json::Value& accounts,
            std::string_view accountId) {
  row.fee = fee > 0 && std::isfinite(fee) ? fee : 0;
  row.feeSide = side;
  // A positive fee and `noFee` never stand together: entering one withdraws the other, here and in
  // setNoFee. A fee of 0 leaves `noFee` as it was.
  if (row.fee > 0) row.noFee = false;
  settle(row, accounts, accountId);
}

void setNoFee(ReviewRow& row, bool noFee, const json::Value& accounts, std::string_view accountId) {
  row.noFee = noFee;
  if (noFee) row.fee = 0;
  settle(row, accounts, accountId);
}

} // namespace quorrel::statement
