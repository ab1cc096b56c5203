// One walk over a transaction's members.
#include "client/home/accounts/figures/ledger_entry.h"

#include "client/core/json_access.h"

#include <cstring>

namespace quorrel::accounts {
namespace {

// A transaction is read into plain fields in one pass over its members, and its signed effect on
// an account's balance is worked out from them. readLedgerEntry matches member names with named
// and fills the fields through takeText and takeNumber; ledgerEffect then needs only the filled
// entry, the account's currency and a fallback rate.
template <std::size_t N> bool named(std::string_view key, const char (&word)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

// The flag makes the first of duplicate members win, even when its value is of the wrong type.
void takeText(std::string_view& field, bool& seen, const json::Value& value) {
  if (seen) return;
  seen = true;
  field = json::asStringView(value);
}

void takeNumber(std::optional<double>& field, bool& seen, const json::Value& value) {
  if (seen) return;
  seen = true;
  // Any other type leaves the field empty, which ledgerEffect can tell from a stored 0.
  if (value.IsNumber()) field = value.GetDouble();
}

} // namespace

LedgerEntry readLedgerEntry(const json::Value& entry) {
  LedgerEntry fields;
  if (!entry.IsObject()) return fields;
  bool account = false, type = false, currency = false, amount = false, rate = false,
       foreign = false;
  for (const auto& member : entry.GetObject()) {
    const std::string_view key = json::asStringView(member.name);
    if (named(key, "accountId"))
      takeText(fields.accountId, account, member.value);
    else if (named(key, "type"))
      takeText(fields.type, type, member.value);
    else if (named(key, "currency"))
      takeText(fields.currency, currency, member.value);
    else if (named(key, "amount"))
      takeNumber(fields.amount, amount, member.value);
    else if (named(key, "rate"))
      takeNumber(fields.rate, rate, member.value);
    else if (named(key, "foreignAmount"))
      takeNumber(fields.foreignAmount, foreign, member.value);
  }
  return fields;
}

double ledgerEffect(const LedgerEntry& entry, std::string_view accountCurrency,
                    double defaultRate) {
  double sign = 0;
  if (entry.type == "income")
    sign = 1;
  else if (entry.type == "payment" || entry.type == "withdrawal")
    sign = -1;
  // Types other than the three above leave the balance alone.
  if (sign == 0) return 0;
  const double amount = entry.amount.value_or(0);
  if (entry.currency == accountCurrency) return sign * amount;
  // A foreign amount is used as it stands, ahead of any rate, so it must already be in the
  // account's currency.
  if (entry.foreignAmount) return sign * *entry.foreignAmount;
  double rate = entry.rate.value_or(0);
  // The negated test also catches NaN. If the default is no better, the effect is 0 rather than a
  // division by zero.
  if (!(rate > 0)) rate = defaultRate;
  if (!(rate > 0)) return 0;
  // The rate is entry currency per unit of account currency: a payment of 50 at 1.25 gives -40.
  return sign * amount / rate;
}

} // namespace quorrel::accounts
