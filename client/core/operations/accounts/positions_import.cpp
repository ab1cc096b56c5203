// Importing a brokerage's positions: each one replaces the security of its ticker or joins the
// account, sold tickers close, and the statement's cash reconciles the account.
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/ids.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/average_cost.h"
#include "client/core/operations/accounts/dividend_bills.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/price_history.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace quorrel::operations::accounts {
namespace {

// Imports a list of positions into one brokerage account in two phases. importPositions first
// checks the payload and has readPositions turn each position into a clean record, so one that
// fails validation stops the import before any holding changes. It then replaces or adds a holding
// per position, records dated prices and share counts, and closes the sold tickers. The
// statement's cash comes last, followed by the dividend bills and the counts for the result.
constexpr json::SizeType kPositionLimit = 2000;

struct Position {
  json::Value record; // the clean security, without id
  // Empty when neither the position nor the statement has a valid date; no price or share point is
  // written then.
  std::string markDate;
  // Unset when missing or out of range. The share point is still written without it.
  std::optional<double> markPrice;
};

std::optional<double> givenMarkPrice(const json::Value& position) {
  if (!draftGiven(position, "markPrice")) return std::nullopt;
  const double price = draftNumber(position, "markPrice");
  // Phrased as a negated range so that NaN, which fails every comparison, is turned away too. Zero
  // is accepted, and a price outside the range is dropped without stopping the import.
  if (!(price >= 0 && price <= kAmountCeiling)) return std::nullopt;
  return price;
}

// Every position checked before anything is stored.
std::vector<Position> readPositions(OperationContext& context, const json::Value& positions,
                                    std::string_view accountId, std::string_view asOf) {
  json::Allocator& allocator = context.allocator();
  const std::string today = localToday();
  std::vector<Position> read;
  for (const json::Value& position : positions.GetArray()) {
    json::Value draft(rapidjson::kObjectType);
    if (position.IsObject()) draft.CopyFrom(position, allocator);
    // Set over whatever the payload says, so a position cannot name another kind or another
    // account. An entry that is not an object reaches validateHolding with just these two members.
    json::setMember(draft, "kind", "security", allocator);
    json::setMember(draft, "accountId", accountId, allocator);
    json::Value record = validateHolding(draft, settingsOf(context.document),
                                         listOf(context.document, "accounts"), allocator);
    std::string markDate = draftText(draft, "markDate");
    if (isValidDate(markDate) && markDate > today)
      validation::fail("A price date cannot be in the future (" +
                           std::string(json::stringMember(record, "ticker")) + ": " + markDate +
                           ").",
                       "markDate");
    // An invalid date is not an error: the statement's date steps in, and without a valid one the
    // text is emptied. A valid future date has already failed above.
    if (!isValidDate(markDate)) markDate = isValidDate(asOf) ? std::string(asOf) : std::string();
    read.push_back({std::move(record), std::move(markDate), givenMarkPrice(draft)});
  }
  return read;
}

// Finds the first active match only, so a ticker whose holding was closed earlier gets a new
// record. The stored ticker is upper-cased for the comparison but the argument is not, so it must
// arrive in upper case. The pointer lasts only until the holdings list grows.
json::Value* heldSecurity(json::Value& holdings, std::string_view accountId,
                          std::string_view ticker) {
  for (json::Value& holding : holdings.GetArray())
    if (isSecurity(holding) && isActiveRecord(holding) &&
        json::stringMember(holding, "accountId") == accountId &&
        jsUpperCase(json::stringMember(holding, "ticker")) == ticker)
      return &holding;
  return nullptr;
}

// The position takes the place of the held security, keeping who it is and, unless the position
// brings one, its share history.
void replaceSecurity(OperationContext& context, json::Value& held, json::Value& record) {
  json::Allocator& allocator = context.allocator();
  json::Value replacement = recordWithId(json::stringMember(held, "id"), record, allocator);
  if (!json::member(replacement, "shareHistory"))
    if (const json::Value* history = json::arrayMember(held, "shareHistory"))
      json::setMember(replacement, "shareHistory", json::deepCopy(*history, allocator), allocator);
  // The old record is overwritten below, and whatever the position lacks goes with it. A further
  // field that should survive an import has to be carried over here.
  for (std::string_view field : {"createdAt", "updatedAt"})
    if (const json::Value* value = json::member(held, field))
      json::setMember(replacement, field, json::deepCopy(*value, allocator), allocator);
  held = std::move(replacement);
  // The broker's figures are the position now: the baseline is what they replay from through the
  // trades already recorded.
  setBaselineFromPosition(context.document, held, allocator);
  markRecord(context, "holdings", held);
}

json::Value& addSecurity(OperationContext& context, json::Value& record) {
  json::Allocator& allocator = context.allocator();
  json::Value holding = recordWithId(newId(), record, allocator);
  // A new security is its own baseline: 10 shares with a cost basis of 500 give baselineShares 10
  // and baselineCostBasis 500. A missing figure counts as 0.
  json::setMember(holding, "baselineShares", json::numberMember(holding, "shares").value_or(0),
                  allocator);
  json::setMember(holding, "baselineCostBasis",
                  json::numberMember(holding, "costBasis").value_or(0), allocator);
  json::setMember(holding, "createdAt", nowTimestamp(), allocator);
  return appendRecord(context, "holdings", std::move(holding));
}

std::set<std::string> soldTickersOf(const json::Value& payload) {
  std::set<std::string> tickers;
  if (const json::Value* sold = json::arrayMember(payload, "soldTickers"))
    for (const json::Value& ticker : sold->GetArray())
      if (ticker.IsString()) tickers.insert(jsUpperCase(jsTrim(json::asStringView(ticker))));
  // A blank entry would otherwise match holdings with a blank ticker and close them.
  tickers.erase("");
  return tickers;
}

} // namespace

