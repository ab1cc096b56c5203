// Loading, describing and saving one occurrence.
#include "client/money/bills/occurrence_editor.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/occurrence_counting.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/home/display/typed_amounts.h"

#include <algorithm>
#include <cstdlib>

namespace quorrel::bills {
namespace {

// Turns one occurrence into editable input and turns the edited input back into a `setOccurrence`
// operation. loadOccurrenceInput and saveOccurrence take the same locale tag, since the amount
// travels between them as text in that locale's number format. occurrenceStatusLine and
// linkableEntries only read, and supply the status text and the entries that can be linked. Saving
// and clearing share occurrencePayload, which identifies the occurrence by bill id and date.
constexpr std::int64_t kLinkWindowDays = 14;
constexpr std::size_t kMostLinkable = 20;

json::Document occurrencePayload(std::string_view billId, std::string_view date) {
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", "setOccurrence", allocator);
  json::setMember(payload, "billId", billId, allocator);
  json::setMember(payload, "occurrenceDate", date, allocator);
  return payload;
}

} // namespace

OccurrenceInput loadOccurrenceInput(const json::Value& bill, const json::Value* payment,
                                    std::string_view date, std::string_view localeTag) {
  OccurrenceInput input;
  // The optional is tested and not the value, so a recorded amount of 0 is kept and does not fall
  // back to the schedule.
  const std::optional<double> recorded =
      payment ? json::numberMember(*payment, "amount") : std::nullopt;
  const double amount = recorded ? *recorded : amountAt(bill, date);
  input.amount = display::typedAmountText(amount, occurrenceCurrency(bill, payment), localeTag);
  input.paid = payment && json::isTrue(*payment, "paid");
  input.skipped = isSkipped(payment);
  input.paidDate = payment ? std::string(json::stringMember(*payment, "paidDate")) : std::string();
  if (input.paidDate.empty()) input.paidDate = std::string(date);
  if (payment) input.transactionId = std::string(json::stringMember(*payment, "transactionId"));
  return input;
}

std::string_view occurrenceStatusLine(const json::Value& bill, const json::Value* payment,
                                      std::string_view date, std::string_view today) {
  // Leaves only open occurrences dated today or earlier, so below, any date other than today is in
  // the past.
  if (isSkipped(payment) || countsAsPaid(bill, payment, date, today) || date > today) return {};
  const bool income = json::stringMember(bill, "direction") == "in";
  if (date == today) return income ? "Expected today." : "Due today.";
  return income ? "Not received yet." : "Overdue.";
}

std::vector<const json::Value*>
linkableEntries(const json::Value& bill, const json::Value& transactions, std::string_view date) {
  std::vector<std::pair<std::int64_t, const json::Value*>> near;
  if (!transactions.IsArray() || !isValidDate(date)) return {};
  const std::string_view type =
      json::stringMember(bill, "direction") == "in" ? "income" : "payment";
  const std::string_view accountId = json::stringMember(bill, "accountId");
  // Both ends are included: for 15 May the window runs from 1 May to 29 May.
  const std::string from = addDays(date, -kLinkWindowDays);
  const std::string to = addDays(date, kLinkWindowDays);
  for (const json::Value& entry : transactions.GetArray()) {
    const std::string_view day = json::stringMember(entry, "date");
    // Text comparison alone would let a malformed date that sorts inside the window through, and
    // daysBetween needs a real one.
    if (json::stringMember(entry, "type") != type || day < from || day > to || !isValidDate(day))
      continue;
    // A bill without an account accepts entries from any account.
    if (!accountId.empty() && json::stringMember(entry, "accountId") != accountId) continue;
    near.emplace_back(std::llabs(daysBetween(date, day)), &entry);
  }
  // Stable, so entries equally far before and after the date keep their document order. The limit
  // of 20 is applied after sorting, so it cuts off the most distant entries.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const json::Value*> entries;
  for (const auto& [distance, entry] : near) {
    if (entries.size() == kMostLinkable) break;
    entries.push_back(entry);
  }
  return entries;
}

// Collects every problem instead of stopping at the first. A refused value is left out of the
// payload, so the payload is complete only when ok() is true.
OccurrenceSave saveOccurrence(const json::Value& bill, std::string_view date,
                              const OccurrenceInput& input, std::string_view localeTag) {
  OccurrenceSave save;
  save.payload = occurrencePayload(json::stringMember(bill, "id"), date);
  auto& allocator = save.payload.GetAllocator();
  const bool autoCounted = json::isTrue(bill, "autoPay");
  // The amount text is not even read when skipping, so an unreadable amount cannot block a skip.
  if (!input.skipped) {
    const display::TypedNumber amount = display::readTypedNumber(input.amount, localeTag);
    if (!amount.readable() || amount.value < 0)
      save.errors.add("amount", "Enter the actual amount as a number of 0 or more.");
    else if (amount.value > kAmountCeiling)
      save.errors.add("amount", "That amount looks too large — double-check it.");
    else
      json::setMember(save.payload, "amount", amount.value, allocator);
  }
  json::setMemberBool(save.payload, "skipped", input.skipped, allocator);
  // For an autoPay bill the input's paid state is ignored and neither `paid` nor `paidDate` is
  // sent.
  if (!autoCounted) {
    // Skipping wins over a ticked paid state, so one save never sends both as true. The paid date
    // is checked only when it is going to be sent.
    const bool paid = input.paid && !input.skipped;
    json::setMemberBool(save.payload, "paid", paid, allocator);
    if (paid) {
      if (!isValidDate(input.paidDate))
        save.errors.add("paidDate", "Enter the date it was paid (YYYY-MM-DD).");
      else
        json::setMember(save.payload, "paidDate", input.paidDate, allocator);
    }
  }
  // An empty id unlinks: a skipped occurrence was paid by no entry.
  json::setMember(save.payload, "transactionId",
                  input.skipped ? std::string_view() : std::string_view(input.transactionId),
                  allocator);
  if (!save.errors.empty()) save.errors.closeWithGeneral();
  return save;
}

// Sends only the operation and the two identifying members; saveOccurrence, by contrast, always
// adds `skipped` and `transactionId`.
json::Document clearOccurrence(std::string_view billId, std::string_view date) {
  return occurrencePayload(billId, date);
}

} // namespace quorrel::bills
