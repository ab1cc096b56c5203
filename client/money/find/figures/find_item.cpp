// Building the searchable rows of the ledger from the household's records.
#include "client/money/find/figures/find_item.h"

#include "client/core/bills/counted_occurrences.h"
#include "client/core/bills/payment_index.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quorrel::find {
namespace {

// Trims and lower-cases, so " Food " and "food" become one category. Transactions, their split
// parts and bills all pass through here, which lets the filters and facets compare categories by
// plain equality. Groups don't: they keep their stored spelling.
std::string canonical(std::string_view category) {
  return jsLowerCase(jsTrim(category));
}

// Joins the non-empty parts by blanks and lower-cases the whole.
std::string searchTextOf(std::initializer_list<std::string_view> parts,
                         const std::vector<std::string>& more = {}) {
  std::string text;
  auto add = [&text](std::string_view part) {
    // Skipping empty parts keeps stray blanks out of the text: "Cafe", "" and "Food" give "cafe
    // food", so a missing note leaves no double blank between its neighbours.
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text += part;
  };
  for (std::string_view part : parts)
    add(part);
  for (const std::string& part : more)
    add(part);
  return jsLowerCase(text);
}

// Drops the stored sign after converting to the home currency. Direction is decided from the
// item's type instead, when signedValue is set.
double homeSize(const display::CurrencyConverter& converter, const display::MoneyRecord& record) {
  return std::fabs(converter.toHome(record).amount);
}

// A missing list gives an empty result, and elements that aren't strings are passed over. The
// stored order and any duplicates are kept.
std::vector<std::string> stringList(const json::Value& record, std::string_view key) {
  std::vector<std::string> values;
  if (const json::Value* list = json::arrayMember(record, key))
    for (const json::Value& value : list->GetArray())
      if (value.IsString()) values.emplace_back(json::asStringView(value));
  return values;
}

// Copies what the search needs out of one stored transaction, so the item owns its strings. Two
// values of the amount come out of it: size in the home currency for totals, and amountText in the
// currency of the entry for display.
FindItem transactionItem(const json::Value& entry, const ItemInputs& inputs) {
  FindItem item;
  item.kind = "txn";
  item.id = std::string(json::stringMember(entry, "id"));
  item.key = item.id;
  item.date = std::string(json::stringMember(entry, "date"));
  item.sortText = item.date + " " + std::string(json::stringMember(entry, "createdAt"));
  item.type = std::string(json::stringMember(entry, "type"));
  const std::string category = canonical(json::stringMember(entry, "category"));
  const std::string group(json::stringMember(entry, "group"));
  std::vector<std::string> partCategories;
  if (const json::Value* splits = json::arrayMember(entry, "splits"); splits && !splits->Empty()) {
    for (const json::Value& part : splits->GetArray()) {
      if (!part.IsObject()) continue;
      std::string partCategory = canonical(json::stringMember(part, "category"));
      // The entry's group goes to the first usable part alone. With group "trip" and parts "Food"
      // and "Home", the pairs are {food, trip} and {home, ""}. Testing item.pairs rather than the
      // loop position means a skipped part that isn't an object can't use up the group.
      item.pairs.push_back({partCategory, item.pairs.empty() ? group : std::string()});
      partCategories.push_back(std::move(partCategory));
    }
  }
  // Without a usable split, the entry's own category and group form the one pair, even if both are
  // empty. So pairs is never empty for a transaction. With splits, the entry's own category is
  // missing from pairs but still goes into the search text.
  if (item.pairs.empty()) item.pairs.push_back({category, group});
  item.tags = stringList(entry, "tags");
  const std::string_view accountId = json::stringMember(entry, "accountId");
  if (!accountId.empty()) item.accounts.emplace_back(accountId);
  const display::MoneyRecord money = display::moneyRecordOf(entry);
  item.size = homeSize(inputs.converter, money);
  // A withdrawal is neither earned nor spent, so it adds nothing to the total. Every type other
  // than income and withdrawal counts as money out: a size of 50 gives 50 for income and -50 for a
  // payment.
  if (item.type == "withdrawal")
    item.signedValue = 0;
  else
    item.signedValue = item.type == "income" ? item.size : -item.size;
  item.amountText = inputs.format.format(money.amount, inputs.converter.currencyOf(money));
  item.title = std::string(json::stringMember(entry, "payee"));
  if (item.title.empty()) item.title = category;
  // Ordinary spending gets no label, which rowView reports as hasLabel false.
  if (item.type == "income")
    item.label = "Income";
  else if (item.type == "withdrawal")
    item.label = "Transfer";
  // The amount goes in twice, as a plain number and as formatted for display, so either way of
  // typing it can be found. Split categories and tags are added too.
  std::vector<std::string> more = partCategories;
  more.push_back(jsNumberToString(money.amount));
  more.push_back(item.amountText);
  more.insert(more.end(), item.tags.begin(), item.tags.end());
  item.searchText = searchTextOf(
      {json::stringMember(entry, "payee"), json::stringMember(entry, "note"), category}, more);
  return item;
}

// Builds a row for money moved between two accounts. signedValue is left at its default 0, so a
// transfer counts as a match without changing the total.
FindItem transferItem(const json::Value& transfer, const ItemInputs& inputs,
                      const std::unordered_map<std::string_view, std::string_view>& names) {
  FindItem item;
  item.kind = "transfer";
  item.id = std::string(json::stringMember(transfer, "id"));
  // The prefix keeps the key apart from that of a transaction that happens to have the same id.
  item.key = "tr-" + item.id;
  item.date = std::string(json::stringMember(transfer, "date"));
  item.sortText = item.date + " " + std::string(json::stringMember(transfer, "createdAt"));
  // Shares the type of withdrawal transactions, so the "transfer" type filter takes in both.
  item.type = "withdrawal";
  item.pairs.push_back({"transfer", ""});
  const std::string_view from = json::stringMember(transfer, "fromAccountId");
  const std::string_view to = json::stringMember(transfer, "toAccountId");
  // Both ends are recorded, source first, and an end with no id is left out.
  for (std::string_view account : {from, to})
    if (!account.empty()) item.accounts.emplace_back(account);
  // An id with no account in the map stands in for its own name, so the title still shows
  // something for that end.
  auto nameOf = [&names](std::string_view id) {
    const auto found = names.find(id);
    return found == names.end() ? id : found->second;
  };
  const display::MoneyRecord money = display::moneyRecordOf(transfer);
  item.size = homeSize(inputs.converter, money);
  item.amountText = inputs.format.format(money.amount, inputs.converter.currencyOf(money));
  item.title = std::string(nameOf(from)) + " → " + std::string(nameOf(to));
  item.label = "Transfer";
  item.searchText = searchTextOf({nameOf(from), nameOf(to), json::stringMember(transfer, "note")},
                                 {jsNumberToString(money.amount), item.amountText});
  return item;
}

// Turns one counted date of a bill into a row. Name, category, group and account come from the
// bill, while date, amount and currency come from the occurrence. No tags are set, so a tag filter
// leaves bills out of the facets.
FindItem occurrenceItem(const bills::CountedOccurrence& counted, const ItemInputs& inputs) {
  const json::Value& bill = *counted.bill;
  FindItem item;
  item.kind = "bill";
  item.id = std::string(json::stringMember(bill, "id"));
  // Several occurrences of a bill share its id, and the date tells their keys apart.
  item.key = "bill-" + item.id + "-" + counted.date;
  item.date = counted.date;
  item.sortText = counted.date + " 00:00";
  // Only the exact value "in" makes income; a missing or different direction counts as a payment.
  const bool incoming = json::stringMember(bill, "direction") == "in";
  item.type = incoming ? "income" : "payment";
  const std::string category = canonical(json::stringMember(bill, "category"));
  const std::string group(json::stringMember(bill, "group"));
  item.pairs.push_back({category, group});
  const std::string_view accountId = json::stringMember(bill, "accountId");
  if (!accountId.empty()) item.accounts.emplace_back(accountId);
  const display::MoneyRecord money{counted.amount, counted.currency, 0, counted.date};
  item.size = homeSize(inputs.converter, money);
  item.signedValue = incoming ? item.size : -item.size;
  item.amountText = inputs.format.format(money.amount, inputs.converter.currencyOf(money));
  item.title = std::string(json::stringMember(bill, "name"));
  item.label = incoming ? "Recurring" : "Bill";
  item.searchText = searchTextOf({json::stringMember(bill, "name"), category, group},
                                 {jsNumberToString(money.amount), item.amountText});
  return item;
}

} // namespace

