// Turning transactions, transfers and bill occurrences into calendar entries.
#include "client/money/calendar/figures/month_events.h"

#include "client/core/bills/payment_index.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/category_groups.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/bills/figures/occurrence_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

namespace quorrel::calendar {
namespace {

// Turns a date range's bill occurrences, transfers and transactions into one list of calendar
// entries, appended kind by kind rather than merged by date. Each kind has its own builder, which
// settles the type, direction, signed home amount, groups and accounts and assembles the
// lower-cased search text. The group map and account names are looked up once per call and shared
// by the builders. Entries point back into the household's records, so those must outlive the
// list.
void addWords(std::string& search, std::string_view text) {
  if (text.empty()) return;
  if (!search.empty()) search += ' ';
  for (const char c : text)
    search += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void addAmount(std::string& search, double amount) {
  char text[64];
  // Two decimals are written, so 12.5 becomes "12.50" and is found by "12.5" as well. A number too
  // long for the buffer is cut off, not written past its end.
  std::snprintf(text, sizeof text, "%.2f", amount);
  addWords(search, text);
}

std::vector<std::string_view> tagsOf(const json::Value& record) {
  std::vector<std::string_view> tags;
  if (const json::Value* list = json::arrayMember(record, "tags"))
    for (const json::Value& tag : list->GetArray())
      if (tag.IsString()) tags.push_back(json::asStringView(tag));
  return tags;
}

const json::Value& groupMap(const operations::FinanceData& data) {
  const json::Value* groups = json::objectMember(data.settings(), "categoryGroups");
  // The fallback lets the builders look up groups without testing for a missing map.
  return groups ? *groups : json::emptyObject();
}

std::unordered_map<std::string_view, std::string_view>
accountNames(const operations::FinanceData& data) {
  std::unordered_map<std::string_view, std::string_view> names;
  // Names and ids are views into the account records. If two accounts share an id, the later name
  // wins.
  for (const json::Value& account : data.accounts().GetArray())
    if (account.IsObject())
      names[json::stringMember(account, "id")] = json::stringMember(account, "name");
  return names;
}

CalendarEvent billEvent(const bills::Occurrence& occurrence,
                        const display::CurrencyConverter& converter, const json::Value& groups) {
  const json::Value& bill = *occurrence.bill;
  CalendarEvent event;
  event.kind = EventKind::Bill;
  // The date keeps occurrences of one bill apart: bill "b7" on 2024-03-01 becomes
  // "bill-b7-2024-03-01".
  event.id = "bill-" + std::string(json::stringMember(bill, "id")) + "-" + occurrence.date;
  event.date = occurrence.date;
  event.typeId = occurrence.income ? "income" : "bill";
  event.category = std::string(baseCategory(json::stringMember(bill, "category")));
  event.direction = occurrence.income ? Direction::In : Direction::Out;
  const double home =
      bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
  // The sign comes from the income flag: a home value of 50 counts as 50 for income and -50 for a
  // bill to pay.
  event.amountHome = occurrence.income ? home : -home;
  event.amount = occurrence.amount;
  event.currency = occurrence.currency;
  event.label = std::string(json::stringMember(bill, "name"));
  event.categories = {event.category};
  // A bill without a group of its own is in its category's first group.
  std::string group(json::stringMember(bill, "group"));
  if (group.empty()) group = firstGroupOf(groups, event.category);
  // Without a group the list stays empty, and an empty list matches no chosen group, so any group
  // filter hides the bill. The same holds for the account below.
  if (!group.empty()) event.groups = {group};
  event.tags = tagsOf(bill);
  const std::string_view account = json::stringMember(bill, "accountId");
  if (!account.empty()) event.accounts = {account};
  event.status = occurrence.status;
  event.estimate = json::isTrue(bill, "estimate");
  addWords(event.search, event.label);
  addWords(event.search, group);
  addWords(event.search, json::stringMember(bill, "note"));
  addWords(event.search, event.category);
  addAmount(event.search, occurrence.amount);
  event.record = &bill;
  return event;
}

CalendarEvent transferEvent(const json::Value& transfer,
                            const display::CurrencyConverter& converter,
                            const std::unordered_map<std::string_view, std::string_view>& names) {
  CalendarEvent event;
  event.kind = EventKind::Transfer;
  event.id = std::string(json::stringMember(transfer, "id"));
  event.date = std::string(json::stringMember(transfer, "date").substr(0, 10));
  event.typeId = "withdraw";
  // Transfers take this fixed category and get no groups, so they pass a category filter only if
  // it lists "transfer" and fail any group filter.
  event.category = "transfer";
  event.categories = {"transfer"};
  event.direction = Direction::Neutral;
  event.amount = json::numberMember(transfer, "amount").value_or(0);
  event.currency = json::stringMember(transfer, "currency");
  const double fee = json::numberMember(transfer, "fee").value_or(0);
  // Only the fee touches the day's net, since the amount moves between accounts: sending 100 with
  // a fee of 2 in the home currency counts as -2. Without a positive fee both home values stay 0.
  if (fee > 0) {
    std::string_view feeCurrency = json::stringMember(transfer, "feeCurrency");
    // A fee without a currency of its own is taken to be in the destination's currency, and
    // failing that in the transfer's.
    if (feeCurrency.empty()) feeCurrency = json::stringMember(transfer, "toCurrency");
    if (feeCurrency.empty()) feeCurrency = event.currency;
    event.feeHome = bills::homeValue(converter, fee, feeCurrency, event.date);
    event.amountHome = -event.feeHome;
  }
  const std::string_view from = json::stringMember(transfer, "fromAccountId");
  const std::string_view to = json::stringMember(transfer, "toAccountId");
  // Both ends are listed, so a filter on either account finds the transfer.
  event.accounts = {from, to};
  const auto nameOf = [&](std::string_view id) {
    const auto found = names.find(id);
    // An id with no matching account is shown as it is, so the label still tells the two ends
    // apart.
    return found == names.end() ? id : found->second;
  };
  event.label = std::string(nameOf(from)) + " \u2192 " + std::string(nameOf(to));
  event.tags = tagsOf(transfer);
  addWords(event.search, event.label);
  addWords(event.search, json::stringMember(transfer, "note"));
  addAmount(event.search, event.amount);
  event.record = &transfer;
  return event;
}

CalendarEvent transactionEvent(const json::Value& entry,
                               const display::CurrencyConverter& converter,
                               const json::Value& groups) {
  CalendarEvent event;
  event.kind = EventKind::Transaction;
  event.id = std::string(json::stringMember(entry, "id"));
  event.date = std::string(json::stringMember(entry, "date").substr(0, 10));
  const std::string_view type = json::stringMember(entry, "type");
  event.category = std::string(baseCategory(json::stringMember(entry, "category")));
  // The category is tested before the type, so an untracked income gets type "untracked" while its
  // direction below is still In. A payment whose method is missing or anything other than "cash"
  // counts as card.
  if (event.category == "untracked")
    event.typeId = "untracked";
  else if (type == "withdrawal")
    event.typeId = "withdraw";
  else if (type == "income")
    event.typeId = "income";
  else
    event.typeId = json::stringMember(entry, "method") == "cash" ? "cash" : "card";
  // Any type other than these two, an empty one included, is treated as money going out.
  event.direction = type == "income"       ? Direction::In
                    : type == "withdrawal" ? Direction::Neutral
                                           : Direction::Out;
  event.amount = json::numberMember(entry, "amount").value_or(0);
  event.currency = json::stringMember(entry, "currency");
  // A withdrawal skips this and keeps the default 0, so taking out cash does not count as spending
  // in the day's net.
  if (type != "withdrawal") {
    const double home = converter.toHome(display::moneyRecordOf(entry)).amount;
    event.amountHome = type == "income" ? home : -home;
  }
  event.label = std::string(json::stringMember(entry, "payee"));
  const std::string_view ownGroup = json::stringMember(entry, "group");
  const json::Value* splits = json::arrayMember(entry, "splits");
  // An empty splits array is treated like none, so the entry keeps its own category and group.
  if (splits && !splits->Empty()) {
    for (const json::Value& part : splits->GetArray()) {
      if (!part.IsObject()) continue;
      std::string category(baseCategory(json::stringMember(part, "category")));
      // The categories are still empty only at the first valid part, so the group must be pushed
      // before the category; the category is also moved away afterwards. With own group "Home" and
      // parts "food" and "rent", the groups are "Home" and the first group of "rent". A part that
      // is not an object is skipped without using up the entry's group.
      event.groups.push_back(event.categories.empty() && !ownGroup.empty()
                                 ? std::string(ownGroup)
                                 : firstGroupOf(groups, category));
      event.categories.push_back(std::move(category));
    }
  } else {
    event.categories = {event.category};
    event.groups = {ownGroup.empty() ? firstGroupOf(groups, event.category)
                                     : std::string(ownGroup)};
  }
  event.tags = tagsOf(entry);
  const std::string_view account = json::stringMember(entry, "accountId");
  if (!account.empty()) event.accounts = {account};
  addWords(event.search, event.label);
  addWords(event.search, json::stringMember(entry, "note"));
  addWords(event.search, event.category);
  // An entry without splits has just its own category here, already added above, so the loop
  // starts past it. With three parts it starts at 0 and adds all three.
  for (std::size_t i = event.categories.size() > 1 ? 0 : 1; i < event.categories.size(); ++i)
    addWords(event.search, event.categories[i]);
  addAmount(event.search, event.amount);
  for (const std::string_view tag : event.tags)
    addWords(event.search, tag);
  event.record = &entry;
  return event;
}

} // namespace

std::string_view kindName(EventKind kind) {
  switch (kind) {
  case EventKind::Bill:
    return "bill";
  case EventKind::Transfer:
    return "transfer";
  case EventKind::Transaction:
    return "transaction";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "transaction";
}

// These names are compared with the filter's direction and written to the JSON report, so changing
// one affects both.
std::string_view directionName(Direction direction) {
  switch (direction) {
  case Direction::In:
    return "in";
  case Direction::Out:
    return "out";
  case Direction::Neutral:
    return "neutral";
  }
  return "neutral";
}

std::vector<CalendarEvent> eventsBetween(const operations::FinanceData& data,
                                         const DateIndex& index,
                                         const display::CurrencyConverter& converter,
                                         std::string_view from, std::string_view to,
                                         std::string_view today) {
  std::vector<CalendarEvent> events;
  // The payments index gets a month only when both ends share it: 2024-03-01 to 2024-03-31 gives
  // "2024-03", while 2024-02-26 to 2024-04-07 gives an empty text.
  const std::string month =
      from.substr(0, 7) == to.substr(0, 7) ? std::string(from.substr(0, 7)) : std::string();
  const bills::PaymentIndex payments(data.billPayments(), month);
  const json::Value& groups = groupMap(data);
  // Skipped occurrences are dropped here, so they appear neither among the entries nor in sums
  // made from them.
  for (const bills::Occurrence& occurrence :
       bills::occurrencesBetween(data.bills(), payments, data.accounts(),
                                 {from, to, today, bills::AccountRule::ActiveAccountOnly}))
    if (!occurrence.skipped) events.push_back(billEvent(occurrence, converter, groups));
  const auto names = accountNames(data);
  // The index must come from the same household version as `data`: the records are read through
  // the index, but account names and groups through `data`.
  for (const DatedRecord& transfer : index.transfersBetween(from, to))
    events.push_back(transferEvent(*transfer.record, converter, names));
  for (const DatedRecord& entry : index.transactionsBetween(from, to))
    events.push_back(transactionEvent(*entry.record, converter, groups));
  return events;
}

} // namespace quorrel::calendar
