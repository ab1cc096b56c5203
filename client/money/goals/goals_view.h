// What the Goals tab, the goal form and the contributions sheet show, as template data.
#pragma once

#include "client/money/entry/form_errors.h"
#include "client/money/goals/figures/goal_figures.h"
#include "client/money/goals/goal_form.h"
#include "client/web/view_data.h"

#include <string>
#include <string_view>

namespace quorrel::display {
class MoneyFormat;
}

namespace quorrel::goals {

struct GoalsLook {
  const display::MoneyFormat& format;
  std::string_view home;
  std::string_view locale;
  std::string_view today;
};

// "Jun 1, 2027".
std::string dateText(std::string_view date, std::string_view locale);

web::ViewData goalsTabView(const GoalFigures& figures, const GoalsLook& look);

struct GoalPanel {
  const GoalInput& input;
  const entry::FormErrors& errors;
  bool editing = false;
  bool failed = false;
  std::string focus;
  const json::Value& accounts;
  std::string_view currency;
  std::string owedLine; // "{owed} owed right now: …" or "Started at {target} owed. …"
};

web::ViewData goalPanelView(const GoalPanel& panel, const GoalsLook& look);

struct ContributionsPanel {
  const GoalView& goal;
  const ContributionInput& input;
  const entry::FormErrors& errors;
  bool failed = false;
  std::string focus;
};

web::ViewData contributionsPanelView(const ContributionsPanel& panel, const GoalsLook& look);

} // namespace quorrel::goals
