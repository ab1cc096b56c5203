// Checking the goal and contribution forms and building their drafts.
#include "client/money/goals/goal_form.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validation_error.h"
#include "client/core/validators/validators.h"
#include "client/home/display/money_format.h"
#include "client/home/display/typed_amounts.h"

#include <cmath>

namespace quorrel::goals {

namespace {

// Converts between stored goals and what the forms hold: goalInputOf turns a goal into text, while
// submitGoal and submitContribution turn text into drafts. Both read numbers by the locale, build
// a draft and hand it to a validator. A failure returns messages with an empty draft, so ok() has
// to be checked before the draft is used.
std::optional<double> typed(std::string_view text, std::string_view localeTag) {
  const display::TypedNumber number = display::readTypedNumber(text, localeTag);
  if (!number.readable()) return std::nullopt;
  return number.value;
}

// Uses the same fallback as goalFigures, so forms and figures agree when no home currency is set.
std::string_view homeOf(const json::Value& settings) {
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  return home.empty() ? "USD" : home;
}

} // namespace

// A missing target or portion leaves its field blank instead of showing 0.
GoalInput goalInputOf(const json::Value& goal, std::string_view localeTag) {
  GoalInput input;
  input.id = json::stringMember(goal, "id");
  input.payDown = json::stringMember(goal, "kind") == "payDown";
  input.name = json::stringMember(goal, "name");
  const std::string_view currency = json::stringMember(goal, "currency");
  if (const auto target = json::numberMember(goal, "target"))
    input.target = display::typedAmountText(*target, currency, localeTag);
  input.targetDate = json::stringMember(goal, "targetDate");
  input.note = json::stringMember(goal, "note");
  input.accountId = json::stringMember(goal, "accountId");
  if (const auto portion = json::numberMember(goal, "accountPortion"))
    input.accountPortion = display::typedAmountText(*portion, currency, localeTag);
  return input;
}

// The checks before the first return are gathered, so an empty name and a bad target are reported
// together. The validator runs only once they pass, and reports the one error it throws.
GoalSubmission submitGoal(const GoalInput& input, const GoalContext& context,
                          std::string_view localeTag) {
  GoalSubmission submission;
  entry::FormErrors& errors = submission.errors;
  const std::string name = jsTrim(input.name);
  if (name.empty()) errors.add("name", "A name is required.");
  const std::optional<double> target = typed(input.target, localeTag);
  // A pay-down goal ignores the typed target. An edit skips the owed check, so a goal whose debt
  // has been cleared can still be changed.
  if (input.payDown) {
    if (input.accountId.empty())
      errors.add("accountId", "Pick the card or loan to pay down.");
    else if (!context.editing && context.owedNow <= 0.005)
      errors.add("accountId", "Nothing is owed on that account right now.");
  } else if (!target || !(*target > 0)) {
    errors.add("target", "The target must be a positive number.");
  }
  if (!errors.empty()) {
    errors.closeWithGeneral();
    return submission;
  }

  json::Document draft(rapidjson::kObjectType);
  auto& allocator = draft.GetAllocator();
  // An edit keeps the stored currency, so a later change of home currency does not relabel the
  // goal's amounts.
  const std::string_view currency =
      context.editing ? json::stringMember(*context.editing, "currency") : homeOf(context.settings);
  json::setMember(draft, "name", name, allocator);
  if (input.payDown) {
    json::setMember(draft, "kind", "payDown", allocator);
    // This target is the starting debt that payDownGoal measures progress against, so an edit
    // keeps it instead of taking today's balance. A new one is rounded to two decimals: 1234.567
    // becomes 1234.57.
    const double owed = context.editing ? json::numberMember(*context.editing, "target").value_or(0)
                                        : std::round(context.owedNow * 100) / 100;
    json::setMember(draft, "target", owed, allocator);
  } else {
    json::setMember(draft, "target", *target, allocator);
  }
  json::setMember(draft, "currency", currency.empty() ? homeOf(context.settings) : currency,
                  allocator);
  json::setMemberBool(draft, "active", true, allocator);
  if (!input.payDown && !input.targetDate.empty())
    json::setMember(draft, "targetDate", input.targetDate, allocator);
  if (const std::string note = jsTrim(input.note); !note.empty())
    json::setMember(draft, "note", note, allocator);
  if (!input.accountId.empty()) json::setMember(draft, "accountId", input.accountId, allocator);
  if (!input.payDown && !input.accountId.empty() && !jsTrim(input.accountPortion).empty()) {
    const std::optional<double> portion = typed(input.accountPortion, localeTag);
    // Unreadable text goes in as -1 instead of being left out, so the validator gets to see it and
    // the entry is not quietly dropped.
    json::setMember(draft, "accountPortion", portion ? *portion : -1, allocator);
  }
  try {
    json::Document scratch;
    // Only a ValidationError becomes a form message; other exceptions pass through to the caller.
    validateGoal(draft, context.settings, context.accounts, scratch.GetAllocator());
  } catch (const ValidationError& error) {
    errors.add(error.field(), error.what());
    errors.closeWithGeneral();
    return submission;
  }
  // Moving a document takes its allocator along, so the members stay valid.
  submission.draft = std::move(draft);
  return submission;
}

GoalSubmission submitContribution(const ContributionInput& input, std::string_view goalCurrency,
                                  const json::Value& settings, std::string_view localeTag) {
  GoalSubmission submission;
  json::Document draft(rapidjson::kObjectType);
  auto& allocator = draft.GetAllocator();
  json::setMember(draft, "goalId", input.goalId, allocator);
  json::setMember(draft, "date", input.date, allocator);
  const std::optional<double> amount = typed(input.amount, localeTag);
  // The sign comes from the direction alone: -50 typed as a deposit is stored as 50, and 50 typed
  // as a withdrawal as -50. Unreadable text becomes 0 and is left to the validator.
  const double magnitude = amount ? std::abs(*amount) : 0;
  json::setMember(draft, "amount",
                  input.direction == ContributionDirection::Withdraw ? -magnitude : magnitude,
                  allocator);
  json::setMember(draft, "currency", goalCurrency, allocator);
  if (const std::string note = jsTrim(input.note); !note.empty())
    json::setMember(draft, "note", note, allocator);
  try {
    json::Document scratch;
    validateContribution(draft, settings, scratch.GetAllocator());
  } catch (const ValidationError& error) {
    submission.errors.add(error.field(), error.what());
    submission.errors.closeWithGeneral();
    return submission;
  }
  submission.draft = std::move(draft);
  return submission;
}

} // namespace quorrel::goals
