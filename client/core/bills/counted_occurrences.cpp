// Counted occurrences and the balance entries made from them.
#include "client/core/bills/counted_occurrences.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/occurrence_counting.h"
#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"

namespace quorrel::bills {
namespace {

// Turns bill occurrences that count as paid into transaction-like entries for account balances.
// Both counting functions pass their bills to addCounted, which filters the occurrences and fills
// in amount and currency; billEntry then makes the JSON, and the two billEntries functions do this
// for one account or for a list of them. A CountedOccurrence points into the bills and payments it
// came from, so those must outlive it. Entry ids are built from the bill and the date, and
// parseRecurringEntryId takes them apart again.
constexpr std::string_view kEntryPrefix = "recurring-";
constexpr std::string_view kEpoch = "1970-01-01";

void addCounted(const json::Value& bill, const PaymentIndex& payments, std::string_view from,
                std::string_view to, std::string_view today,
                std::vector<CountedOccurrence>& counted) {
  const std::string_view billId = json::stringMember(bill, "id");
  for (std::string& date : occurrences(bill, from, to)) {
    const json::Value* payment = payments.find(billId, date);
    if (!countsAsPaid(bill, payment, date, today)) continue;
    // An occurrence whose payment names a transaction gets no entry, so that it does not count in
    // addition to that transaction.
    if (payment && !json::stringMember(*payment, "transactionId").empty()) continue;
    CountedOccurrence occurrence;
    occurrence.bill = &bill;
    occurrence.payment = payment;
    occurrence.amount = occurrenceAmount(bill, payment, date);
    occurrence.currency = occurrenceCurrency(bill, payment);
    // Moved last, because the calls above still read `date`.
    occurrence.date = std::move(date);
    counted.push_back(std::move(occurrence));
  }
}

const json::Value& listOf(const json::Value& document, std::string_view name) {
  const json::Value* list = json::arrayMember(document, name);
  // A missing list becomes an empty array, so callers can pass the result on without a null check.
  return list ? *list : json::emptyArray();
}

} // namespace

// Covers the active bills whatever their account, over the range given, whereas countedForAccount
// takes one account's bills and derives the start itself.
std::vector<CountedOccurrence> countedOccurrences(const json::Value& bills,
                                                  const PaymentIndex& payments,
                                                  std::string_view from, std::string_view to,
                                                  std::string_view today) {
  std::vector<CountedOccurrence> counted;
  if (!bills.IsArray()) return counted;
  for (const json::Value& bill : bills.GetArray())
    if (bill.IsObject() && isActive(bill)) addCounted(bill, payments, from, to, today, counted);
  return counted;
}

std::vector<CountedOccurrence> countedForAccount(const json::Value& bills,
                                                 const PaymentIndex& payments,
                                                 const json::Value& account,
                                                 std::string_view today) {
  std::vector<CountedOccurrence> counted;
  if (!bills.IsArray() || !account.IsObject() || !isActive(account)) return counted;
  const std::string_view accountId = json::stringMember(account, "id");
  // Without this, an account with an empty id would match bills whose accountId is empty.
  if (accountId.empty()) return counted;
  const std::string_view reconciledOn = json::stringMember(account, "reconciledOn");
  // Counting starts the day after the reconciliation: 2024-05-31 gives 2024-06-01, so occurrences
  // up to the reconciled day are left out. Without a valid date it starts at the epoch.
  const std::string from = isValidDate(reconciledOn) ? addDays(reconciledOn, 1) : kEpoch.data();
  for (const json::Value& bill : bills.GetArray())
    if (bill.IsObject() && isActive(bill) && json::stringMember(bill, "accountId") == accountId)
      addCounted(bill, payments, from, today, today, counted);
  return counted;
}

json::Value billEntry(const CountedOccurrence& occurrence, std::string_view accountId,
                      json::Allocator& allocator) {
  const json::Value& bill = *occurrence.bill;
  json::Value entry(rapidjson::kObjectType);
  // The id depends only on bill and date, so the same occurrence gets the same id each time: bill
  // "rent" on 2024-06-01 gives "recurring-rent-2024-06-01". A change of this form must be matched
  // in parseRecurringEntryId.
  json::setMember(entry, "id",
                  std::string(kEntryPrefix)
                      .append(json::stringMember(bill, "id"))
                      .append(1, '-')
                      .append(occurrence.date),
                  allocator);
  // Any direction other than "in", including a missing one, makes a payment.
  json::setMember(entry, "type",
                  json::stringMember(bill, "direction") == "in" ? "income" : "payment", allocator);
  json::setMember(entry, "method", "card", allocator);
  json::setMember(entry, "date", occurrence.date, allocator);
  json::setMember(entry, "amount", occurrence.amount, allocator);
  json::setMember(entry, "currency", occurrence.currency, allocator);
  json::setMember(entry, "category", json::stringMember(bill, "category"), allocator);
  json::setMember(entry, "accountId", accountId, allocator);
  // Derived from the occurrence's date and not from the clock, so building the entry again gives
  // the same value.
  json::setMember(entry, "createdAt", occurrence.date + "T00:00:00.000Z", allocator);
  return entry;
}

json::Value billEntriesForAccount(const json::Value& document, const json::Value& account,
                                  std::string_view today, json::Allocator& allocator) {
  json::Value entries(rapidjson::kArrayType);
  // The index is built over the document's own payments, so `document` has to stay unchanged while
  // the entries are made.
  const PaymentIndex payments(listOf(document, "billPayments"));
  const std::string_view accountId = json::stringMember(account, "id");
  for (const CountedOccurrence& occurrence :
       countedForAccount(listOf(document, "bills"), payments, account, today))
    entries.PushBack(billEntry(occurrence, accountId, allocator), allocator);
  return entries;
}

json::Value billEntriesForBalances(const json::Value& bills, const json::Value& payments,
                                   const json::Value& accounts, std::string_view today,
                                   json::Allocator& allocator) {
  json::Value entries(rapidjson::kArrayType);
  if (!accounts.IsArray()) return entries;
  // One index serves all the accounts, so the payments are not indexed again for each.
  const PaymentIndex index(payments);
  for (const json::Value& account : accounts.GetArray()) {
    const std::string_view accountId = json::stringMember(account, "id");
    for (const CountedOccurrence& occurrence : countedForAccount(bills, index, account, today))
      entries.PushBack(billEntry(occurrence, accountId, allocator), allocator);
  }
  return entries;
}

std::optional<RecurringEntryId> parseRecurringEntryId(std::string_view id) {
  constexpr std::size_t kDateLength = 10;
  if (!id.starts_with(kEntryPrefix)) return std::nullopt;
  const std::string_view rest = id.substr(kEntryPrefix.size());
  // The least that can follow the prefix is one character of bill id, a dash and the ten of the
  // date, 12 in all. This also keeps the subtractions below from wrapping around;
  // "recurring--2024-06-01", with no bill id, leaves 11 and is refused.
  if (rest.size() < kDateLength + 2) return std::nullopt;
  // The date is cut from the end because a bill id may itself contain dashes: "a-b-2024-06-01" has
  // 14 characters, so the date is the last 10 and the id the first 14 - 10 - 1 = 3, "a-b".
  const std::string_view date = rest.substr(rest.size() - kDateLength);
  if (!isValidDate(date) || rest[rest.size() - kDateLength - 1] != '-') return std::nullopt;
  return RecurringEntryId{std::string(rest.substr(0, rest.size() - kDateLength - 1)),
                          std::string(date)};
}

} // namespace quorrel::bills
