// Starting the entry form: empty for a new entry, or from a stored one.
#include "client/money/entry/transaction_input.h"

#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/tags.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/entry_household.h"

namespace quorrel::entry {
namespace {

// A missing amount opens as a blank field, not as a zero. On submission a blank is read as 0
// again.
std::string amountText(std::optional<double> amount, std::string_view currency,
                       const EntryHousehold& household) {
  if (!amount) return {};
  return display::typedAmountText(*amount, currency, household.locale);
}

// A category the type's list knows loads as itself; `other-…` and unknown ones as "Other".
void loadCategory(std::string_view category, const json::Value& known, std::string& choice,
                  std::string& description) {
  // Takes apart what submitTransaction later joins with composedCategory, so a change to either
  // direction has to be matched in the other.
  const CategoryChoice split = splitCategory(category, known);
  choice = split.choice;
  description = split.text;
}

} // namespace

// An unknown prefill id falls through to the cash account. If there is none either, `accountId`
// stays empty, and submitTransaction asks for an account unless the type is withdrawal.
TransactionInput newTransactionInput(const EntryHousehold& household, std::string date,
                                     std::string_view prefillAccountId) {
  TransactionInput input;
  input.date = std::move(date);
  if (const json::Value* account = household.account(prefillAccountId))
    input.accountId = std::string(json::stringMember(*account, "id"));
  else if (const json::Value* cash = household.homeCashAccount())
    input.accountId = std::string(json::stringMember(*cash, "id"));
  return input;
}

TransactionInput loadTransactionInput(const json::Value& entry, const EntryHousehold& household) {
  TransactionInput input;
  const std::string_view type = json::stringMember(entry, "type");
  // An entry without a type is taken as a payment. This has to be settled early, because the
  // foreign-card test and the category list below both read `input.type`.
  input.type = type.empty() ? "payment" : std::string(type);
  input.date = std::string(json::stringMember(entry, "date"));
  input.accountId = std::string(json::stringMember(entry, "accountId"));
  input.payee = std::string(json::stringMember(entry, "payee"));
  input.note = std::string(json::stringMember(entry, "note"));
  if (const json::Value* tags = json::member(entry, "tags")) input.tags = tagTexts(*tags);

  const std::string currency = currencyOf(entry, household);
  const json::Value* account = household.account(input.accountId);
  // Every condition must hold, including that the account is still found; otherwise the amount
  // goes into the ordinary field.
  const bool foreignCard = input.type != "withdrawal" && account && household.tracksForeign() &&
                           currency == household.foreign &&
                           json::stringMember(*account, "kind") != "cash";
  if (foreignCard) {
    // An entry of 40 in the foreign currency opens with 40 here and a blank amount. In
    // foreign-card mode submitTransaction reads that pair as an entry held in the foreign
    // currency, so saving it unchanged keeps its amount and currency.
    input.foreignAmount = amountText(json::numberMember(entry, "amount"), currency, household);
  } else {
    input.amount = amountText(json::numberMember(entry, "amount"), currency, household);
    // Without a foreign currency there is nothing to write the amount in, so the field stays
    // blank.
    if (!household.foreign.empty())
      input.foreignAmount =
          amountText(json::numberMember(entry, "foreignAmount"), household.foreign, household);
  }

  const json::Value& known = knownCategories(household, input.type);
  loadCategory(json::stringMember(entry, "category"), known, input.category, input.description);
  input.group = std::string(json::stringMember(entry, "group"));
  // An empty `splits` array counts as no split, so the form does not open in split mode without
  // rows.
  if (const json::Value* splits = json::arrayMember(entry, "splits"); splits && !splits->Empty()) {
    input.split = true;
    for (const json::Value& part : splits->GetArray()) {
      SplitPartInput loaded;
      // Parts are matched against the payment list whatever the entry's type, in line with
      // splitOffered, which allows splits for payments only.
      loadCategory(json::stringMember(part, "category"), knownCategories(household, "payment"),
                   loaded.category, loaded.description);
      // Parts are written in the currency of the entry as a whole, since no currency is read from
      // the part itself.
      loaded.amount = amountText(json::numberMember(part, "amount"), currency, household);
      input.parts.push_back(std::move(loaded));
    }
  }
  return input;
}

} // namespace quorrel::entry
