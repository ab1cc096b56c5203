// The goals' figures: what each active goal has saved, its status, the monthly amount it needs,
// the recent saving pace and projected finish, and whether a typical month covers every deadline.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::goals {

enum class GoalStatus { Met, OnTrack, Behind, NoDeadline };
enum class GoalTone { In, Muted, Out, Warn };

std::string_view statusName(GoalStatus status); // "met", "on-track", "behind", "no-deadline"
std::string_view toneName(GoalTone tone);       // "in", "muted", "out", "warn"

struct GoalView {
  const json::Value* goal = nullptr;
  std::string_view id;
  std::string_view name;
  std::string_view currency; // the goal's own; amounts below are in it unless named home
  bool payDown = false;
  double target = 0;
  std::string_view targetDate; // empty when open-ended
  double saved = 0;
  double savedHome = 0;
  double progress = 0; // saved ÷ target
  GoalStatus status = GoalStatus::NoDeadline;
  GoalTone tone = GoalTone::Muted;
  std::optional<double> rampFraction; // the elapsed share of the goal's span
  std::optional<double> monthlyNeeded;
  std::optional<double> monthlyNeededHome;
  std::optional<double> velocity; // "Saving lately", a month
  std::string eta;                // projected finish, a date; empty when none
  int etaMonthsLate = 0;
  std::optional<std::int64_t> daysToDeadline;
  std::optional<double> capacityShare;
  std::string_view rootedAccountName;
  std::optional<double> owed; // pay-down goals
  // The goal's contributions, newest first.
  std::vector<const json::Value*> contributions;
};

struct Capacity {
  double typicalNet = 0;  // average income − average spend over the history months
  double totalNeeded = 0; // home currency
  double headroom = 0;
  bool affordable() const { return headroom >= 0; }
  double scale = 1; // max(typical net (not below 0), total needed, 1)
  double savedHome = 0;
  int goals = 0;
  // The index of the first goal (in the sorted order) with a deadline.
  std::optional<std::size_t> nextDeadline;
};

struct GoalFigures {
  // Active goals by days to the deadline (open-ended last), then by name.
  std::vector<GoalView> goals;
  Capacity capacity;
};

// For today (YYYY-MM-DD). The goals point into the household, which must outlive them.
GoalFigures goalFigures(const operations::FinanceData& data,
                        const display::CurrencyConverter& converter, std::string_view today);

// "overdue" below 0 days, "due today", "1 day", "{n} days" up to 99, else months as days ÷ 30.44
// rounded, followed by "mo".
std::string deadlineCountdown(std::int64_t days);

} // namespace quorrel::goals
