// The goal form and the contribution form as plain functions: what was typed, the checks with
// their messages under each field, and the draft sent to the goal operations.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"

#include <string>
#include <string_view>

namespace quorrel::goals {

// What the goal form holds, as typed.
struct GoalInput {
  std::string id; // empty for a new goal
  bool payDown = false;
  std::string name;
  std::string target;
  std::string targetDate;
  std::string note;
  std::string accountId;
  std::string accountPortion;
};

// The household as the forms read it.
struct GoalContext {
  const json::Value& settings;
  const json::Value& accounts;
  const json::Value* editing = nullptr; // the stored goal being edited
  // What the chosen card or loan owes now, in the goal's currency (0 when nothing or unknown).
  double owedNow = 0;
};

struct GoalSubmission {
  entry::FormErrors errors;
  json::Document draft{rapidjson::kObjectType};
  bool ok() const { return errors.empty(); }
};

// A goal's stored fields as the form starts with them.
GoalInput goalInputOf(const json::Value& goal, std::string_view localeTag);

// Checks in order: a name; for a pay-down goal the card or loan, and for a new one that it owes
// something; for a savings goal a target above 0; then the goal validator. A failure that names
// no field of its own leaves the general "Required Fields Need Input".
GoalSubmission submitGoal(const GoalInput& input, const GoalContext& context,
                          std::string_view localeTag);

enum class ContributionDirection { Deposit, Withdraw };

struct ContributionInput {
  std::string goalId;
  ContributionDirection direction = ContributionDirection::Deposit;
  std::string amount;
  std::string date;
  std::string note;
};

// The amount is stored positive for a deposit and negative for a withdrawal, in the goal's
// currency.
GoalSubmission submitContribution(const ContributionInput& input, std::string_view goalCurrency,
                                  const json::Value& settings, std::string_view localeTag);

} // namespace quorrel::goals
