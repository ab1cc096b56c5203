// The page at /planning: the tab bar (Budgets, Goals, Scenarios) and each tab, the goal,
// contribution and scenario sheets, the scenarios' CSV export and the risk view's simulation.
#pragma once

#include "client/web/page.h"

#include <functional>
#include <memory>
#include <string>

namespace quorrel::web {
class AppClient;
}
namespace quorrel::operations {
class Mutations;
}

namespace quorrel::planning {

// Draws one tab's content.
using TabContent = std::function<web::Html(const web::PageRequest& request)>;

class PlanningPage {
public:
  explicit PlanningPage(operations::Mutations& mutations);
  ~PlanningPage();

  // Replaces a tab's content: the budgets feature plugs its tab in here ("budgets").
  void setTab(const std::string& id, TabContent content);

  // GET: `tab` (budgets, goals (the default), scenarios) with `view` (board, timeline, table,
  // risk); `sheet` goal|contributions|scenario with `id` or `template` draws a sheet's panel;
  // `export=csv` answers the scenarios' CSV; `risk=poll` the risk view's progress or figures.
  web::PageResult get(const web::PageRequest& request);
  // POST: the forms of the tabs and sheets, by `intent`.
  web::PageResult post(const web::PageRequest& request);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// Registers the page at /planning; the page is returned so other features can plug tabs in.
std::shared_ptr<PlanningPage> registerPlanning(web::AppClient& client);

} // namespace quorrel::planning
