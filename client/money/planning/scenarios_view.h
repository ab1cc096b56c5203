// What the Scenarios tab shows, as template data: the baseline assumptions, the scenario board
// and its cards, the timeline and table, the risk view, the tax estimate and the scenario editor.
#pragma once

#include "client/money/planning/figures/scenario_comparison.h"
#include "client/money/planning/figures/simulation.h"
#include "client/money/planning/figures/tax_estimate.h"
#include "client/money/planning/scenario_form.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::display {
class MoneyFormat;
}

namespace quorrel::planning {

struct PlanningLook {
  const display::MoneyFormat& format;
  std::string_view home;
  std::string_view locale;
  std::string_view today;
};

enum class ScenarioView { Board, Timeline, Table, Risk };
std::string_view scenarioViewName(ScenarioView view);
ScenarioView scenarioViewNamed(std::string_view name);

// "3yr" for a multiple of 12 months, else "7mo".
std::string spanText(int months);
// "Dec 2031" for "2031-12".
std::string monthText(std::string_view month, std::string_view locale);
// The one-line summary of a decision: "Borrow $12,000.00 @ 6.0% · 48 mo", "Buy $20,000.00 · paid
// in cash", "+$300.00/mo from Mar 2027", "-$2,000.00 in Jun 2027".
std::string decisionSummary(const Decision& decision, std::string_view currentMonth,
                            const PlanningLook& look);

struct ScenariosTab {
  const PlanningInputs& inputs;
  const Comparison& comparison;
  const std::vector<std::string>& pinned; // ids, last touched first, at most three
  ScenarioView view = ScenarioView::Board;
  bool hasAccounts = false;
  double typicalHeadroom = 0; // shown only above 0
  // The risk view's choices and its answer.
  std::string riskLine = "baseline";
  std::string spread = "typical";
  SimulationOptions riskOptions;
  web::Html riskHtml;
  // The tax estimate.
  std::optional<double> taxIncome; // as typed, when the form was posted
  std::vector<Bracket> brackets;
  std::string filingStatus;
};

web::ViewData scenariosTabView(const ScenariosTab& tab, const PlanningLook& look);

// The risk view's answer: progress while running, else the bands.
web::ViewData riskProgressView(std::string_view pollAddress, double progress);
web::ViewData riskResultView(const SimulationResult& result, const PlanningLook& look);

struct ScenarioPanel {
  const ScenarioInput& input;
  bool editing = false;
  bool failed = false;
  std::string nameError;
  double recurringIncome = 0;
  int horizonYears = 10;
  std::string focus;
};

web::ViewData scenarioPanelView(const ScenarioPanel& panel, const PlanningLook& look);
web::ViewData eventsView(const std::vector<EventInput>& events, double recurringIncome,
                         int horizonYears, const PlanningLook& look);

} // namespace quorrel::planning
