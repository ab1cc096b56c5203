// Signed effects, balances and the solved opening balance.
#include "client/core/operations/accounts/account_balances.h"

#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/operation_support.h"

#include <optional>

namespace quorrel::operations {
namespace {

constexpr json::SizeType kReconcileHistoryLimit = 24;

// Zero marks a type that does not move the balance; signedEffect then stops before looking at
// amounts or rates.
double signOf(std::string_view type) {
  if (type == "income") return 1;
  if (type == "payment" || type == "withdrawal") return -1;
  return 0;
}

// The effects of the account's entries and transfers; with a date, only those on or before it
// and only entries that are no longer pending.
double ledgerEffects(const json::Value& document, const json::Value& account,
                     std::optional<std::string_view> upTo) {
  const std::string_view id = json::stringMember(account, "id");
  const json::Value& settings = settingsOf(document);
  double total = 0;
  for (const json::Value& entry : listOf(document, "transactions").GetArray()) {
    if (json::stringMember(entry, "accountId") != id) continue;
    // Dates are compared as text, which follows the calendar for year-first, zero-padded dates:
    // "2024-02-29" sorts before "2024-03-01".
    if (upTo && (json::isTrue(entry, "pending") || json::stringMember(entry, "date") > *upTo))
      continue;
    total += signedEffect(entry, account, settings);
  }
  for (const json::Value& transfer : listOf(document, "transfers").GetArray()) {
    if (upTo && json::stringMember(transfer, "date") > *upTo) continue;
    // No account check is needed here: transferEffect gives 0 for a transfer that does not touch
    // the account.
    total += transferEffect(transfer, id);
  }
  return total;
}

} // namespace

// Tries the sources in order: the amount itself in the same currency, then `foreignAmount`, then
// the entry's rate, then the default rate from the settings.
double signedEffect(const json::Value& entry, const json::Value& account,
                    const json::Value& settings) {
  const double sign = signOf(json::stringMember(entry, "type"));
  if (sign == 0) return 0;
  const double amount = json::numberMember(entry, "amount").value_or(0);
  if (json::stringMember(entry, "currency") == json::stringMember(account, "currency"))
    return sign * amount;
  // Taken as already being in the account's currency, so no rate is applied.
  if (auto foreignAmount = json::numberMember(entry, "foreignAmount")) return sign * *foreignAmount;
  double rate = json::numberMember(entry, "rate").value_or(0);
  // Written as a negated comparison so that NaN is refused along with zero and negative rates.
  if (!(rate > 0)) rate = json::numberMember(settings, "defaultRate").value_or(0);
  // With no usable rate the entry counts as nothing; the unconverted amount would be in the wrong
  // currency.
  if (!(rate > 0)) return 0;
  // The rate is entry currency per unit of account currency, hence the division: a payment of 150
  // at 1.5 gives -100.
  return sign * amount / rate;
}

// An amount of 100 with a `toAmount` of 90 is -100 for the sender and +90 for the receiver. The
// two sides are tested separately, so a transfer from an account to itself counts both.
double transferEffect(const json::Value& transfer, std::string_view accountId) {
  double effect = 0;
  if (json::stringMember(transfer, "fromAccountId") == accountId)
    effect -= json::numberMember(transfer, "amount").value_or(0);
  if (json::stringMember(transfer, "toAccountId") == accountId) {
    auto received = json::numberMember(transfer, "toAmount");
    effect += received ? *received : json::numberMember(transfer, "amount").value_or(0);
  }
  return effect;
}

double accountBalance(const json::Value& document, const json::Value& account) {
  const double opening = json::numberMember(account, "openingBalance").value_or(0);
  if (json::stringMember(account, "kind") == "asset") return opening;
  // No date is passed, so pending and future-dated entries are included, unlike in
  // solvedOpeningBalance.
  return opening + ledgerEffects(document, account, std::nullopt);
}

double solvedOpeningBalance(const json::Value& document, const json::Value& account, double balance,
                            std::string_view date) {
  // With a statement balance of 500 and effects of +120 up to the date, the opening balance is
  // 380. The stored opening balance plays no part, so solving twice gives the same result.
  return balance - ledgerEffects(document, account, date);
}

void reconcileAccountTo(const json::Value& document, json::Value& account, double balance,
                        std::string_view date, json::Allocator& allocator) {
  json::setMember(account, "reconciledBalance", balance, allocator);
  json::setMember(account, "reconciledOn", date, allocator);
  json::Value* history = json::arrayMember(account, "reconcileHistory");
  if (!history) {
    json::setMember(account, "reconcileHistory", json::Value(rapidjson::kArrayType), allocator);
    history = json::arrayMember(account, "reconcileHistory");
  }
  setDatedPoint(*history, date, "balance", balance, allocator);
  // The points are sorted by date, so the front holds the oldest: a 25th point pushes out the
  // earliest one.
  while (history->Size() > kReconcileHistoryLimit)
    history->Erase(history->Begin());
  // Afterwards accountBalance gives the statement balance plus whatever is pending or dated later.
  json::setMember(account, "openingBalance", solvedOpeningBalance(document, account, balance, date),
                  allocator);
}

} // namespace quorrel::operations
