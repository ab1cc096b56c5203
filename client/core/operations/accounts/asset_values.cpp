// Manual assets: their recorded values and their sale.
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/transfers.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <string>

namespace quorrel::operations::accounts {
namespace {

// Records what a manual asset is worth over time and books its sale. Its worth is held twice, as
// dated points in `valueHistory` and as `openingBalance`, so an operation that changes the history
// must bring the balance into line afterwards. Recording and removing a point do this with
// openAtLatestValue; a sale writes zero to both and then appends a transfer to the receiving
// account. Setting a value and selling finish their checks before changing the asset.
bool isAsset(const json::Value& account) {
  return json::stringMember(account, "kind") == "asset";
}

// Does not look at the kind of account, so each caller checks isAsset itself. The result refers
// into the writable list, and callers mark the record after editing it.
json::Value& editableAccount(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "account");
  json::Value* account = findById(writableList(context, "accounts"), id);
  if (!account) validation::fail("Account not found.");
  requireEditRight(*account, context.userKey);
  return *account;
}

// Adds an empty history when the account has none. The second lookup is needed because callers
// must get the stored array, not the temporary passed in.
json::Value& valueHistoryOf(json::Value& account, json::Allocator& allocator) {
  if (json::Value* history = json::arrayMember(account, "valueHistory")) return *history;
  json::setMember(account, "valueHistory", json::Value(rapidjson::kArrayType), allocator);
  return *json::arrayMember(account, "valueHistory");
}

// An asset is worth its latest recorded value.
void openAtLatestValue(json::Value& account, json::Allocator& allocator) {
  // Takes the last element without comparing dates, so it relies on the array being in date order:
  // January 500 followed by March 450 gives an opening balance of 450.
  const json::Value& history = valueHistoryOf(account, allocator);
  // With no points there is nothing to copy, and the balance stays as it was.
  if (history.Empty()) return;
  json::setMember(account, "openingBalance",
                  json::numberMember(history[history.Size() - 1], "value").value_or(0), allocator);
}

} // namespace

void setValuePoint(OperationContext& context) {
  const std::string date = textArgument(context.payload, "date");
  if (!isValidDate(date)) validation::fail(validation::kDateRequired, "date");
  // Dates are compared as text, so the validity check above has to come first. Today is allowed.
  if (date > localToday())
    validation::fail("Recorded values can’t be dated in the future.", "date");
  const double value = numberArgument(context.payload, "value");
  // Zero is a valid worth, while NaN fails the negated comparison.
  if (!(value >= 0)) validation::fail("Value must be zero or a positive amount.");
  if (value > kAmountCeiling) validation::fail("That value looks too large. Double-check it.");

  json::Value& account = editableAccount(context);
  if (!isAsset(account)) validation::fail("Value history applies to manual assets only.");
  setDatedPoint(valueHistoryOf(account, context.allocator()), date, "value", value,
                context.allocator());
  openAtLatestValue(account, context.allocator());
  markRecord(context, "accounts", account);
  setResult(context, "account", account);
}

void removeValuePoint(OperationContext& context) {
  const std::string date = textArgument(context.payload, "date");
  if (date.empty()) validation::fail("A date is required.");
  json::Value& account = editableAccount(context);
  if (!isAsset(account)) validation::fail("Value history applies to manual assets only.");
  json::Value& history = valueHistoryOf(account, context.allocator());
  bool recorded = false;
  for (const json::Value& point : history.GetArray())
    recorded = recorded || json::stringMember(point, "date") == date;
  // Comes before the size check, so asking to remove a date that is not recorded ends quietly even
  // when only one point is left.
  if (!recorded) return;
  // Without this, the history would become empty and openAtLatestValue would leave the removed
  // value standing as the balance.
  if (history.Size() <= 1)
    validation::fail(
        "An asset needs at least one recorded value. Edit this one instead of removing it.");
  removeDatedPoint(history, date);
  // Removing the latest point makes the one before it count: with January 500 and March 450,
  // removing March brings the balance back to 500.
  openAtLatestValue(account, context.allocator());
  markRecord(context, "accounts", account);
}

void sellAsset(OperationContext& context) {
  constexpr std::string_view kPickTarget = "Pick the account the proceeds landed in.";
  const std::string targetId = textArgument(context.payload, "toAccountId");
  if (targetId.empty()) validation::fail(kPickTarget, "toAccountId");
  const double proceeds = numberArgument(context.payload, "proceeds");
  if (!(proceeds > 0))
    validation::fail("Enter the sale proceeds as a positive amount.", "proceeds");
  if (proceeds > kAmountCeiling)
    validation::fail("That amount looks too large. Double-check it.", "proceeds");

  json::Value& asset = editableAccount(context);
  if (!isAsset(asset)) validation::fail("Only a manual asset can be sold this way.");
  if (!isActiveAccount(asset)) validation::fail("This asset is already archived.");
  // Also stops a second sale, because selling sets this balance to zero without archiving the
  // asset.
  if (!(json::numberMember(asset, "openingBalance").value_or(0) > 0))
    validation::fail("This asset has no recorded value left to sell.");
  const json::Value* target = findById(listOf(context.document, "accounts"), targetId);
  // Refusing assets as targets also rules out naming the sold asset itself.
  if (!target || !isActiveAccount(*target) || isAsset(*target))
    validation::fail(kPickTarget, "toAccountId");
  // The transfer is built with a single amount and currency, so both sides have to share it.
  if (json::stringMember(*target, "currency") != json::stringMember(asset, "currency"))
    validation::fail("Proceeds must land in an account in the same currency.");

  const std::string today = localToday();
  setDatedPoint(valueHistoryOf(asset, context.allocator()), today, "value", 0, context.allocator());
  // Set directly, so the balance is zero whatever the last point in the history is.
  json::setMember(asset, "openingBalance", 0.0, context.allocator());
  markRecord(context, "accounts", asset);
  // Carries the proceeds, not the recorded value: an asset worth 10000 and sold for 9500 drops to
  // zero, while the transfer is for 9500.
  json::Value transfer =
      makeTransfer(today, json::stringMember(asset, "id"), targetId, proceeds,
                   json::stringMember(asset, "currency"),
                   "Sold " + std::string(json::stringMember(asset, "name")), context.allocator());
  setResult(context, "transfer", appendRecord(context, "transfers", std::move(transfer)));
}

} // namespace quorrel::operations::accounts