std::vector<FindItem> buildFindItems(const ItemInputs& inputs) {
  const operations::FinanceData& data = inputs.data;
  // The map holds views into the household's data and lives only for this call. Where ids repeat,
  // emplace keeps the first account.
  std::unordered_map<std::string_view, std::string_view> names;
  for (const json::Value& account : data.accounts().GetArray())
    if (account.IsObject())
      names.emplace(json::stringMember(account, "id"), json::stringMember(account, "name"));

  std::vector<FindItem> items;
  items.reserve(data.transactions().Size() + data.transfers().Size());
  // Finds the first day for which bill occurrences are wanted. It starts at today and moves back
  // to the oldest dated transaction or transfer. With entries on 2024-11-01 and 2024-03-05 it ends
  // at 2024-03-05, as dates written year first compare correctly as text. With no dated entry the
  // span is today alone.
  std::string earliest(inputs.today);
  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject()) continue;
    items.push_back(transactionItem(entry, inputs));
    // An empty date compares below every other string and would become the start of the span, so
    // it is skipped.
    if (!items.back().date.empty()) earliest = std::min(earliest, items.back().date);
  }
  for (const json::Value& transfer : data.transfers().GetArray()) {
    if (!transfer.IsObject()) continue;
    items.push_back(transferItem(transfer, inputs, names));
    if (!items.back().date.empty()) earliest = std::min(earliest, items.back().date);
  }
  const bills::PaymentIndex payments(data.billPayments());
  for (const bills::CountedOccurrence& counted :
       bills::countedOccurrences(data.bills(), payments, earliest, inputs.today, inputs.today))
    items.push_back(occurrenceItem(counted, inputs));

  // Undated items sort last because the order is descending. Items equal in date and sort text
  // keep the order they were built in: transactions, transfers, then bills.
  std::stable_sort(items.begin(), items.end(), [](const FindItem& a, const FindItem& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.sortText > b.sortText;
  });
  return items;
}

} // namespace quorrel::find