void importPositions(OperationContext& context) {
  const json::Value& payload = context.payload;
  const std::string accountId = textArgument(payload, "accountId");
  if (accountId.empty()) validation::fail("Missing account id.");
  const json::Value* positions = json::arrayMember(payload, "positions");
  if (!positions) validation::fail("Missing positions.");
  // Exactly 2000 positions still pass; 2001 are refused.
  if (positions->Size() > kPositionLimit) validation::fail("Too many positions in one import.");
  const json::Value* account = findById(listOf(context.document, "accounts"), accountId);
  if (!account) validation::fail("That brokerage account does not exist.");
  if (json::stringMember(*account, "kind") != "brokerage" || !isActiveRecord(*account))
    validation::fail("Positions can only import into an active brokerage account.");
  const std::string asOf = textArgument(payload, "asOf");
  // Only a valid date can fail here. An invalid one lets the import go on, but it supplies no
  // default mark date and keeps the cash from being applied.
  if (isValidDate(asOf) && asOf > localToday())
    validation::fail("The as-of date cannot be in the future.", "asOf");
  std::vector<Position> read = readPositions(context, *positions, accountId, asOf);

  double created = 0, updated = 0, archived = 0;
  for (Position& position : read) {
    // Copied, because both branches below move the record's members away while the ticker is still
    // needed for the price point.
    const std::string ticker(json::stringMember(position.record, "ticker"));
    // Searched afresh for each position, since adding a holding can move the others in memory. It
    // also means a new ticker "ABC" listed twice counts as one created and one updated, with the
    // second entry's figures kept.
    json::Value* holding = heldSecurity(writableList(context, "holdings"), accountId, ticker);
    if (holding) {
      replaceSecurity(context, *holding, position.record);
      ++updated;
    } else {
      holding = &addSecurity(context, position.record);
      ++created;
    }
    if (position.markDate.empty()) continue;
    if (position.markPrice)
      writePricePoint(context, ticker, position.markDate, *position.markPrice);
    setSharePointOn(*holding, position.markDate, json::numberMember(*holding, "shares").value_or(0),
                    context.allocator());
  }

  // Runs after the positions, so a ticker found in both lists is first updated or created, then
  // closed, and counts in both totals.
  const std::set<std::string> sold = soldTickersOf(payload);
  for (json::Value& holding : writableList(context, "holdings").GetArray()) {
    if (json::stringMember(holding, "accountId") != accountId || !isActiveRecord(holding)) continue;
    if (!sold.contains(jsUpperCase(json::stringMember(holding, "ticker")))) continue;
    // Closed holdings stay in the list as inactive. The test above skips them, so importing the
    // same sold ticker again does not count it twice.
    json::setMemberBool(holding, "active", false, context.allocator());
    markRecord(context, "holdings", holding);
    ++archived;
  }

  // Dereferenced without a test because the account's existence was checked at the start.
  json::Value& brokerage = *findById(writableList(context, "accounts"), accountId);
  const double cash = numberArgument(payload, "cash");
  // Missing or unreadable cash is NaN and fails this test, leaving the three balance fields as
  // they were. The steps after this block run either way.
  if (std::isfinite(cash) && isValidDate(asOf)) {
    json::setMember(brokerage, "reconciledBalance", cash, context.allocator());
    json::setMember(brokerage, "reconciledOn", asOf, context.allocator());
    json::setMember(brokerage, "openingBalance",
                    solvedOpeningBalance(context.document, brokerage, cash, asOf),
                    context.allocator());
  }
  json::removeMember(brokerage, "investmentValue");
  markRecord(context, "accounts", brokerage);
  retireDividendBills(context, accountId);

  setResultNumber(context, "created", created);
  setResultNumber(context, "updated", updated);
  setResultNumber(context, "archived", archived);
}

} // namespace quorrel::operations::accounts
