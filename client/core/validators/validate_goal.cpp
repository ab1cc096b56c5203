// Validation of goals and of the contributions made to them.
#include "client/core/dates.h"
#include "client/core/draft_values.h"
#include "client/core/json_access.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <cmath>

namespace quorrel {

using namespace validation;

// Checks savings or pay-down goals and the contributions made to them, and builds a JSON record
// for each. Both validators read the household settings first, because the home currency is what
// they pass to draftCurrency as the fallback. In validateGoal the pay-down choice is settled
// before the account is looked at, since it makes an account mandatory and limits which kinds of
// account fit. The first broken rule ends the work through fail(), so a record is returned only
// for a draft that passed.
json::Value validateGoal(const json::Value& draft, const json::Value& settings,
                         const json::Value& accounts, json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  requireFormValue(draft, "name", kNameRequired);
  const std::string name = freeText(draft, "name", "name", kNameLength);
  if (name.empty()) fail(kNameRequired, "name");

  const double target = draftNumber(draft, "target");
  if (!(target > 0)) fail("The target must be a positive number.", "target");
  checkCeiling(target, "target");

  const std::string targetDate = draftText(draft, "targetDate");
  // The date is optional: a goal without one passes, but a date that is given has to be valid.
  if (draftGiven(draft, "targetDate") && !isValidDate(targetDate))
    fail("A valid target date (YYYY-MM-DD) is required.", "targetDate");

  // Another kind is not refused. It makes an ordinary goal, and the record then carries no kind at
  // all.
  const bool payDown = draftText(draft, "kind") == "payDown";
  requireFormValue(draft, "accountId", kNoSuchAccount);
  const std::string accountId = draftText(draft, "accountId");
  // This holds even when the account list is not known, whereas the checks below need that list.
  if (payDown && accountId.empty())
    fail("A pay-down goal needs the card or loan it tracks.", "accountId");
  if (!accountId.empty() && Accounts(accounts).known()) {
    const json::Value* account = Accounts(accounts).find(accountId);
    if (account == nullptr || !Accounts::isActive(*account)) fail(kNoSuchAccount, "accountId");
    const std::string_view kind = json::stringMember(*account, "kind");
    if (payDown && kind != "card" && kind != "loan")
      fail("A pay-down goal tracks a card or loan.", "accountId");
  }

  // Left unset when the draft gives no portion, so that absence is not mistaken for an amount.
  std::optional<double> accountPortion;
  if (draftGiven(draft, "accountPortion")) {
    const double portion = draftNumber(draft, "accountPortion");
    if (!(portion > 0)) fail("The earmarked amount must be a positive number.", "accountPortion");
    checkCeiling(portion, "accountPortion", "The earmarked amount must be a positive number.");
    accountPortion = portion;
  }

  const std::string note = freeText(draft, "note", "note", kNoteLength);

  // A goal is active unless the draft holds an explicit false.
  const json::Value* active = json::member(draft, "active");
  RecordBuilder record(allocator);
  record.text("name", name)
      .number("target", target)
      .text("currency", draftCurrency(draft, "currency", household.home))
      .flag("active", active == nullptr || !active->IsFalse())
      .optionalText("targetDate", targetDate)
      .optionalText("note", note);
  if (payDown) record.text("kind", "payDown");
  record.optionalText("accountId", accountId);
  // An earmark has no meaning without an account: a portion of 500 on a goal with no account is
  // still checked above, but not stored.
  if (!accountId.empty() && accountPortion) record.number("accountPortion", *accountPortion);
  return record.take();
}

// The goal just has to be named; the goals are not among the arguments, so its existence is not
// looked up here.
json::Value validateContribution(const json::Value& draft, const json::Value& settings,
                                 json::Allocator& allocator) {
  const Household household = readHousehold(settings);

  const std::string goalId = draftText(draft, "goalId");
  if (goalId.empty()) fail("A goal is required.", "goalId");

  const std::string date = draftText(draft, "date");
  if (!isValidDate(date)) fail(kDateRequired, "date");

  // Negative amounts take money back out of the goal.
  const double amount = draftNumber(draft, "amount");
  // NaN and infinity are refused here, as is 0, while -50 passes as a withdrawal from the goal.
  if (!std::isfinite(amount) || amount == 0)
    fail("The contribution amount must be a non-zero number.", "amount");
  // The absolute value is what meets the ceiling, so a large withdrawal is held to the same limit
  // as a large deposit.
  checkCeiling(std::fabs(amount), "amount");
  const std::string note = freeText(draft, "note", "note", kNoteLength);

  RecordBuilder record(allocator);
  record.text("goalId", goalId)
      .text("date", date)
      .number("amount", amount)
      .text("currency", draftCurrency(draft, "currency", household.home))
      .optionalText("note", note);
  return record.take();
}

} // namespace quorrel
