// Template data for the Goals tab, its cards, the goal form and the contributions sheet.
#include "client/money/goals/goals_view.h"

#include "client/core/json_access.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/money_format.h"
#include "client/home/display/typed_amounts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorrel::goals {

namespace {

// Shapes computed goal figures and form state into data for the templates. Little is calculated
// here beyond percentages and wording: goalFigures has already settled the amounts, tones and
// order. Money is formatted in home currency for the capacity summary and in the goal's own
// currency on cards and in the contributions sheet. Optional figures add their entry only when
// they are set, so a template can test for it. The two panels also carry the typed input and its
// errors, so a failed submission can be shown again.
std::string percentText(double share) {
  // Gives a whole percent without the sign, held to 0 to 100 because it also serves as a bar
  // width: 0.256 gives 26 and 1.4 gives 100.
  return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100)));
}

// The wording for readers, kept apart from the short names that statusName returns.
std::string_view statusText(GoalStatus status) {
  switch (status) {
  case GoalStatus::Met:
    return "Goal reached";
  case GoalStatus::OnTrack:
    return "On track";
  case GoalStatus::Behind:
    return "Behind schedule";
  case GoalStatus::NoDeadline:
    return "No deadline";
  }
  return "No deadline";
}

// Messages are keyed by field name, so each can be looked up beside its input. The general message
// is not added here; the panels set it under its own key.
web::ViewData errorsView(const entry::FormErrors& errors) {
  web::ViewData view;
  for (const auto& [field, message] : errors.fields())
    view.set(field, message);
  return view;
}

// Active accounts sorted by name: cards and loans for a pay-down goal, every kind but manual
// assets for a savings goal.
web::ViewData accountChoices(const json::Value& accounts, bool payDown, std::string_view chosen) {
  std::vector<const json::Value*> kept;
  if (accounts.IsArray())
    for (const json::Value& account : accounts.GetArray()) {
      // An account without the member counts as active, the same rule goalFigures applies to
      // goals.
      if (const json::Value* active = json::member(account, "active"); active && active->IsFalse())
        continue;
      const std::string_view kind = json::stringMember(account, "kind");
      const bool debt = kind == "card" || kind == "loan";
      if (payDown ? !debt : kind == "asset") continue;
      kept.push_back(&account);
    }
  // Names compare by character code, so "Zoo" comes before "apple". Accounts with equal names keep
  // their stored order.
  std::stable_sort(kept.begin(), kept.end(), [](const json::Value* a, const json::Value* b) {
    return json::stringMember(*a, "name") < json::stringMember(*b, "name");
  });
  web::ViewData list = web::ViewData::list();
  for (const json::Value* account : kept) {
    const std::string_view id = json::stringMember(*account, "id");
    list.push(web::ViewData()
                  .set("id", id)
                  .set("name", json::stringMember(*account, "name"))
                  .set("selected", id == chosen));
  }
  return list;
}

} // namespace

// Adds the year to the short day. When no short day can be made, the stored text is returned as it
// stands, so the reader sees something instead of a blank.
std::string dateText(std::string_view date, std::string_view locale) {
  const std::string day = dashboard::shortDayText(date, locale);
  if (day.empty()) return std::string(date);
  return day + ", " + std::string(date.substr(0, 4));
}

