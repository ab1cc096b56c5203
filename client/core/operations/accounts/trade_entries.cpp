// Trade entries and the notes older trades were recognised by.
#include "client/core/operations/accounts/trade_entries.h"

#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <cmath>

namespace quorrel::operations::accounts {
namespace {

// Builds the hidden entries for buys and sales, and links entries to holdings in two ways: by the
// `tradeHoldingId` that makeTradeEntry stores and isTradeOf compares, or by the wording of a note.
// readTradeNote reads from left to right, through a view that shrinks as parts are taken: verb,
// share count, ticker. Text after the ticker is ignored, and a part that does not fit ends the
// reading without a result.
bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

// The leading word, compared without case.
bool startsWithWord(std::string_view text, std::string_view word) {
  // `word` must be lower-case. "Bought 10" matches `bought`, but "boughten" and a bare "bought" do
  // not; the size test also keeps the index below in range.
  return text.size() > word.size() && jsLowerCase(text.substr(0, word.size())) == word &&
         isSpace(text[word.size()]);
}

std::string_view skipSpaces(std::string_view text) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  return text;
}

// Cuts the token off the caller's view and leaves the separator in front, so skipSpaces must run
// before the next call or that token comes out empty.
std::string_view takeToken(std::string_view& text) {
  std::size_t length = 0;
  while (length < text.size() && !isSpace(text[length]))
    ++length;
  const std::string_view token = text.substr(0, length);
  text.remove_prefix(length);
  return token;
}

} // namespace

json::Value makeTradeEntry(const json::Value& holding, TradeSide side, const TradeTerms& terms,
                           json::Allocator& allocator) {
  const bool sale = side == TradeSide::Sale;
  const std::string_view ticker = json::stringMember(holding, "ticker");
  json::Value entry(rapidjson::kObjectType);
  json::setMember(entry, "id", newId(), allocator);
  json::setMember(entry, "type", sale ? "income" : "payment", allocator);
  json::setMember(entry, "method", "card", allocator);
  json::setMember(entry, "date", terms.date, allocator);
  json::setMember(entry, "amount", 0.0, allocator);
  json::setMember(entry, "currency", json::stringMember(holding, "currency"), allocator);
  json::setMember(entry, "category", "investment", allocator);
  json::setMember(entry, "payee", (sale ? "Sold " : "Bought ") + std::string(ticker), allocator);
  json::setMember(entry, "note", "", allocator);
  json::setMember(entry, "accountId", json::stringMember(holding, "accountId"), allocator);
  json::setMemberBool(entry, "hidden", true, allocator);
  json::setMember(entry, "tradeHoldingId", json::stringMember(holding, "id"), allocator);
  json::setMember(entry, "tradeShares", terms.shares, allocator);
  json::setMember(entry, "tradePricePerShare", terms.pricePerShare, allocator);
  json::setMember(entry, "tradeFee", terms.fee, allocator);
  // A basis of 0 is stored; a missing, negative or NaN one leaves the member out.
  if (sale && terms.costBasisSold && *terms.costBasisSold >= 0)
    json::setMember(entry, "tradeCostBasisSold", *terms.costBasisSold, allocator);
  json::setMember(entry, "createdAt", nowTimestamp(), allocator);
  return entry;
}

bool isTradeOf(const json::Value& entry, std::string_view holdingId) {
  // An empty id matches nothing, so entries that name no holding are not taken for its trades.
  return !holdingId.empty() && json::stringMember(entry, "tradeHoldingId") == holdingId;
}

std::optional<TradeNote> readTradeNote(std::string_view note) {
  std::string_view rest;
  if (startsWithWord(note, "bought"))
    rest = note.substr(6);
  else if (startsWithWord(note, "sold"))
    rest = note.substr(4);
  else
    return std::nullopt;
  rest = skipSpaces(rest);
  std::string count(takeToken(rest));
  // Commas go before the character test: "1,250.5" is read as 1250.5.
  std::erase(count, ',');
  // Signs and exponents are refused here, so "-5" and "1e3" give no note.
  if (count.empty() || count.find_first_not_of("0123456789.") != std::string::npos)
    return std::nullopt;
  const double shares = jsNumber(count);
  // The character test lets "0" through, so the value is checked as well.
  if (!std::isfinite(shares) || !(shares > 0)) return std::nullopt;
  rest = skipSpaces(rest);
  const std::string_view ticker = takeToken(rest);
  if (ticker.empty()) return std::nullopt;
  return TradeNote{shares, jsUpperCase(ticker)};
}

} // namespace quorrel::operations::accounts
