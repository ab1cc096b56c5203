// Saved amounts, statuses, monthly needs, pace and the capacity of a typical month.
#include "client/money/goals/figures/goal_figures.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/planning/figures/average_month.h"
#include "client/money/planning/figures/household_position.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quorrel::goals {

namespace {

// Turns the household's stored goals and contributions into the figures the pages show.
// goalFigures collects the active goals, attaches contributions by goal id, then sends each goal
// through saveGoal or payDownGoal before choosing its tone. Both work in the goal's own currency
// by way of Currencies, while the capacity totals are in home currency. Order matters: the tone
// reads the status, days and lateness set before it, the goals are sorted only once the id lookup
// is done with, and nextDeadline is an index into that sorted order.
struct Currencies {
  const display::CurrencyConverter& converter;
  std::string_view home;
  double defaultRate = 0;

  // Home-currency money into the goal's currency: as is for a home goal, else ÷ the default rate
  // (0 without one).
  double fromHome(double amount, std::string_view currency) const {
    if (currency.empty() || currency == home) return amount;
    return defaultRate > 0 ? amount / defaultRate : 0;
  }
  // Multiplies where fromHome divides: at a default rate of 20, 100 in the goal's currency is 2000
  // at home. Without a rate a foreign amount comes to 0.
  double toHome(double amount, std::string_view currency) const {
    if (currency.empty() || currency == home) return amount;
    return amount * defaultRate;
  }
  // A record's amount in the goal's currency.
  double intoGoal(double amount, std::string_view recordCurrency, std::string_view date,
                  std::string_view goalCurrency) const {
    // A record already in the goal's currency skips the converter, so no rate can alter it.
    if (recordCurrency == goalCurrency || (recordCurrency.empty() && goalCurrency == home))
      return amount;
    const double inHome = converter.toHome({amount, recordCurrency, 0, date}).amount;
    return fromHome(inHome, goalCurrency);
  }
};

// Subtracts month numbers instead of counting days. An unreadable date gives 0, which saveGoal
// takes as no months left or as a goal in its first month.
int monthsBetween(std::string_view from, std::string_view to) {
  const auto a = dashboard::monthNumber(from);
  const auto b = dashboard::monthNumber(to);
  return a && b ? *b - *a : 0;
}

// Saved money is the linked account's share plus the contributions, withdrawals being negative.
// Status, monthly need and projected finish all read that sum, so it must be complete first.
void saveGoal(GoalView& view, const Currencies& money, const planning::HouseholdPosition& position,
              std::string_view today) {
  const json::Value& goal = *view.goal;
  double rooted = 0;
  if (const std::string_view account = json::stringMember(goal, "accountId"); !account.empty())
    if (const planning::AccountBalance* balance = position.find(account)) {
      view.rootedAccountName = json::stringMember(*balance->account, "name");
      rooted = money.fromHome(balance->home, view.currency);
      // The portion is compared after conversion, so it counts in the goal's currency: a balance
      // of 5000 with a portion of 2000 gives 2000. The floor below makes an overdrawn account
      // count as 0 instead of eating into the contributions.
      if (const auto portion = json::numberMember(goal, "accountPortion"); portion && *portion > 0)
        rooted = std::min(rooted, *portion);
      rooted = std::max(0.0, rooted);
    }
  double contributed = 0;
  double recent = 0;
  // Kept apart from the sum so that deposits and withdrawals that cancel out give a pace of 0
  // rather than none.
  bool hasRecent = false;
  const std::string recentFrom = addMonthsClamped(today, -3);
  for (const json::Value* contribution : view.contributions) {
    const std::string_view date = json::stringMember(*contribution, "date");
    const double amount =
        money.intoGoal(json::numberMember(*contribution, "amount").value_or(0),
                       json::stringMember(*contribution, "currency"), date, view.currency);
    contributed += amount;
    // YYYY-MM-DD text sorts in time order, so plain comparison works. Contributions dated after
    // today count as saved but not towards the pace.
    if (date >= recentFrom && date <= today) {
      recent += amount;
      hasRecent = true;
    }
  }
  view.saved = rooted + contributed;
  view.progress = view.target > 0 ? view.saved / view.target : 0;

  const std::string_view created = json::stringMember(goal, "createdAt").substr(0, 10);
  double share = 1;
  // Tested before the deadline, so a fully saved goal is Met even when its date has passed.
  if (view.saved >= view.target) {
    view.status = GoalStatus::Met;
  } else if (view.targetDate.empty()) {
    view.status = GoalStatus::NoDeadline;
  } else {
    const std::int64_t span = isValidDate(created) ? daysBetween(created, view.targetDate) : 0;
    // Without a valid creation date, or with a deadline on or before it, there is no span to
    // divide by.
    if (span <= 0) {
      view.status = GoalStatus::Behind;
    } else {
      // Saving is expected to grow evenly: 100 days into a 400-day span the share is 0.25, so a
      // target of 1000 needs 250 saved to be on track. The clamp holds the share at 1 after the
      // deadline.
      share = std::clamp(static_cast<double>(daysBetween(created, today)) / span, 0.0, 1.0);
      view.status = view.saved >= view.target * share ? GoalStatus::OnTrack : GoalStatus::Behind;
    }
    view.rampFraction = share;
  }

  if (!view.targetDate.empty()) {
    const double remaining = view.target - view.saved;
    // A deadline this month or earlier makes the whole remainder due at once. Otherwise the amount
    // is rounded up so the payments cover it: 1000 over 3 months is 334.
    const int months = monthsBetween(today, view.targetDate);
    if (remaining <= 0)
      view.monthlyNeeded = 0;
    else if (months <= 0)
      view.monthlyNeeded = remaining;
    else
      view.monthlyNeeded = std::ceil(remaining / months);
    view.monthlyNeededHome = money.toHome(*view.monthlyNeeded, view.currency);
  }

  if (hasRecent) {
    const int since = monthsBetween(created, today);
    // Divides by the calendar months the goal has existed, held between 1 and 3, so a new goal is
    // not diluted by months before it: 300 saved since last month's creation is 150 a month.
    view.velocity = recent / std::min(3, std::max(1, since + 1));
  }
  if (view.status != GoalStatus::Met && view.velocity && *view.velocity > 0) {
    // Rounds up to whole months: 900 left at 200 a month is 4.5, so the finish is 5 months from
    // today.
    const double months = std::ceil((view.target - view.saved) / *view.velocity);
    view.eta = months <= 0 ? std::string(today) : addMonthsClamped(today, static_cast<int>(months));
    if (!view.targetDate.empty())
      view.etaMonthsLate = std::max(0, monthsBetween(view.targetDate, view.eta));
  }
}

// The account's balance alone decides the result; contributions are not read. Debt is a negative
// balance: a target of 1200 and a balance of -450 give 450 owed and 750 saved. Debt above the
// target gives 0 saved.
void payDownGoal(GoalView& view, const Currencies& money,
                 const planning::HouseholdPosition& position) {
  double owed = 0;
  if (const planning::AccountBalance* balance =
          position.find(json::stringMember(*view.goal, "accountId"))) {
    view.rootedAccountName = json::stringMember(*balance->account, "name");
    owed = money.fromHome(std::max(0.0, -balance->home), view.currency);
  }
  view.owed = owed;
  view.saved = std::max(0.0, view.target - owed);
  view.progress = view.target > 0 ? view.saved / view.target : 0;
  // The tolerance keeps a tiny rounding residue from holding a cleared debt open.
  view.status = owed <= 0.005 ? GoalStatus::Met : GoalStatus::NoDeadline;
}

// Past the first two returns only Behind is left: Out when overdue or projected late, else Warn,
// also when there is no projection.
GoalTone toneOf(const GoalView& view) {
  if (view.status == GoalStatus::Met || view.status == GoalStatus::OnTrack) return GoalTone::In;
  if (view.status == GoalStatus::NoDeadline) return GoalTone::Muted;
  if ((view.daysToDeadline && *view.daysToDeadline < 0) || view.etaMonthsLate > 0)
    return GoalTone::Out;
  return GoalTone::Warn;
}

} // namespace

