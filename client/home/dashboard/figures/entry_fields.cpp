// One walk over a transaction's members instead of a lookup per field: the dashboard reads every
// transaction of the household, so the lookups would dominate its time.
#include "client/home/dashboard/figures/entry_fields.h"

#include "client/core/json_access.h"

#include <cstring>

namespace quorrel::dashboard {
namespace {

// A key of known length against a word of that length: a fixed-size compare the compiler inlines.
template <std::size_t N> bool is(std::string_view key, const char (&word)[N]) {
  // The caller must have checked the length already, as memcmp reads N - 1 bytes from the key
  // whatever its size. N counts the literal's closing zero, so for "type" N is 5 and four bytes
  // are compared.
  return std::memcmp(key.data(), word, N - 1) == 0;
}

// Checks the length first, which makes it fit for text of any size, including an empty view.
template <std::size_t N> bool equals(std::string_view text, const char (&word)[N]) {
  return text.size() == N - 1 && is(text, word);
}

std::optional<double> numberOf(const json::Value& value) {
  return value.IsNumber() ? std::optional<double>(value.GetDouble()) : std::nullopt;
}

} // namespace

// Anything but an object gives the defaults. If a key occurs twice, the later one usually replaces
// the earlier.
EntryFields readEntryFields(const json::Value& entry) {
  EntryFields fields;
  if (!entry.IsObject()) return fields;
  for (const auto& member : entry.GetObject()) {
    const std::string_view key = json::asStringView(member.name);
    const json::Value& value = member.value;
    // The key's length picks the few words it could be, so most keys are dismissed without
    // comparing text. A new field must go under the case of its exact length, or is() would
    // compare the wrong number of bytes.
    switch (key.size()) {
    case 4:
      if (is(key, "type"))
        fields.type = json::asStringView(value);
      else if (is(key, "date"))
        fields.date = json::asStringView(value);
      else if (is(key, "rate"))
        fields.rate = numberOf(value).value_or(0);
      else if (is(key, "tags") && value.IsArray())
        fields.tags = &value;
      break;
    case 5:
      if (is(key, "group")) fields.group = json::asStringView(value);
      break;
    case 6:
      if (is(key, "amount")) {
        // A missing or wrong-typed amount reads as 0, so amountIsNumber is what tells it from a
        // stored 0.
        fields.amount = numberOf(value).value_or(0);
        fields.amountIsNumber = value.IsNumber();
      } else if (is(key, "hidden")) {
        fields.hidden = value.IsTrue();
      } else if (is(key, "method")) {
        fields.method = json::asStringView(value);
      } else if (is(key, "splits") && value.IsArray()) {
        fields.splits = &value;
      }
      break;
    case 8:
      if (is(key, "category"))
        fields.category = json::asStringView(value);
      else if (is(key, "currency"))
        fields.currency = json::asStringView(value);
      break;
    case 9:
      if (is(key, "accountId"))
        fields.accountId = json::asStringView(value);
      else if (is(key, "createdAt"))
        fields.createdAt = json::asStringView(value);
      break;
    case 13:
      if (is(key, "foreignAmount")) fields.foreignAmount = numberOf(value);
      break;
    default:
      break;
    }
  }
  return fields;
}

bool isSpending(const EntryFields& entry) {
  return equals(entry.type, "payment") && !equals(entry.category, "atm") &&
         !equals(entry.category, "interest") && !entry.hidden;
}

// The steps run from the most exact source to the least: the entry's own currency, its recorded
// foreign amount, its own rate, then the default rate.
double effectOnAccount(const EntryFields& entry, std::string_view accountCurrency,
                       double defaultRate) {
  double sign = 0;
  if (equals(entry.type, "income"))
    sign = 1;
  else if (equals(entry.type, "payment") || equals(entry.type, "withdrawal"))
    sign = -1;
  // A type that is none of the three leaves the balance alone, whatever its amount.
  if (sign == 0) return 0;
  if (entry.currency == accountCurrency) return sign * entry.amount;
  if (entry.foreignAmount) return sign * *entry.foreignAmount;
  const double rate = entry.rate > 0 ? entry.rate : defaultRate;
  // Written as a negation so that a rate that is not a number is refused along with zero and
  // negative ones, before the division.
  if (!(rate > 0)) return 0;
  // The rate is entry currency per unit of account currency: a payment of 50 at a rate of 1.25
  // takes 40 off the account.
  return sign * entry.amount / rate;
}

} // namespace quorrel::dashboard