web::ViewData goalsTabView(const GoalFigures& figures, const GoalsLook& look) {
  const Capacity& capacity = figures.capacity;
  auto home = [&](double amount) { return look.format.format(amount, look.home); };
  web::ViewData summary;
  // Has to come first, because headroom can be negative with nothing due: a typical month of -200
  // and a need of 0 give -200, which would otherwise be announced as goals over budget.
  if (capacity.totalNeeded <= 0) {
    summary.set("headline", "Nothing due on a schedule")
        .set("detail",
             "Your goals are open-ended or already funded — add to them whenever a month allows.")
        .set("tone", "muted");
  } else if (capacity.affordable()) {
    summary.set("headline", "Your goals fit — " + home(capacity.headroom) + " to spare")
        .set("detail", "A typical month covers every deadline and still leaves margin.")
        .set("tone", "in");
  } else {
    // Negated so the shortfall reads as a positive amount: 1200 typical against 1500 needed shows
    // 300.
    summary.set("headline", "Over a typical month by " + home(-capacity.headroom))
        .set("detail", "Trim a target or push a deadline out to bring your goals within reach.")
        .set("tone", "out");
  }
  web::ViewData segments = web::ViewData::list();
  // Widths are shares of capacity.scale: with 1200 typical and less than that needed in total, a
  // need of 300 takes 25. Goals that need nothing get no segment. Each width is rounded by itself,
  // so the sum can differ slightly from the exact share.
  for (const GoalView& view : figures.goals)
    if (view.monthlyNeededHome && *view.monthlyNeededHome > 0)
      segments.push(web::ViewData()
                        .set("width", percentText(*view.monthlyNeededHome / capacity.scale))
                        .set("tone", toneName(view.tone))
                        .set("title", std::string(view.name) + " · " +
                                          home(*view.monthlyNeededHome) + "/mo"));
  // A typical month in deficit is shown as 0, while headroom keeps its real value: -200 typical
  // and 100 needed show 0, 100 and a headroom of -300.
  summary.set("segments", std::move(segments))
      .set("barLabel", "Monthly commitment " + home(capacity.totalNeeded) + " of " +
                           home(std::max(0.0, capacity.typicalNet)) + " typical headroom")
      .set("total", home(capacity.totalNeeded))
      .set("typical", home(std::max(0.0, capacity.typicalNet)))
      .set("saved", home(capacity.savedHome))
      .set("count", std::to_string(capacity.goals) + (capacity.goals == 1 ? " goal" : " goals"))
      .set("headroom", home(capacity.headroom))
      .set("headroomClass", capacity.headroom < 0 ? "negative" : "");
  // The index refers to the order goalFigures left, so the goals must not be reordered in between.
  // It is set only for a goal that has daysToDeadline, which is why that can be dereferenced here.
  if (capacity.nextDeadline) {
    const GoalView& next = figures.goals[*capacity.nextDeadline];
    summary.set("next", web::ViewData()
                            .set("name", next.name)
                            .set("countdown", deadlineCountdown(*next.daysToDeadline)));
  }

  web::ViewData cards = web::ViewData::list();
  for (const GoalView& view : figures.goals) {
    // Card amounts are in the goal's currency; the home formatter above would put the wrong
    // currency on them.
    auto money = [&](double amount) { return look.format.format(amount, view.currency); };
    web::ViewData card;
    card.set("id", view.id)
        .set("name", view.name)
        .set("status", statusText(view.status))
        .set("tone", toneName(view.tone))
        .set("saved", money(view.saved))
        .set("target", money(view.target))
        .set("percent", percentText(view.progress))
        .set("payDown", view.payDown)
        .set("when", view.targetDate.empty() ? std::string("Open-ended")
                                             : "Target " + dateText(view.targetDate, look.locale));
    // Present only for an unmet savings goal with a deadline, where saveGoal sets the fraction.
    if (view.rampFraction) card.set("ramp", percentText(*view.rampFraction));
    // A funded goal has a need of 0, for which this sentence would make no sense.
    if (view.monthlyNeeded && *view.monthlyNeeded > 0)
      card.set("needed", "Save " + money(*view.monthlyNeeded) + "/mo to hit the target");
    if (!view.rootedAccountName.empty())
      card.set("rooted", "Rooted in " + std::string(view.rootedAccountName));
    cards.push(std::move(card));
  }
  return web::ViewData()
      .set("capacity", std::move(summary))
      .set("goals", std::move(cards))
      .set("hasGoals", !figures.goals.empty());
}

