// Adding, editing and archiving holdings.
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/average_cost.h"
#include "client/core/operations/accounts/dividend_bills.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/price_history.h"
#include "client/core/operations/accounts/trade_entries.h"
#include "client/core/operations/number_text.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validators.h"

#include <string>

namespace quorrel::operations::accounts {
namespace {

// Creates, edits and archives holdings and keeps prices, share history, trades and dividend bills
// in step with them. Creating and editing validate the payload first, then put a newly built
// record into the document, and only then write price points, share points and trades, which work
// on the stored holding. A security's position is a baseline plus its trades, so once trades exist
// the stored figures win over the payload and a replay settles them. Dividend bills are checked
// after these changes, as that check reads the finished holding.
double numberOr(const json::Value& record, std::string_view key) {
  return json::numberMember(record, key).value_or(0);
}

// Needs both a price and a date, and does nothing when either is missing; a price of 0 still
// counts as given.
void recordMarkPrice(OperationContext& context, const json::Value& security) {
  const std::optional<double> price = json::numberMember(security, "markPrice");
  const std::string_view date = json::stringMember(security, "markDate");
  if (price && !date.empty())
    writePricePoint(context, json::stringMember(security, "ticker"), date, *price);
}

// The baseline is the position before any recorded trade; replayTrades starts from it and adds the
// trades on top.
void setBaseline(json::Value& holding, double shares, double costBasis,
                 json::Allocator& allocator) {
  json::setMember(holding, "baselineShares", shares, allocator);
  json::setMember(holding, "baselineCostBasis", costBasis, allocator);
}

// Tells updateHolding whether the payload may set shares and cost, or whether the trades decide
// them.
bool hasTrades(const json::Value& document, std::string_view holdingId) {
  for (const json::Value& entry : listOf(document, "transactions").GetArray())
    if (isTradeOf(entry, holdingId)) return true;
  return false;
}

// Paying from the account's cash: a security is bought whole on its mark date through a trade; a
// bond's cost leaves the account as a hidden payment.
void deductCost(OperationContext& context, json::Value& holding) {
  json::Allocator& allocator = context.allocator();
  const double costBasis = numberOr(holding, "costBasis");
  if (isSecurity(holding)) {
    const double shares = numberOr(holding, "shares");
    TradeTerms terms;
    terms.date = json::stringMember(holding, "markDate");
    // A trade needs a date to take its place in the replay, so today stands in for a missing mark
    // date.
    if (terms.date.empty()) terms.date = localToday();
    terms.shares = shares;
    // A cost of 1500 for 10 shares gives 150 a share, so the replay arrives back at the cost
    // entered. The share count must be above 0.
    terms.pricePerShare = costBasis / shares;
    // createHolding has just set the baseline to the full position. Unless it goes back to 0
    // before the replay, the purchase is added on top and 10 shares become 20.
    setBaseline(holding, 0, 0, allocator);
    appendRecord(context, "transactions",
                 makeTradeEntry(holding, TradeSide::Buy, terms, allocator));
    replayTrades(context.document, holding, allocator, context.touched);
    return;
  }
  const std::string name(json::stringMember(holding, "name"));
  json::Value entry(rapidjson::kObjectType);
  json::setMember(entry, "id", newId(), allocator);
  json::setMember(entry, "type", "payment", allocator);
  json::setMember(entry, "method", "card", allocator);
  // Dated today, unlike a security's purchase, which takes the mark date.
  json::setMember(entry, "date", localToday(), allocator);
  json::setMember(entry, "amount", costBasis, allocator);
  json::setMember(entry, "currency", json::stringMember(holding, "currency"), allocator);
  json::setMember(entry, "category", "investment", allocator);
  json::setMember(entry, "payee", "Bought " + name, allocator);
  json::setMember(entry, "note", "Bought " + name + " for " + jsToFixed(costBasis, 2), allocator);
  json::setMember(entry, "accountId", json::stringMember(holding, "accountId"), allocator);
  json::setMemberBool(entry, "hidden", true, allocator);
  json::setMember(entry, "createdAt", nowTimestamp(), allocator);
  appendRecord(context, "transactions", std::move(entry));
}

} // namespace

void createHolding(OperationContext& context) {
  json::Allocator& allocator = context.allocator();
  json::Value clean = validateHolding(context.payload, settingsOf(context.document),
                                      listOf(context.document, "accounts"), allocator);
  const std::string id = newId();
  json::Value record = recordWithId(id, clean, allocator);
  const bool security = isSecurity(record);
  // With no trades yet the whole position is baseline: 10 shares costing 500 are stored as 10 and
  // 500.
  if (security)
    setBaseline(record, numberOr(record, "shares"), numberOr(record, "costBasis"), allocator);
  json::setMember(record, "createdAt", nowTimestamp(), allocator);
  // From here on the steps work on the holding in the document, since `record` has been moved
  // from.
  json::Value& holding = appendRecord(context, "holdings", std::move(record));

  if (security) {
    recordMarkPrice(context, holding);
    setSharePointOn(holding, localToday(), numberOr(holding, "shares"), allocator);
  }
  // A holding that cost nothing takes no cash, so no entry is written for it.
  if (json::isTrue(context.payload, "deductCash") && numberOr(holding, "costBasis") > 0)
    deductCost(context, holding);
  retireDividendBills(context, json::stringMember(holding, "accountId"));
  setResult(context, "holding", holding);
}

void updateHolding(OperationContext& context) {
  json::Allocator& allocator = context.allocator();
  const std::string id = requireRecordId(context.payload, "holding");
  json::Value clean = validateHolding(context.payload, settingsOf(context.document),
                                      listOf(context.document, "accounts"), allocator);
  json::Value& stored = holdingOfPayload(context, MissingHolding::Unnamed);
  // Copied now, because the stored record is replaced below and a view into it would not outlive
  // that. The former share count is read here for the same reason.
  const std::string formerAccountId(json::stringMember(stored, "accountId"));
  const double formerShares = numberOr(stored, "shares");

  json::Value record = recordWithId(id, clean, allocator);
  const bool security = isSecurity(record);
  const bool traded = hasTrades(context.document, id);
  // The new record replaces the stored one whole, so history the payload leaves out must be
  // carried over or it would be lost.
  if (security && !json::member(record, "shareHistory")) {
    if (const json::Value* history = json::arrayMember(stored, "shareHistory"))
      json::setMember(record, "shareHistory", json::deepCopy(*history, allocator), allocator);
  }
  if (security && traded) {
    // The trades decide the position: it is replayed from the stored baseline below.
    for (std::string_view field : {"baselineShares", "baselineCostBasis", "shares", "costBasis"})
      if (const json::Value* value = json::member(stored, field))
        json::setMember(record, field, json::deepCopy(*value, allocator), allocator);
  } else if (security) {
    // Without trades the edited figures become the new baseline, so trades recorded later build on
    // them.
    setBaseline(record, numberOr(record, "shares"), numberOr(record, "costBasis"), allocator);
  }
  // These stamps are taken from the stored record, whatever the payload holds, so that replacing
  // the record doesn't drop them.
  for (std::string_view field : {"createdAt", "updatedAt"})
    if (const json::Value* value = json::member(stored, field))
      json::setMember(record, field, json::deepCopy(*value, allocator), allocator);
  stored = std::move(record);
  markRecord(context, "holdings", stored);

  if (security) {
    recordMarkPrice(context, stored);
    // For a traded security the shares were copied from the stored record, so they are equal here
    // and the share points are left to the replay.
    if (numberOr(stored, "shares") != formerShares)
      setSharePointOn(stored, localToday(), numberOr(stored, "shares"), allocator);
    // Runs even when no figure changed, because the replay also rewrites the trades' payees and
    // notes.
    if (traded) replayTrades(context.document, stored, allocator, context.touched);
  }
  const std::string accountId(json::stringMember(stored, "accountId"));
  setResult(context, "holding", stored);
  retireDividendBills(context, accountId);
  // A holding moved to another account can leave bills behind on the old one, so both accounts are
  // checked.
  if (formerAccountId != accountId) retireDividendBills(context, formerAccountId);
}

void deleteHolding(OperationContext& context) {
  json::Value& holding = holdingOfPayload(context, MissingHolding::Unnamed);
  // The record and its trades stay in the document; only the flag changes.
  json::setMemberBool(holding, "active", false, context.allocator());
  markRecord(context, "holdings", holding);
  retireDividendBills(context, json::stringMember(holding, "accountId"));
}

} // namespace quorrel::operations::accounts
