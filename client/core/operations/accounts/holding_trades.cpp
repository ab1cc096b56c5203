// Buying and selling shares of a security, and editing or removing a recorded trade.
#include "client/core/dates.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/average_cost.h"
#include "client/core/operations/accounts/dividend_bills.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/trade_entries.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <string>
#include <vector>

namespace quorrel::operations::accounts {
namespace {

// The messages that differ between the two sides of a trade.
struct SideWords {
  // The first three are the failures readTerms raises for a bad date, share count or price.
  std::string_view date;
  std::string_view shares;
  std::string_view price;
  std::string_view notSecurity;
  // The two keys serve twice: they name the payload value to read and the field a failure is
  // reported on.
  std::string_view dateKey;
  std::string_view sharesKey;
};

// Filled by position, so the order must follow the struct. All members have the same type, and a
// swapped pair would compile and show the wrong message.
constexpr SideWords kSaleWords = {"A valid sale date (YYYY-MM-DD) is required.",
                                  "Shares sold must be a positive number.",
                                  "Sale price per share must be zero or a positive number.",
                                  "Only stock / ETF positions can be sold.",
                                  "saleDate",
                                  "sharesSold"};
constexpr SideWords kBuyWords = {"A valid purchase date (YYYY-MM-DD) is required.",
                                 "Shares bought must be a positive number.",
                                 "Purchase price per share must be zero or a positive number.",
                                 "Only stock / ETF positions can be bought.",
                                 "buyDate",
                                 "sharesBought"};

// A fee is optional (0) but never negative.
double feeArgument(const json::Value& payload) {
  const double fee = draftGiven(payload, "fee") ? numberArgument(payload, "fee") : 0;
  // Written as a negated comparison so that NaN fails too; `fee < 0` would let it through. The
  // checks in readTerms and editTrade have the same form for the same reason.
  if (!(fee >= 0)) validation::fail("Fee must be zero or positive.", "fee");
  return fee;
}

// The order of the checks decides which message a payload with several mistakes gets: date, then
// shares, then price. The fee is read by the callers once the holding has been checked.
TradeTerms readTerms(const json::Value& payload, const SideWords& words) {
  TradeTerms terms;
  terms.date = textArgument(payload, words.dateKey);
  if (!isValidDate(terms.date)) validation::fail(words.date, words.dateKey);
  terms.shares = numberArgument(payload, words.sharesKey);
  if (!(terms.shares > 0)) validation::fail(words.shares, words.sharesKey);
  terms.pricePerShare = numberArgument(payload, "pricePerShare");
  // Zero is allowed, so shares received for nothing can be recorded.
  if (!(terms.pricePerShare >= 0)) validation::fail(words.price, "pricePerShare");
  return terms;
}

// The holding a trade is for, checked for the side being traded.
json::Value& tradedHolding(OperationContext& context, const SideWords& words, TradeSide side,
                           const TradeTerms& terms) {
  json::Value& holding = holdingOfPayload(context, MissingHolding::Named);
  if (!isSecurity(holding)) validation::fail(words.notSecurity);
  if (side == TradeSide::Sale) {
    // Only a sale is refused on an archived position; a purchase passes this function.
    if (!isActiveRecord(holding)) validation::fail("This position is archived.");
    const double held = json::numberMember(holding, "shares").value_or(0);
    // The tolerance absorbs rounding in fractional shares: 1 - 0.9 is stored as slightly less than
    // 0.1, and selling 0.1 must still close the position.
    if (terms.shares > held + kNoShares)
      validation::fail("You hold " + jsNumberToString(held) +
                       " share(s); you can't sell more than that.");
  }
  return holding;
}

// Called before the trade is recorded, so a holding whose account is gone fails with the
// document's trades unchanged.
void requireAccount(const OperationContext& context, const json::Value& holding) {
  if (!findById(listOf(context.document, "accounts"), json::stringMember(holding, "accountId")))
    validation::fail("Brokerage account not found for this holding.");
}

json::Value& recordTrade(OperationContext& context, json::Value& holding, TradeSide side,
                         const TradeTerms& terms) {
  // Must come before the new entry is added. Adoption sets a missing baseline so that the linked
  // trades lead to the present shares; with a purchase of 5 already listed, 10 held shares would
  // get a baseline of 5 and stay at 10 instead of reaching 15.
  adoptLegacyTrades(context.document, holding, context.allocator(), context.touched);
  json::Value& entry = appendRecord(context, "transactions",
                                    makeTradeEntry(holding, side, terms, context.allocator()));
  // The whole record is replayed, since the new trade may be dated before others and change their
  // gains. This also fills in the new entry's amount and gain, which the callers read from the
  // returned reference.
  replayTrades(context.document, holding, context.allocator(), context.touched);
  retireDividendBills(context, json::stringMember(holding, "accountId"));
  return entry;
}

// `tradeId` is handed back as the caller's own copy, so deleteTrade can still use it once the
// entry is gone.
json::Value& tradeOfPayload(OperationContext& context, std::string& tradeId) {
  tradeId = textArgument(context.payload, "txnId");
  if (tradeId.empty()) validation::fail("Missing trade id.");
  json::Value* trade = findById(writableList(context, "transactions"), tradeId);
  if (!trade) validation::fail("Trade not found.");
  return *trade;
}

// A trade names its holding, or an older one names the ticker of a security on its account.
json::Value& holdingOfTrade(OperationContext& context, const json::Value& trade) {
  json::Value& holdings = writableList(context, "holdings");
  const std::string_view holdingId = json::stringMember(trade, "tradeHoldingId");
  if (!holdingId.empty()) {
    if (json::Value* holding = findById(holdings, holdingId)) return *holding;
    // A link that leads nowhere fails here and doesn't fall back to the note, which could point to
    // a different holding.
    validation::fail("Holding not found for this trade.");
  }
  const std::optional<TradeNote> note = readTradeNote(json::stringMember(trade, "note"));
  if (!note) validation::fail("This trade is not linked to a holding.");
  // The first match in list order is taken, archived or not. Only the holding's ticker is
  // upper-cased, so the one from the note must already be in capitals.
  for (json::Value& holding : holdings.GetArray())
    if (isSecurity(holding) &&
        json::stringMember(holding, "accountId") == json::stringMember(trade, "accountId") &&
        jsUpperCase(json::stringMember(holding, "ticker")) == note->ticker)
      return holding;
  validation::fail("Holding not found for this trade.");
}

// Tells whether a date still has a trade once the given one is moved or removed, and so whether
// its share point may go.
bool otherTradeOn(const json::Value& document, std::string_view holdingId, std::string_view tradeId,
                  std::string_view date) {
  for (const json::Value& entry : listOf(document, "transactions").GetArray())
    if (isTradeOf(entry, holdingId) && json::stringMember(entry, "id") != tradeId &&
        json::stringMember(entry, "date") == date)
      return true;
  return false;
}

} // namespace

void sellShares(OperationContext& context) {
  TradeTerms terms = readTerms(context.payload, kSaleWords);
  json::Value& holding = tradedHolding(context, kSaleWords, TradeSide::Sale, terms);
  terms.fee = feeArgument(context.payload);
  requireAccount(context, holding);
  const double costBasisSold = numberArgument(context.payload, "costBasisSold");
  // A negative value or NaN leaves the term unset, and the replay then takes the average share of
  // the cost: selling 4 of 10 shares that cost 1000 takes 400.
  if (costBasisSold >= 0) terms.costBasisSold = costBasisSold;

  const json::Value& sale = recordTrade(context, holding, TradeSide::Sale, terms);
  // Both figures exist only after the replay inside recordTrade.
  const double proceeds = json::numberMember(sale, "amount").value_or(0);
  const double gain = json::numberMember(sale, "realizedGain").value_or(0);
  setResult(context, "holding", holding);
  setResult(context, "transaction", sale);
  setResultNumber(context, "realizedGain", gain);
  // Derived from the replayed entry, so it holds whether the cost was stated or averaged: proceeds
  // of 600 with a gain of 200 give 400.
  setResultNumber(context, "costBasisSold", proceeds - gain);
  setResultNumber(context, "proceeds", proceeds);
}

void buyShares(OperationContext& context) {
  TradeTerms terms = readTerms(context.payload, kBuyWords);
  json::Value& holding = tradedHolding(context, kBuyWords, TradeSide::Buy, terms);
  terms.fee = feeArgument(context.payload);
  requireAccount(context, holding);
  const json::Value& purchase = recordTrade(context, holding, TradeSide::Buy, terms);
  setResult(context, "holding", holding);
  setResult(context, "transaction", purchase);
}

void editTrade(OperationContext& context) {
  const json::Value& payload = context.payload;
  // Checked ahead of the other values so that a missing id is reported first; the look-up itself
  // waits until the whole form has passed.
  if (textArgument(payload, "txnId").empty()) validation::fail("Missing trade id.");
  const double shares = numberArgument(payload, "shares");
  if (!(shares > 0)) validation::fail("Shares must be a positive number.", "shares");
  const double price = numberArgument(payload, "pricePerShare");
  if (!(price >= 0))
    validation::fail("Price per share must be zero or a positive number.", "pricePerShare");
  const std::string date = textArgument(payload, "date");
  if (!isValidDate(date)) validation::fail(validation::kDateRequired, "date");
  const double fee = feeArgument(payload);

  std::string tradeId;
  json::Value& trade = tradeOfPayload(context, tradeId);
  json::Value& holding = holdingOfTrade(context, trade);
  // Must run while the trade still has its old figures. With 10 shares held and one purchase of 4,
  // the baseline becomes 6, and raising the purchase to 5 gives 11; after the edit it would become
  // 5 and the total would stay at 10.
  adoptLegacyTrades(context.document, holding, context.allocator(), context.touched);

  json::Allocator& allocator = context.allocator();
  // Copied because the next line overwrites the date in the entry.
  const std::string formerDate(json::stringMember(trade, "date"));
  json::setMember(trade, "date", date, allocator);
  json::setMember(trade, "tradeShares", shares, allocator);
  json::setMember(trade, "tradePricePerShare", price, allocator);
  json::setMember(trade, "tradeFee", fee, allocator);
  // Only a sale has a cost basis sold. Leaving the key out of the payload keeps the stored value,
  // while a negative value or NaN removes it and returns the sale to average cost.
  if (json::stringMember(trade, "type") == "income" && json::member(payload, "costBasisSold")) {
    const double costBasisSold = numberArgument(payload, "costBasisSold");
    if (costBasisSold >= 0)
      json::setMember(trade, "tradeCostBasisSold", costBasisSold, allocator);
    else
      json::removeMember(trade, "tradeCostBasisSold");
  }
  markRecord(context, "transactions", trade);
  const std::string holdingId(json::stringMember(holding, "id"));
  // The replay writes points for the dates trades have now, so the point of the abandoned date is
  // taken out here, unless another trade shares that date.
  if (formerDate != date && !otherTradeOn(context.document, holdingId, tradeId, formerDate))
    removeSharePointOn(holding, formerDate);
  replayTrades(context.document, holding, allocator, context.touched);
  // Results are set after the replay, which rewrites both the trade's amounts and the holding's
  // position.
  setResult(context, "transaction", trade);
  setResult(context, "holding", holding);
  retireDividendBills(context, json::stringMember(holding, "accountId"));
}

void deleteTrade(OperationContext& context) {
  std::string tradeId;
  json::Value& trade = tradeOfPayload(context, tradeId);
  json::Value& holding = holdingOfTrade(context, trade);
  // Runs while the trade is still listed, so a missing baseline is worked out with it: 10 shares
  // with one purchase of 4 get a baseline of 6, and that is what remains after the removal.
  adoptLegacyTrades(context.document, holding, context.allocator(), context.touched);
  const std::string holdingId(json::stringMember(holding, "id"));
  // Taken before the removal, after which `trade` no longer refers to this entry and must not be
  // used.
  const std::string date(json::stringMember(trade, "date"));
  removeRecords(
      context, "transactions",
      [&](const json::Value& entry) { return json::stringMember(entry, "id") == tradeId; },
      [&](const json::Value& entry) { dropAttachments(context, entry); });
  if (!otherTradeOn(context.document, holdingId, tradeId, date)) removeSharePointOn(holding, date);
  // Rebuilds the position without the trade, which can also change the cost and gain of later
  // sales.
  replayTrades(context.document, holding, context.allocator(), context.touched);
  // Removing a trade can empty the position, like a sale.
  retireDividendBills(context, json::stringMember(holding, "accountId"));
}

} // namespace quorrel::operations::accounts