// Fields go back as typed, not as parsed, so a failed submission keeps the user's text. The choice
// of kind is offered only for a new goal.
web::ViewData goalPanelView(const GoalPanel& panel, const GoalsLook& look) {
  const GoalInput& input = panel.input;
  web::ViewData view;
  view.set("title", panel.editing ? "Edit goal" : "New goal")
      .set("submitLabel", panel.editing ? "Save changes" : "Add goal")
      .set("id", input.id)
      .set("editing", panel.editing)
      .set("chooseKind", !panel.editing)
      .set("payDown", input.payDown)
      .set("failed", panel.failed)
      .set("focus", panel.focus)
      .set("name", input.name)
      .set("namePlaceholder",
           input.payDown ? "Pay off the card, clear the car note…" : "Emergency fund, new laptop…")
      .set("target", input.target)
      .set("targetDate", input.targetDate)
      .set("note", input.note)
      .set("accountId", input.accountId)
      .set("accountPortion", input.accountPortion)
      .set("rooted", !input.accountId.empty())
      .set("currency", panel.currency)
      .set("decimalMark", std::string(1, display::decimalMarkOf(look.locale)))
      .set("accounts", accountChoices(panel.accounts, input.payDown, input.accountId))
      .set("owedLine", panel.owedLine)
      .set("errors", errorsView(panel.errors))
      .set("generalError", panel.errors.general());
  return view;
}

// Detail rows appear in the order they are added, the optional ones only when their figure was
// set. A pay-down goal therefore shows what is owed but no pace or projected finish, since
// payDownGoal sets neither.
web::ViewData contributionsPanelView(const ContributionsPanel& panel, const GoalsLook& look) {
  const GoalView& goal = panel.goal;
  auto money = [&](double amount) { return look.format.format(amount, goal.currency); };
  // Changes only labels here; submitContribution puts the minus sign on the amount.
  const bool withdraw = panel.input.direction == ContributionDirection::Withdraw;
  web::ViewData details = web::ViewData::list();
  auto detail = [&](std::string_view label, const std::string& value) {
    details.push(web::ViewData().set("label", label).set("value", value));
  };
  detail("Status", std::string(statusText(goal.status)));
  if (goal.owed) detail("Still owed", money(*goal.owed));
  // Zero is an answer of its own and reads "Funded". The row is absent only when no need was
  // worked out, as for an open-ended goal.
  if (goal.monthlyNeeded)
    detail("To hit the target",
           *goal.monthlyNeeded > 0 ? money(*goal.monthlyNeeded) + "/mo" : std::string("Funded"));
  if (!goal.eta.empty()) detail("Projected finish", dateText(goal.eta, look.locale));
  if (goal.velocity) detail("Saving lately", money(*goal.velocity) + "/mo");
  // Bypasses percentText, whose clamp would hide an overrun: 450 needed against 300 typical shows
  // 150%.
  if (goal.capacityShare)
    detail("Share of monthly capacity",
           std::to_string(static_cast<int>(std::lround(*goal.capacityShare * 100))) + "%");
  if (!goal.rootedAccountName.empty()) detail("Rooted in", std::string(goal.rootedAccountName));

  web::ViewData history = web::ViewData::list();
  // Entries keep the currency they were recorded in and are not converted, so with mixed
  // currencies the list need not add up to the saved amount. goalFigures has already put them
  // newest first.
  for (const json::Value* contribution : goal.contributions) {
    const double amount = json::numberMember(*contribution, "amount").value_or(0);
    std::string_view currency = json::stringMember(*contribution, "currency");
    if (currency.empty()) currency = goal.currency;
    history.push(web::ViewData()
                     .set("id", json::stringMember(*contribution, "id"))
                     .set("date", dateText(json::stringMember(*contribution, "date"), look.locale))
                     .set("note", json::stringMember(*contribution, "note"))
                     .set("negative", amount < 0)
                     .set("amount", look.format.format(amount, currency)));
  }
  return web::ViewData()
      .set("goalId", goal.id)
      .set("goalName", goal.name)
      .set("saved", money(goal.saved))
      .set("target", money(goal.target))
      .set("payDown", goal.payDown)
      .set("details", std::move(details))
      .set("withdraw", withdraw)
      .set("currency", goal.currency)
      .set("decimalMark", std::string(1, display::decimalMarkOf(look.locale)))
      .set("amount", panel.input.amount)
      .set("date", panel.input.date)
      .set("note", panel.input.note)
      .set("notePlaceholder", withdraw ? "Borrowed for a repair" : "Set aside from salary")
      .set("submitLabel", withdraw ? "Record withdrawal" : "Add deposit")
      .set("failed", panel.failed)
      .set("focus", panel.focus)
      .set("errors", errorsView(panel.errors))
      .set("generalError", panel.errors.general())
      .set("hasHistory", !goal.contributions.empty())
      .set("history", std::move(history));
}

} // namespace quorrel::goals