std::string_view statusName(GoalStatus status) {
  switch (status) {
  case GoalStatus::Met:
    return "met";
  case GoalStatus::OnTrack:
    return "on-track";
  case GoalStatus::Behind:
    return "behind";
  case GoalStatus::NoDeadline:
    return "no-deadline";
  }
  return "no-deadline";
}

std::string_view toneName(GoalTone tone) {
  switch (tone) {
  case GoalTone::In:
    return "in";
  case GoalTone::Muted:
    return "muted";
  case GoalTone::Out:
    return "out";
  case GoalTone::Warn:
    return "warn";
  }
  return "muted";
}

std::string deadlineCountdown(std::int64_t days) {
  if (days < 0) return "overdue";
  if (days == 0) return "due today";
  if (days == 1) return "1 day";
  if (days <= 99) return std::to_string(days) + " days";
  // 100 days is 3.29 months, so "3mo"; 365 is 11.99, so "12mo".
  return std::to_string(static_cast<long long>(std::round(days / 30.44))) + "mo";
}

GoalFigures goalFigures(const operations::FinanceData& data,
                        const display::CurrencyConverter& converter, std::string_view today) {
  GoalFigures figures;
  const json::Value& goals = data.goals();
  const json::Value& settings = data.settings();
  std::string_view home = json::stringMember(settings, "homeCurrency");
  if (home.empty()) home = "USD";
  const Currencies money{converter, home, json::numberMember(settings, "defaultRate").value_or(0)};

  // Holds positions, not pointers, because the vector may move its elements as it grows. For a
  // repeated id, emplace keeps the first goal, which then receives the contributions.
  std::unordered_map<std::string_view, std::size_t> byId;
  if (goals.IsArray())
    for (const json::Value& goal : goals.GetArray()) {
      if (!goal.IsObject()) continue;
      // Only an explicit false drops a goal; one without the member counts as active.
      if (const json::Value* active = json::member(goal, "active"); active && active->IsFalse())
        continue;
      GoalView view;
      view.goal = &goal;
      view.id = json::stringMember(goal, "id");
      view.name = json::stringMember(goal, "name");
      view.currency = json::stringMember(goal, "currency");
      if (view.currency.empty()) view.currency = home;
      view.payDown = json::stringMember(goal, "kind") == "payDown";
      view.target = json::numberMember(goal, "target").value_or(0);
      const std::string_view date = json::stringMember(goal, "targetDate");
      if (isValidDate(date)) view.targetDate = date;
      byId.emplace(view.id, figures.goals.size());
      figures.goals.push_back(view);
    }
  if (figures.goals.empty()) return figures;
  const json::Value& contributions = data.goalContributions();
  if (contributions.IsArray())
    for (const json::Value& contribution : contributions.GetArray()) {
      const auto found = byId.find(json::stringMember(contribution, "goalId"));
      if (found != byId.end()) figures.goals[found->second].contributions.push_back(&contribution);
    }

  const planning::HouseholdPosition position = planning::householdPosition(data, converter, today);
  const planning::AverageMonth average = planning::averageMonth(data, converter, monthOf(today));
  Capacity& capacity = figures.capacity;
  capacity.typicalNet = average.net();
  for (GoalView& view : figures.goals) {
    std::stable_sort(view.contributions.begin(), view.contributions.end(),
                     [](const json::Value* a, const json::Value* b) {
                       return json::stringMember(*a, "date") > json::stringMember(*b, "date");
                     });
    if (!view.targetDate.empty()) view.daysToDeadline = daysBetween(today, view.targetDate);
    if (view.payDown)
      payDownGoal(view, money, position);
    else
      saveGoal(view, money, position, today);
    view.savedHome = money.toHome(view.saved, view.currency);
    view.tone = toneOf(view);
    if (view.monthlyNeededHome) capacity.totalNeeded += *view.monthlyNeededHome;
    capacity.savedHome += view.savedHome;
  }
  // Left unset when a typical month has nothing over, which would make the divisor zero or
  // negative. A need of 300 against 1200 is 0.25.
  for (GoalView& view : figures.goals)
    if (view.monthlyNeededHome && *view.monthlyNeededHome > 0 && capacity.typicalNet > 0)
      view.capacityShare = *view.monthlyNeededHome / capacity.typicalNet;
  capacity.headroom = capacity.typicalNet - capacity.totalNeeded;
  // The larger side becomes the full width of the capacity bar, and the floor of 1 keeps the
  // divisor above 0.
  capacity.scale = std::max({std::max(0.0, capacity.typicalNet), capacity.totalNeeded, 1.0});
  capacity.goals = static_cast<int>(figures.goals.size());

  std::stable_sort(figures.goals.begin(), figures.goals.end(),
                   [](const GoalView& a, const GoalView& b) {
                     if (a.daysToDeadline.has_value() != b.daysToDeadline.has_value())
                       return a.daysToDeadline.has_value();
                     if (a.daysToDeadline && *a.daysToDeadline != *b.daysToDeadline)
                       return *a.daysToDeadline < *b.daysToDeadline;
                     return a.name < b.name;
                   });
  // Must follow the sort, since the index points into the final order.
  for (std::size_t index = 0; index < figures.goals.size(); ++index)
    if (figures.goals[index].daysToDeadline) {
      capacity.nextDeadline = index;
      break;
    }
  return figures;
}

} // namespace quorrel::goals
