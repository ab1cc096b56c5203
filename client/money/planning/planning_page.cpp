// Answering /planning: the tabs, the goal and scenario sheets, their forms, the export and the
// risk view's simulation.
#include "client/money/planning/planning_page.h"

#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/random.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/goals/goal_form.h"
#include "client/money/goals/goals_view.h"
#include "client/money/planning/figures/average_month.h"
#include "client/money/planning/figures/household_plan.h"
#include "client/money/planning/figures/household_position.h"
#include "client/money/planning/figures/scenario_csv.h"
#include "client/money/planning/scenario_form.h"
#include "client/money/planning/scenarios_view.h"
#include "client/money/planning/simulation_runner.h"
#include "client/web/app_client.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

namespace quorrel::planning {

namespace {

// Answers the planning page's GET and POST requests and keeps what they share between requests.
// Answers that show household figures build a Context, a fresh reading of the household, fill a
// view from it and render a template. A GET yields a sheet, a CSV, a simulation fragment or the
// whole page; a POST is routed by form and intent to a handler that redraws the typed values or
// sends a mutation. Fragments go out through partial, whose HX-Trigger header carries the toast
// and the done event. Pins, converter and simulation runner live in State and outlast a request.
constexpr std::string_view kPageTemplate = "money/planning/planning_page.html";
// The limit on scenarios shown side by side: touch trims the pins to it, and scenariosTab stops
// choosing default pins when it is reached.
constexpr std::size_t kMaxPinned = 3;

// The first field of that name wins, and a missing field reads the same as an empty one, so
// callers test only for empty. The view returned points into `fields`, which must outlive it.
std::string_view field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// A missing or empty locale gives en-US. The view may point into the settings, which is why
// context copies it into a string of its own.
std::string_view localeOf(const json::Value& settings) {
  const std::string_view locale = json::stringMember(settings, "locale");
  return locale.empty() ? "en-US" : locale;
}

std::string_view homeOf(const json::Value& settings) {
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  return home.empty() ? "USD" : home;
}

// The answer of a form: its markup, the toast, and whether the change is done (the sheet closes
// and the page is drawn again).
web::PageResult partial(web::Html html, const std::optional<web::Toast>& toast, bool done) {
  web::Response response = web::htmlResponse(200, html.markup());
  // The header's value is one JSON object with a member for each event; the empty object stands
  // for no event at all.
  std::string trigger = toast ? web::toastTrigger(*toast) : std::string("{}");
  if (done) {
    // To add a member, the closing brace is taken off first. Without a toast only the opening
    // brace is left, a length of 1, so no comma goes in. The text appended ends in two braces: the
    // first closes the event's own empty object, the second the outer one.
    trigger.pop_back();
    if (trigger.size() > 1) trigger += ",";
    trigger += "\"quorrel:planning-done\":{}}";
  }
  // With neither a toast nor a finished change, the header is left out.
  if (trigger != "{}") response.setHeader("HX-Trigger", trigger);
  web::PageResult result;
  result.answer = std::move(response);
  return result;
}

const json::Value* findById(const json::Value& list, std::string_view id) {
  // An empty id means a record not saved yet. Without this test it would match any stored record
  // that lacks an id, because stringMember's answer is compared directly with the id asked for.
  if (!list.IsArray() || id.empty()) return nullptr;
  // The pointer returned points into the list, so it is good only while the household data it came
  // from is held; the handlers keep that data in their Context.
  for (const json::Value& record : list.GetArray())
    if (json::stringMember(record, "id") == id) return &record;
  return nullptr;
}

// A random unsigned 32-bit seed from the cryptographic source.
std::uint32_t newSeed() {
  std::array<std::uint8_t, 4> bytes{};
  randomSource().fill(bytes);
  // Byte 0 is the lowest: bytes 1, 2, 0, 0 give 1 + 2 × 256 = 513. Each byte is widened to
  // unsigned 32 bits before it is shifted; left as a byte it would be promoted to int, and a shift
  // by 24 could reach the sign bit.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Joins the parameters as name=value pairs in their given order, escaping names and values alike,
// so an ampersand or equals sign inside a scenario's id can't split the address.
std::string encodeQuery(const web::Parameters& parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string query;
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    for (const std::string* part : {&name, &value}) {
      // Goes byte by byte, so a UTF-8 character of two bytes becomes two escapes. The unsigned
      // type matters: a byte above 127 held as a signed char would be negative, which std::isalnum
      // doesn't accept and which would index outside kHex.
      for (unsigned char c : *part) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
          query += static_cast<char>(c);
        } else {
          query += '%';
          // The upper four bits come first: a space is 0x20 and becomes %20, a vertical bar is
          // 0x7C and becomes %7C.
          query += kHex[c >> 4];
          query += kHex[c & 15];
        }
      }
      // Compares addresses, not text: the equals sign follows the name and not the value, even
      // when both hold the same characters.
      if (part == &name) query += '=';
    }
  }
  return query;
}

} // namespace

// What outlasts a single request. One State belongs to one page object, and the GET and POST
// handlers both work on it, so a pin set by a POST shows in the next GET.
struct PlanningPage::State {
  explicit State(operations::Mutations& mutations) : mutations(mutations) {}
  // Held by reference, so the mutations must outlive the page.
  operations::Mutations& mutations;
  // Contents handed in through setTab, by tab id; tabHtml looks here before it draws a tab of its
  // own.
  std::map<std::string, TabContent> tabs;
  // Scenario ids in display order, the last one touched first. They are kept in memory here and
  // not written to the household, and may name a scenario that no longer exists; scenariosTab and
  // the export pass over those.
  std::vector<std::string> pinned;
  // Until the person pins or unpins, the board shows the newest saved scenarios.
  bool pinsChosen = false;
  // riskHtml asks it for results, and get cancels it when a page other than the risk view is
  // drawn.
  SimulationRunner runner{2};
  // The document the converter was built from. Holding it keeps its memory from being reused, so
  // comparing pointers is enough to tell that the household was replaced.
  std::shared_ptr<const json::Document> convertedFor;
  std::unique_ptr<display::CurrencyConverter> converter;

  // Everything one answer reads, drawn from the household as it is now.
  struct Context {
    operations::FinanceData data;
    // Refers to the converter owned by State. A later call of context that meets a new document
    // replaces that converter, so after a mutation a handler must take a new Context before it
    // converts anything; the sheet methods do so by calling context themselves.
    const display::CurrencyConverter& converter;
    std::string today;
    std::string locale;
    std::string home;
    display::MoneyFormat format;
    goals::GoalsLook goalsLook() const { return {format, home, locale, today}; }
    PlanningLook planningLook() const { return {format, home, locale, today}; }
  };

  // Reads the household anew for each answer but rebuilds the converter only when the document has
  // changed, so repeated polls of an unchanged household share one converter.
  Context context(const web::PageRequest& request) {
    operations::FinanceData data = request.services.household.data();
    if (!converter || convertedFor != data.document()) {
      // Set before the converter is built, because the constructor's argument is read from
      // convertedFor. With no document loaded, an empty object takes its place.
      convertedFor = data.document();
      converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
          convertedFor ? static_cast<const json::Value&>(*convertedFor) : json::emptyObject()));
    }
    const std::string locale(localeOf(data.settings()));
    const std::string home(homeOf(data.settings()));
    return {data,   *converter, localToday(),
            locale, home,       display::MoneyFormat(locale, request.services.display.masking())};
  }

  // Adds the close icon that the sheets and tabs share. The view is taken by value, so the
  // caller's own copy doesn't gain the icon.
  web::Html render(const web::PageRequest& request, std::string_view name, web::ViewData view) {
    view.set("closeIconHtml", web::iconSvg("x"));
    return request.services.templates.render(name, view);
  }

  // The one way out for changes: the handlers pass goals, scenarios, settings or events as the
  // resource, and must look at the outcome's ok before reporting success.
  operations::MutationOutcome run(std::string_view resource, const json::Value& payload) {
    return mutations.postMutation("/api/" + std::string(resource), payload);
  }

  // Moves the id to the front of the pins, or adds it there. Erasing it first prevents a
  // duplicate, and trimming drops the one touched longest ago: with a, b, c pinned, touching b
  // gives b, a, c, and touching d after that gives d, b, a.
  void touch(const std::string& id) {
    pinsChosen = true;
    pinned.erase(std::remove(pinned.begin(), pinned.end(), id), pinned.end());
    pinned.insert(pinned.begin(), id);
    if (pinned.size() > kMaxPinned) pinned.resize(kMaxPinned);
  }

  // Tabs.
  web::Html tabHtml(const web::PageRequest& request, std::string_view tab,
                    const web::Parameters* posted = nullptr);
  web::Html goalsTab(const web::PageRequest& request);
  web::Html scenariosTab(const web::PageRequest& request, const web::Parameters* posted);
  web::Html riskHtml(const web::PageRequest& request, const Context& context,
                     const PlanningInputs& inputs, const web::Parameters& query);

  // Sheets.
  web::PageResult goalSheet(const web::PageRequest& request, const goals::GoalInput& input,
                            const entry::FormErrors& errors, bool failed, std::string focus = {});
  web::PageResult contributionsSheet(const web::PageRequest& request,
                                     const goals::ContributionInput& input,
                                     const entry::FormErrors& errors, bool failed,
                                     std::optional<web::Toast> toast = {}, std::string focus = {});
  web::PageResult scenarioSheet(const web::PageRequest& request, const ScenarioInput& input,
                                bool editing, bool failed, std::string nameError = {},
                                std::string focus = {});

  web::PageResult postGoal(const web::PageRequest& request, std::string_view intent,
                           const web::Parameters& fields);
  web::PageResult postContribution(const web::PageRequest& request, std::string_view intent,
                                   const web::Parameters& fields);
  web::PageResult postScenario(const web::PageRequest& request, std::string_view intent,
                               const web::Parameters& fields);
  web::PageResult postTab(const web::PageRequest& request, std::string_view intent,
                          const web::Parameters& fields);
  web::PageResult saveScenarios(const web::PageRequest& request, json::Document& list,
                                std::string_view message);
  // Builds the input for a scenario not saved yet; it stores nothing, so closing the sheet leaves
  // the household as it was.
  ScenarioInput templateScenario(const Context& context, std::string_view name);
};

PlanningPage::PlanningPage(operations::Mutations& mutations)
    : state_(std::make_unique<State>(mutations)) {}
// Defined here, where State is a complete type; the unique_ptr holding it can't be destroyed where
// State is only declared.
PlanningPage::~PlanningPage() = default;

// A second content for the same id replaces the first. As get accepts only goals, budgets and
// scenarios as tab names, content under another id is not reached through it.
void PlanningPage::setTab(const std::string& id, TabContent content) {
  state_->tabs[id] = std::move(content);
}

// ---- Tabs ----

web::Html PlanningPage::State::tabHtml(const web::PageRequest& request, std::string_view tab,
                                       const web::Parameters* posted) {
  // Content set from outside comes first, so it can replace a built-in tab, such as the budgets
  // placeholder below. It receives the request alone, without the posted fields.
  if (const auto custom = tabs.find(std::string(tab)); custom != tabs.end())
    return custom->second(request);
  if (tab == "budgets")
    return request.services.templates.render("money/planning/budgets_soon.html", {});
  if (tab == "scenarios") return scenariosTab(request, posted);
  return goalsTab(request);
}

web::Html PlanningPage::State::goalsTab(const web::PageRequest& request) {
  const Context now = context(request);
  const goals::GoalFigures figures = goals::goalFigures(now.data, now.converter, now.today);
  return render(request, "money/goals/goals_tab.html",
                goals::goalsTabView(figures, now.goalsLook()));
}

web::Html PlanningPage::State::riskHtml(const web::PageRequest& request, const Context& now,
                                        const PlanningInputs& inputs,
                                        const web::Parameters& query) {
  std::string line(field(query, "line"));
  // An id that matches no scenario, for instance one deleted while the page was open, is shown as
  // the baseline instead of failing.
  if (line.empty() || (line != "baseline" && !scenarioById(inputs, line))) line = "baseline";
  const std::string spread =
      field(query, "spread").empty() ? std::string("typical") : std::string(field(query, "spread"));
  // Anything other than steady or rough counts as typical, 0.12 a year.
  double volatility = spread == "steady" ? 0 : spread == "rough" ? 0.2 : 0.12;
  // A typed volatility overrides the spread chosen. It is entered in percent, so 15 becomes 0.15;
  // clampedOptions below brings the number into range.
  if (const std::string typed = jsTrim(field(query, "volatility")); !typed.empty())
    volatility = jsNumber(typed) / 100;
  double inflation = 0;
  if (const std::string typed = jsTrim(field(query, "inflationVolatility")); !typed.empty())
    inflation = jsNumber(typed) / 100;
  double trials = kDefaultTrials;
  if (const std::string typed = jsTrim(field(query, "trials")); !typed.empty())
    trials = jsNumber(typed);
  const Scenario* scenario = line == "baseline" ? nullptr : scenarioById(inputs, line);
  // The seed comes from the scenario, and the baseline takes 1, so the same line with the same
  // settings draws the same trials each time it is asked for.
  const SimulationOptions options =
      clampedOptions(volatility, inflation, trials, scenario ? scenario->seed : 1);
  // Names the run by what its figures depend on: the line, the clamped options and the household
  // document. The address stands for the document's contents, so a replaced household leads to
  // another key even when the controls stay the same. Clamping first lets 150 and 100 percent
  // volatility share one key.
  const std::string key =
      line + "|" + json::numberToString(options.volatility) + "|" +
      json::numberToString(options.inflationVolatility) + "|" + std::to_string(options.trials) +
      "|" + std::to_string(options.seed) + "|" +
      std::to_string(reinterpret_cast<std::uintptr_t>(now.data.document().get()));
  const SimulationState state = runner.request(key, inputs, line, options);
  // The address the progress view is given to ask again. The options travel in the form in which
  // this method reads them, volatilities in percent: 0.2 has to leave as 20, since it is divided
  // by 100 on return. The seed isn't sent, because it follows from the line.
  web::Parameters poll{{"risk", "poll"},
                       {"line", line},
                       {"volatility", percentText(options.volatility, 4)},
                       {"inflationVolatility", percentText(options.inflationVolatility, 4)},
                       {"trials", std::to_string(options.trials)}};
  const std::string address = "/planning?" + encodeQuery(poll);
  // With no result yet, the same template shows the progress and the poll address, so the fragment
  // can be swapped in place until the figures arrive.
  web::ViewData view = state.result ? riskResultView(*state.result, now.planningLook())
                                    : riskProgressView(address, state.progress);
  return request.services.templates.render("money/planning/risk_result.html", view);
}

// Draws the whole scenarios tab. `posted` is null for a plain GET; for a tax estimate it holds the
// typed fields, which then replace the stored tax profile in this one drawing without being saved.
web::Html PlanningPage::State::scenariosTab(const web::PageRequest& request,
                                            const web::Parameters* posted) {
  const Context now = context(request);
  const PlanningInputs inputs = householdPlan(now.data, now.converter, now.today);
  const Comparison comparison = compareScenarios(inputs);
  const web::Parameters& query = request.request.parameters;
  // Fills the default pins from the end of the plan's list, where a newly saved scenario is
  // appended: of A, B, C, D it takes D, C, B. Once the person has pinned or unpinned, pinsChosen
  // keeps an emptied board empty.
  if (!pinsChosen && pinned.empty())
    for (auto scenario = inputs.scenarios.rbegin();
         scenario != inputs.scenarios.rend() && pinned.size() < kMaxPinned; ++scenario)
      pinned.push_back(scenario->id);
  std::vector<std::string> shown;
  // Pins whose scenario is gone are left out of the drawing but stay in `pinned`, so a scenario
  // that comes back under the same id is shown again.
  for (const std::string& id : pinned)
    if (scenarioById(inputs, id)) shown.push_back(id);
  const planning::AverageMonth average = averageMonth(now.data, now.converter, monthOf(now.today));

  const json::Value* profile = json::objectMember(now.data.settings(), "taxProfile");
  // Without a stored profile or bracket list an empty array is cleaned, and that yields the
  // starter brackets, so the table is never blank.
  std::vector<Bracket> brackets = cleanBrackets(profile && json::arrayMember(*profile, "brackets")
                                                    ? *json::arrayMember(*profile, "brackets")
                                                    : json::emptyArray());
  std::optional<double> income = profile ? json::numberMember(*profile, "income") : std::nullopt;
  std::string status(profile ? json::stringMember(*profile, "filingStatus") : "single");
  if (posted) {
    json::Document typed(rapidjson::kArrayType);
    // The form's rows are numbered 0 to 11, the same limit of 12 that cleanBrackets keeps. A row
    // with an empty floor counts as unused and is skipped, so gaps between rows do no harm.
    for (int index = 0; index < 12; ++index) {
      const std::string floor(field(*posted, "floor" + std::to_string(index)));
      if (floor.empty()) continue;
      json::Value bracket(rapidjson::kObjectType);
      json::setMember(bracket, "floor", jsNumber(floor), typed.GetAllocator());
      // Rates are typed in percent and kept as shares: 22 becomes 0.22.
      json::setMember(bracket, "rate",
                      jsNumber(std::string(field(*posted, "rate" + std::to_string(index)))) / 100,
                      typed.GetAllocator());
      typed.PushBack(std::move(bracket), typed.GetAllocator());
    }
    // Sorts the typed rows and drops those without usable numbers; if none is left, the starter
    // brackets appear in their place.
    brackets = cleanBrackets(typed);
    const double typedIncome = jsNumber(jsTrim(field(*posted, "income")));
    // Text that is no number counts as an income of 0 here, whereas a profile without an income
    // leaves `income` unset.
    income = std::isfinite(typedIncome) ? typedIncome : 0;
    status = field(*posted, "filingStatus");
  }

  ScenariosTab tab{inputs, comparison, shown};
  tab.view = scenarioViewNamed(field(query, "view"));
  tab.hasAccounts = now.data.accounts().IsArray() && !now.data.accounts().Empty();
  tab.typicalHeadroom = average.net();
  tab.riskLine = field(query, "line").empty() ? "baseline" : std::string(field(query, "line"));
  tab.spread = field(query, "spread").empty() ? "typical" : std::string(field(query, "spread"));
  tab.taxIncome = income;
  tab.brackets = brackets;
  tab.filingStatus = status.empty() ? "single" : status;
  // A simulation is requested only when the risk view is open and the household has accounts; the
  // other views don't start one.
  if (tab.view == ScenarioView::Risk && tab.hasAccounts) {
    tab.riskHtml = riskHtml(request, now, inputs, query);
    const Scenario* scenario = scenarioById(inputs, tab.riskLine);
    // Works out the options a second time for the view's controls, as riskHtml returns only
    // markup. The two have to follow the same defaults, or the controls would show other settings
    // than the figures were drawn with.
    tab.riskOptions = clampedOptions(
        tab.spread == "steady"  ? 0
        : tab.spread == "rough" ? 0.2
                                : 0.12,
        0, field(query, "trials").empty() ? kDefaultTrials : jsNumber(field(query, "trials")),
        scenario ? scenario->seed : 1);
    if (!field(query, "volatility").empty())
      tab.riskOptions.volatility = std::clamp(jsNumber(field(query, "volatility")) / 100, 0.0, 1.0);
    if (!field(query, "inflationVolatility").empty())
      tab.riskOptions.inflationVolatility =
          std::clamp(jsNumber(field(query, "inflationVolatility")) / 100, 0.0, 1.0);
  }
  web::ViewData view = scenariosTabView(tab, now.planningLook());
  const json::Value* assumptions = json::objectMember(now.data.settings(), "assumptions");
  // Before the household has saved assumptions, the form is filled from an empty value, and
  // baselineOpen below is set so that it starts unfolded.
  const AssumptionsInput baseline =
      assumptionsInputOf(assumptions ? *assumptions : json::emptyArray());
  // taxOpen is set only when fields were posted, which keeps the tax section unfolded after an
  // estimate redraws the tab. The scope marks these events as the household's own, as distinct
  // from those on a scenario's sheet.
  view.set("baselineForm", web::ViewData()
                               .set("prefix", "baseline-")
                               .set("growth", baseline.growth)
                               .set("inflation", baseline.inflation)
                               .set("contribution", baseline.contribution)
                               .set("horizon", baseline.horizon)
                               .set("assetGrowth", baseline.assetGrowth)
                               .set("target", baseline.target))
      .set("baselineOpen", !assumptions)
      .set("taxOpen", posted != nullptr)
      .set("householdEvents", eventsView(eventInputsOf(now.data.events()), inputs.recurringIncome,
                                         inputs.baseline.horizonMonths() / 12, now.planningLook())
                                  .set("scope", "household"));
  web::ViewData templates = web::ViewData::list();
  // The values come back in the `template` parameter and are matched by templateScenario. It has
  // no case for scratch, which therefore takes its last branch, the blank scenario.
  for (auto [value, label, subtitle] :
       {std::tuple{"loan", "A new loan",
                   "Borrowed cash, a payment each month, the balance amortizing down."},
        std::tuple{"car", "A car purchase",
                   "A price, optional financing, and a value that falls over time."},
        std::tuple{"income", "A change in income",
                   "More or less arriving each month, from a date you set."},
        std::tuple{"debt", "Extra payments on a debt",
                   "Your existing balance, paid down faster by a monthly extra."},
        std::tuple{"scratch", "Start from scratch", ""}})
    templates.push(
        web::ViewData().set("value", value).set("label", label).set("subtitle", subtitle));
  view.set("templates", std::move(templates));
  return render(request, "money/planning/scenarios_tab.html", std::move(view));
}

// ---- Sheets ----

web::PageResult PlanningPage::State::goalSheet(const web::PageRequest& request,
                                               const goals::GoalInput& input,
                                               const entry::FormErrors& errors, bool failed,
                                               std::string focus) {
  const Context now = context(request);
  // Whether a stored goal has this id decides between editing and adding; an empty id finds none.
  const json::Value* editing = findById(now.data.goals(), input.id);
  // A stored goal keeps its own currency; a new one takes the household's home currency.
  std::string_view currency = editing ? json::stringMember(*editing, "currency") : now.home;
  std::string owedLine;
  // Stays empty for a savings goal, and for a new pay-down goal until an account is chosen.
  if (input.payDown) {
    if (editing) {
      // An existing pay-down goal's target is the debt it began with, so the line quotes the
      // stored target and not today's balance.
      owedLine = "Started at " +
                 now.format.format(json::numberMember(*editing, "target").value_or(0), currency) +
                 " owed. The goal tracks the account's live balance down to zero.";
    } else if (!input.accountId.empty()) {
      const HouseholdPosition position = householdPosition(now.data, now.converter, now.today);
      // Debts are negative balances, so the sign is turned: −1,200 reads as 1,200 owed. An account
      // in credit would come out negative and is shown as 0.
      if (const AccountBalance* balance = position.find(input.accountId))
        owedLine = now.format.format(std::max(0.0, -balance->home), now.home) +
                   " owed right now: that becomes this goal's starting point.";
    }
  }
  const goals::GoalPanel panel{input,    errors,           editing != nullptr,
                               failed,   std::move(focus), now.data.accounts(),
                               currency, owedLine};
  return partial(
      render(request, "money/goals/goal_panel.html", goals::goalPanelView(panel, now.goalsLook())),
      std::nullopt, false);
}

web::PageResult PlanningPage::State::contributionsSheet(const web::PageRequest& request,
                                                        const goals::ContributionInput& input,
                                                        const entry::FormErrors& errors,
                                                        bool failed,
                                                        std::optional<web::Toast> toast,
                                                        std::string focus) {
  const Context now = context(request);
  // The goal is looked up among the computed figures, not the stored records, because the panel
  // shows the goal's progress. Reading them here, after the caller's mutation, lets the sheet
  // include a contribution just added or removed.
  const goals::GoalFigures figures = goals::goalFigures(now.data, now.converter, now.today);
  for (const goals::GoalView& view : figures.goals)
    if (view.id == input.goalId) {
      const goals::ContributionsPanel panel{view, input, errors, failed, std::move(focus)};
      // Not marked as done, so the sheet stays open after each contribution.
      return partial(render(request, "money/goals/contributions_panel.html",
                            goals::contributionsPanelView(panel, now.goalsLook())),
                     toast, false);
    }
  // The goal can vanish while its sheet is open. The toast is still passed on, so the outcome of
  // the request isn't lost.
  return partial(web::Html("<div class=\"entry-panel planning-panel\"><p class=\"entry-empty\">"
                           "This goal is no longer here.</p></div>"),
                 toast, false);
}

web::PageResult PlanningPage::State::scenarioSheet(const web::PageRequest& request,
                                                   const ScenarioInput& input, bool editing,
                                                   bool failed, std::string nameError,
                                                   std::string focus) {
  const Context now = context(request);
  const double income = recurringMonthlyIncome(now.data, now.converter, now.today);
  // Takes the horizon in whole years for the panel: 7.6 becomes 8 and 0 becomes 1. Above 50 the
  // panel is given 10 instead, two lines further down; the typed text in the input itself stays
  // unchanged.
  const int years = std::max(1, static_cast<int>(std::lround(jsNumber(input.assumptions.horizon))));
  const ScenarioPanel panel{input,           editing,
                            failed,          std::move(nameError),
                            income,          years > 0 && years <= 50 ? years : 10,
                            std::move(focus)};
  web::ViewData view = scenarioPanelView(panel, now.planningLook());
  // Unfolds the advanced part when it already holds events or notes, so they aren't hidden from
  // the person editing.
  view.set("advancedOpen", !input.events.empty() || !input.notes.empty());
  return partial(render(request, "money/planning/scenario_panel.html", std::move(view)),
                 std::nullopt, false);
}

ScenarioInput PlanningPage::State::templateScenario(const Context& now, std::string_view name) {
  ScenarioInput input;
  // The id is made when the sheet opens and returns with the form. As no stored scenario has it,
  // postScenario appends the scenario on the first save.
  input.id = newId();
  input.createdAt = now.today;
  // Input fields are text, so the seed is too. It stays with the scenario, and its simulations
  // repeat the same draws.
  input.seed = std::to_string(newSeed());
  const json::Value* assumptions = json::objectMember(now.data.settings(), "assumptions");
  // The scenario starts from a copy of the household's assumptions, which the person can then
  // change for this scenario alone.
  input.assumptions = assumptionsInputOf(assumptions ? *assumptions : json::emptyArray());
  if (name == "loan") {
    input.name = "A new loan";
    input.decisions.push_back(newDecision("loan"));
  } else if (name == "car") {
    // A financed purchase over 60 months with nothing down; the price is left to the person, and
    // the rate is deliberately blank.
    input.name = "A car purchase";
    DecisionInput car = newDecision("purchase");
    car.name = "Car";
    car.financed = true;
    car.rate = "";
    car.term = "60";
    car.down = "0";
    input.decisions.push_back(car);
  } else if (name == "income") {
    input.name = "A change in income";
    input.decisions.push_back(newDecision("incomeChange"));
  } else if (name == "debt") {
    // The active card or loan owing the most; the first found wins a tie.
    const HouseholdPosition position = householdPosition(now.data, now.converter, now.today);
    const AccountBalance* debt = nullptr;
    // Debts are negative, hence the turned signs: of a card at −500 and a loan at −900 the loan is
    // taken. Accounts with nothing owed are passed over. The pointer refers into `position`, which
    // must stay in scope until the decision is filled in.
    for (const AccountBalance& balance : position.accounts)
      if ((balance.kind == "card" || balance.kind == "loan") && -balance.home > 0 &&
          (!debt || -balance.home > -debt->home))
        debt = &balance;
    DecisionInput loan = newDecision("loan");
    if (debt) {
      const std::string_view account = json::stringMember(*debt->account, "name");
      input.name = "Extra on " + std::string(account);
      loan.name = account;
      // The balance is the one converted to the home currency, rounded to whole units.
      loan.principal = json::numberToString(std::round(-debt->home));
      // The account's own terms are used where it has them; a missing rate counts as 0 and a
      // missing term as 60 months.
      loan.rate = percentText(json::numberMember(*debt->account, "apr").value_or(0), 2, true);
      loan.term =
          json::numberToString(json::numberMember(*debt->account, "termMonths").value_or(60));
    } else {
      input.name = "Extra debt payments";
      loan.name = "Existing debt";
    }
    // Starts with no extra payment, so the scenario matches the existing debt until the person
    // enters an amount.
    loan.extra = "0";
    input.decisions.push_back(loan);
  } else {
    input.name = "New scenario";
  }
  return input;
}

// ---- GET ----

web::PageResult PlanningPage::get(const web::PageRequest& request) {
  State& state = *state_;
  const std::string_view sheet = request.request.parameter("sheet").value_or("");
  const std::string id(request.request.parameter("id").value_or(""));
  if (sheet == "goal") {
    const State::Context now = state.context(request);
    goals::GoalInput input;
    // An id that is absent or unknown leaves the input blank, and the sheet opens for a new goal.
    if (const json::Value* goal = findById(now.data.goals(), id))
      input = goals::goalInputOf(*goal, now.locale);
    return state.goalSheet(request, input, {}, false);
  }
  if (sheet == "contributions") {
    goals::ContributionInput input;
    input.goalId = id;
    input.date = localToday();
    return state.contributionsSheet(request, input, {}, false);
  }
  if (sheet == "scenario") {
    const State::Context now = state.context(request);
    // A stored scenario wins over the template parameter; the template applies only when the id
    // finds nothing.
    if (const json::Value* scenario = findById(now.data.scenarios(), id))
      return state.scenarioSheet(request, scenarioInputOf(*scenario), true, false);
    return state.scenarioSheet(
        request,
        state.templateScenario(now, request.request.parameter("template").value_or("scratch")),
        false, false);
  }
  // Compared as an optional, so an absent parameter is simply unequal and needs no test of its
  // own.
  if (request.request.parameter("export") == std::optional<std::string_view>("csv")) {
    const State::Context now = state.context(request);
    const PlanningInputs inputs = householdPlan(now.data, now.converter, now.today);
    const Comparison comparison = compareScenarios(inputs);
    std::vector<const ScenarioLine*> lines;
    // Pins form the outer loop, so the scenarios are listed in pin order, not in the order they
    // are stored. Pins without a line are skipped, and with nothing pinned only the baseline is
    // passed on.
    for (const std::string& pinned : state.pinned)
      for (const ScenarioLine& line : comparison.lines)
        if (line.scenario->id == pinned) lines.push_back(&line);
    web::Response response;
    response.body = scenarioCsv(comparison.baseline, lines);
    response.setHeader("Content-Type", "text/csv; charset=utf-8");
    response.setHeader("Content-Disposition",
                       "attachment; filename=\"" + scenarioCsvName(now.today) + "\"");
    // The export holds household figures worked out for this moment, so neither the browser nor
    // anything between may keep a copy.
    response.setHeader("Cache-Control", "no-store");
    web::PageResult result;
    result.answer = std::move(response);
    return result;
  }
  // Answers with the risk fragment alone and returns before the cancel below, which would
  // otherwise stop the run being polled.
  if (request.request.parameter("risk") == std::optional<std::string_view>("poll")) {
    const State::Context now = state.context(request);
    const PlanningInputs inputs = householdPlan(now.data, now.converter, now.today);
    return partial(state.riskHtml(request, now, inputs, request.request.parameters), std::nullopt,
                   false);
  }

  std::string tab(request.request.parameter("tab").value_or("goals"));
  if (tab != "budgets" && tab != "scenarios") tab = "goals";
  // Drawing any page but the risk view ends the running simulation, as its figures are no longer
  // on display. Sheets, exports and polls have returned before this point, so opening a sheet over
  // the risk view leaves the run going.
  if (!(tab == "scenarios" &&
        request.request.parameter("view") == std::optional<std::string_view>("risk")))
    state.runner.cancel();
  web::ViewData tabs = web::ViewData::list();
  for (auto [value, label] : {std::pair{"budgets", "Budgets"}, std::pair{"goals", "Goals"},
                              std::pair{"scenarios", "Scenarios"}})
    tabs.push(web::ViewData()
                  .set("label", label)
                  .set("href", "/planning?tab=" + std::string(value))
                  .set("current", tab == value));
  web::ViewData view;
  view.set("tabs", std::move(tabs)).set("tabHtml", state.tabHtml(request, tab));
  web::PageResult result;
  result.content = request.services.templates.render(kPageTemplate, view);
  return result;
}

// ---- POST ----

web::PageResult PlanningPage::State::postGoal(const web::PageRequest& request,
                                              std::string_view intent,
                                              const web::Parameters& fields) {
  const Context now = context(request);
  goals::GoalInput input;
  // Fields are copied as typed, without parsing, so a rejected form can be drawn again exactly as
  // the person left it.
  input.id = field(fields, "id");
  input.payDown = field(fields, "kind") == "payDown";
  input.name = field(fields, "name");
  input.target = field(fields, "target");
  input.targetDate = field(fields, "targetDate");
  input.note = field(fields, "note");
  input.accountId = field(fields, "accountId");
  input.accountPortion = field(fields, "accountPortion");
  const json::Value* editing = findById(now.data.goals(), input.id);
  // Switching the kind clears the account and the earmark.
  if (field(fields, "shownKind") != (input.payDown ? "payDown" : "save")) {
    input.accountId.clear();
    input.accountPortion.clear();
  }
  // Set once a save has been refused. From then on each redraw validates again, so messages
  // disappear as fields are corrected; before the first attempt no errors are shown.
  const bool failed = field(fields, "failed") == "1";
  // What the chosen account owes in the home currency, never below 0, handed to submitGoal along
  // with the settings and accounts. It stays 0 for a savings goal or when no account is chosen.
  double owed = 0;
  if (input.payDown && !input.accountId.empty()) {
    const HouseholdPosition position = householdPosition(now.data, now.converter, now.today);
    if (const AccountBalance* balance = position.find(input.accountId))
      owed = std::max(0.0, -balance->home);
  }
  const goals::GoalContext goalContext{now.data.settings(), now.data.accounts(), editing, owed};

  if (intent == "deleteGoal") {
    json::Document payload(rapidjson::kObjectType);
    json::setMember(payload, "op", "delete", payload.GetAllocator());
    json::setMember(payload, "id", input.id, payload.GetAllocator());
    const operations::MutationOutcome outcome = run("goals", payload);
    if (!outcome.ok)
      return partial(web::Html(), web::Toast{web::ToastTone::Error, outcome.error.message}, false);
    return partial(web::Html(), web::Toast{web::ToastTone::Success, "Goal archived."}, true);
  }
  // Any other intent of the goal form, such as a switch of kind, only draws the sheet again;
  // nothing is sent to the household.
  if (intent != "saveGoal") {
    entry::FormErrors errors;
    if (failed) errors = goals::submitGoal(input, goalContext, now.locale).errors;
    return goalSheet(request, input, errors, failed);
  }
  goals::GoalSubmission submission = goals::submitGoal(input, goalContext, now.locale);
  if (!submission.ok()) {
    // Focus goes to the first field with an error; the prefix turns the field's name into the id
    // of its input. With only a general error there is no field to focus.
    const std::string focus = submission.errors.fields().empty()
                                  ? std::string()
                                  : "goal-" + submission.errors.fields().front().first;
    return goalSheet(request, input, submission.errors, true, focus);
  }
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  // The stored record, not the form, decides the operation: if the goal has disappeared meanwhile,
  // the save creates a new one and sends no id.
  json::setMember(payload, "op", editing ? "update" : "create", allocator);
  if (editing) json::setMember(payload, "id", input.id, allocator);
  // Members are copied with the payload's own allocator, because a value in rapidjson can't safely
  // keep memory owned by another document.
  for (const auto& member : submission.draft.GetObject())
    json::setMember(payload, json::asStringView(member.name),
                    json::deepCopy(member.value, allocator), allocator);
  const operations::MutationOutcome outcome = run("goals", payload);
  if (!outcome.ok) {
    entry::FormErrors errors;
    // The error is placed at the field the mutation names, and the sheet is drawn again with the
    // typed values so nothing has to be entered twice.
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    web::PageResult answer = goalSheet(request, input, errors, true);
    // goalSheet takes no toast, so the header is added afterwards. The answer is certain to be
    // set, since goalSheet builds it through partial.
    answer.answer->setHeader("HX-Trigger",
                             web::toastTrigger({web::ToastTone::Error, outcome.error.message}));
    return answer;
  }
  return partial(web::Html(),
                 web::Toast{web::ToastTone::Success, editing ? "Goal updated." : "Goal added."},
                 true);
}

web::PageResult PlanningPage::State::postContribution(const web::PageRequest& request,
                                                      std::string_view intent,
                                                      const web::Parameters& fields) {
  const Context now = context(request);
  goals::ContributionInput input;
  input.goalId = field(fields, "goalId");
  input.direction = field(fields, "direction") == "withdraw"
                        ? goals::ContributionDirection::Withdraw
                        : goals::ContributionDirection::Deposit;
  input.amount = field(fields, "amount");
  input.date = field(fields, "date");
  input.note = field(fields, "note");
  const bool failed = field(fields, "failed") == "1";
  const json::Value* goal = findById(now.data.goals(), input.goalId);
  const std::string_view currency = goal ? json::stringMember(*goal, "currency") : now.home;

  // The contribution's id follows the colon; the prefix is 19 characters long. The typed but
  // unsent amount, date and note go back into the sheet, whatever the outcome.
  if (intent.starts_with("removeContribution:")) {
    json::Document payload(rapidjson::kObjectType);
    json::setMember(payload, "op", "deleteContribution", payload.GetAllocator());
    json::setMember(payload, "id", intent.substr(19), payload.GetAllocator());
    const operations::MutationOutcome outcome = run("goals", payload);
    return contributionsSheet(request, input, {}, false,
                              outcome.ok
                                  ? web::Toast{web::ToastTone::Success, "Contribution removed."}
                                  : web::Toast{web::ToastTone::Error, outcome.error.message});
  }
  // Other intents of this form, such as changing the direction, redraw the sheet, with errors only
  // after a refused attempt.
  if (intent != "addContribution") {
    entry::FormErrors errors;
    if (failed)
      errors = goals::submitContribution(input, currency, now.data.settings(), now.locale).errors;
    return contributionsSheet(request, input, errors, failed);
  }
  goals::GoalSubmission submission =
      goals::submitContribution(input, currency, now.data.settings(), now.locale);
  if (!submission.ok())
    return contributionsSheet(request, input, submission.errors, true, std::nullopt,
                              "contribution-amount");
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", "addContribution", allocator);
  for (const auto& member : submission.draft.GetObject())
    json::setMember(payload, json::asStringView(member.name),
                    json::deepCopy(member.value, allocator), allocator);
  const operations::MutationOutcome outcome = run("goals", payload);
  if (!outcome.ok) {
    entry::FormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    return contributionsSheet(request, input, errors, true,
                              web::Toast{web::ToastTone::Error, outcome.error.message});
  }
  // The amount and note clear for the next one; the sheet stays open.
  input.amount.clear();
  // Goal, direction and date are kept, so several contributions can be entered in a row.
  input.note.clear();
  web::PageResult answer = contributionsSheet(
      request, input, {}, false, web::Toast{web::ToastTone::Success, "Contribution added."},
      "contribution-amount");
  // Adds a second event to the toast's JSON: the closing brace is removed and put back after the
  // new member. The header exists because a toast was passed just above. planning-changed is used
  // instead of the done event, which would close the sheet.
  std::string trigger(*answer.answer->header("HX-Trigger"));
  trigger.pop_back();
  answer.answer->setHeader("HX-Trigger", trigger + ",\"quorrel:planning-changed\":{}}");
  return answer;
}

// Sends the complete list in one operation. Deleting works by leaving a scenario out, so the
// caller must include each one that is to be kept, unchanged ones too.
web::PageResult PlanningPage::State::saveScenarios(const web::PageRequest& request,
                                                   json::Document& list, std::string_view message) {
  (void)request;
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", "save", allocator);
  json::setMember(payload, "scenarios", json::deepCopy(list, allocator), allocator);
  const operations::MutationOutcome outcome = run("scenarios", payload);
  if (!outcome.ok)
    return partial(web::Html(), web::Toast{web::ToastTone::Error, outcome.error.message}, false);
  return partial(web::Html(), web::Toast{web::ToastTone::Success, std::string(message)}, true);
}

web::PageResult PlanningPage::State::postScenario(const web::PageRequest& request,
                                                  std::string_view intent,
                                                  const web::Parameters& fields) {
  const Context now = context(request);
  // The whole scenario comes back with each post, including unsaved edits, so adding or removing a
  // row works on the posted values and not on the stored record.
  ScenarioInput input = postedScenario(fields);
  const bool editing = field(fields, "editing") == "1";
  // strtoul needs a terminated string, which a view doesn't promise, so the text is copied first.
  // The callers compare the index with the list's size before using it.
  auto indexOf = [](std::string_view text) {
    return static_cast<std::size_t>(std::strtoul(std::string(text).c_str(), nullptr, 10));
  };
  std::string focus;
  if (intent.starts_with("addDecision:")) {
    input.decisions.push_back(newDecision(intent.substr(12)));
    // Focus goes to the name of the row just added, by its position: the third decision has index
    // 2 and gives d2.name.
    focus = "d" + std::to_string(input.decisions.size() - 1) + ".name";
  } else if (intent.starts_with("removeDecision:")) {
    const std::size_t index = indexOf(intent.substr(15));
    if (index < input.decisions.size()) input.decisions.erase(input.decisions.begin() + index);
  } else if (intent.starts_with("financePurchase:") || intent.starts_with("cashPurchase:")) {
    const bool finance = intent.starts_with("financePurchase:");
    // The two prefixes differ in length, 16 and 13 characters, and the row's index follows.
    const std::size_t index = indexOf(intent.substr(finance ? 16 : 13));
    if (index < input.decisions.size()) {
      input.decisions[index].financed = finance;
      // A purchase switched to financing needs a term, so an empty one becomes 60 months; a term
      // typed earlier is kept.
      if (finance && input.decisions[index].term.empty()) input.decisions[index].term = "60";
    }
  } else if (intent.starts_with("addEvent:")) {
    input.events.push_back(newEvent(intent.substr(9)));
    focus = "e" + std::to_string(input.events.size() - 1) + ".name";
  } else if (intent.starts_with("removeEvent:")) {
    const std::size_t index = indexOf(intent.substr(12));
    if (index < input.events.size()) input.events.erase(input.events.begin() + index);
  }
  // Edits to rows end here with a redraw and are stored only by a later save. The missing name is
  // mentioned only after a save was refused.
  if (intent != "saveScenario" && intent != "deleteScenario") {
    const bool failed = field(fields, "failed") == "1";
    return scenarioSheet(request, input, editing, failed,
                         failed && jsTrim(input.name).empty() ? "A name is required." : "", focus);
  }

  json::Document list(rapidjson::kArrayType);
  auto& allocator = list.GetAllocator();
  bool replaced = false;
  if (now.data.scenarios().IsArray())
    for (const json::Value& stored : now.data.scenarios().GetArray()) {
      // An edited scenario is written in its old place, so the order of the list doesn't change; a
      // deleted one is skipped. The others are copied as stored, so members this form doesn't know
      // are kept.
      if (json::stringMember(stored, "id") == input.id) {
        replaced = true;
        if (intent == "deleteScenario") continue;
        list.PushBack(scenarioRecord(input, allocator), allocator);
        continue;
      }
      list.PushBack(json::deepCopy(stored, allocator), allocator);
    }
  if (intent == "deleteScenario") {
    pinned.erase(std::remove(pinned.begin(), pinned.end(), input.id), pinned.end());
    return saveScenarios(request, list, "Scenarios saved.");
  }
  if (jsTrim(input.name).empty())
    return scenarioSheet(request, input, editing, true, "A name is required.", "scenario-name");
  // No stored scenario had this id: it is new, or was removed while its sheet was open, and goes
  // to the end of the list.
  if (!replaced) list.PushBack(scenarioRecord(input, allocator), allocator);
  // The scenario just saved becomes the first pin, so it is on the board when the page is drawn
  // again.
  touch(input.id);
  return saveScenarios(request, list, "Scenarios saved.");
}

web::PageResult PlanningPage::State::postTab(const web::PageRequest& request,
                                             std::string_view intent,
                                             const web::Parameters& fields) {
  const Context now = context(request);
  // Posts the payload and turns the outcome into a toast. Only success counts as done, so after a
  // failure the page isn't redrawn and the typed values stay.
  auto settle = [&](std::string_view resource, const json::Value& payload,
                    std::string_view message) {
    const operations::MutationOutcome outcome = run(resource, payload);
    return partial(web::Html(),
                   outcome.ok ? web::Toast{web::ToastTone::Success, std::string(message)}
                              : web::Toast{web::ToastTone::Error, outcome.error.message},
                   outcome.ok);
  };
  const std::string id(field(fields, "id"));
  if (intent == "pinScenario" || intent == "unpinScenario") {
    if (intent == "pinScenario")
      touch(id);
    else
      pinned.erase(std::remove(pinned.begin(), pinned.end(), id), pinned.end());
    // Set for unpinning as well; otherwise removing the last pin would bring the default ones back
    // at the next drawing.
    pinsChosen = true;
    return partial(web::Html(), std::nullopt, true);
  }
  if (intent == "duplicateScenario") {
    const json::Value* original = findById(now.data.scenarios(), id);
    // The scenario is gone, so nothing is copied, and the done event has the page drawn again from
    // the current list. Once past this line the scenarios are known to be an array, which the loop
    // below needs.
    if (!original) return partial(web::Html(), std::nullopt, true);
    json::Document list(rapidjson::kArrayType);
    auto& allocator = list.GetAllocator();
    for (const json::Value& stored : now.data.scenarios().GetArray())
      list.PushBack(json::deepCopy(stored, allocator), allocator);
    json::Value copy = json::deepCopy(*original, allocator);
    const std::string copyId = newId();
    json::setMember(copy, "id", copyId, allocator);
    // Cut to 60 UTF-16 units. The suffix takes 7, so a name of up to 53 keeps it whole, while a
    // longer name loses some or all of it.
    json::setMember(copy, "name",
                    utf16Prefix(std::string(json::stringMember(*original, "name")) + " · copy", 60),
                    allocator);
    json::setMember(copy, "createdAt", now.today, allocator);
    // The copy gets its own seed, so its simulation draws other trials than the original's.
    json::setMember(copy, "seed", static_cast<double>(newSeed()), allocator);
    list.PushBack(std::move(copy), allocator);
    touch(copyId);
    return saveScenarios(request, list, "Scenarios saved.");
  }
  // Only the assumptions are put in the payload; saving the tax profile below likewise sends just
  // that one member.
  if (intent == "saveAssumptions") {
    json::Document payload(rapidjson::kObjectType);
    json::setMember(payload, "assumptions",
                    assumptionsRecord(postedAssumptions(fields), payload.GetAllocator()),
                    payload.GetAllocator());
    return settle("settings", payload, "Settings saved.");
  }
  // Adding or removing a household event saves the list at once, unlike the rows on a scenario's
  // sheet, which wait for its save. The same intents from that sheet don't arrive here, as post
  // sends its form to postScenario.
  if (intent == "saveEvents" || intent.starts_with("addEvent:") ||
      intent.starts_with("removeEvent:")) {
    std::vector<EventInput> events = postedEvents(fields);
    if (intent.starts_with("addEvent:")) events.push_back(newEvent(intent.substr(9)));
    if (intent.starts_with("removeEvent:")) {
      const std::size_t index = std::strtoul(std::string(intent.substr(12)).c_str(), nullptr, 10);
      if (index < events.size()) events.erase(events.begin() + index);
    }
    json::Document payload(rapidjson::kObjectType);
    auto& allocator = payload.GetAllocator();
    json::setMember(payload, "op", "save", allocator);
    json::Value list(rapidjson::kArrayType);
    for (const EventInput& event : events)
      list.PushBack(eventRecord(event, allocator), allocator);
    json::setMember(payload, "events", std::move(list), allocator);
    return settle("events", payload, "Events saved.");
  }
  // An estimate redraws the tab with the typed values and stores nothing; only saveTax goes on to
  // the mutation.
  if (intent == "saveTax" || intent == "estimateTax") {
    if (intent == "estimateTax")
      return partial(scenariosTab(request, &fields), std::nullopt, false);
    json::Document payload(rapidjson::kObjectType);
    auto& allocator = payload.GetAllocator();
    json::Value profile(rapidjson::kObjectType);
    json::setMember(profile, "filingStatus", field(fields, "filingStatus"), allocator);
    const double income = jsNumber(jsTrim(field(fields, "income")));
    // A negative income, or text that is no number, is stored as 0.
    json::setMember(profile, "income", std::isfinite(income) ? std::max(0.0, income) : 0.0,
                    allocator);
    json::Value brackets(rapidjson::kArrayType);
    // Rows are stored in the order typed, without sorting or merging; scenariosTab runs
    // cleanBrackets each time it reads them.
    for (int index = 0; index < 12; ++index) {
      const std::string floor(field(fields, "floor" + std::to_string(index)));
      if (floor.empty()) continue;
      json::Value bracket(rapidjson::kObjectType);
      json::setMember(bracket, "floor", jsNumber(floor), allocator);
      json::setMember(bracket, "rate",
                      jsNumber(std::string(field(fields, "rate" + std::to_string(index)))) / 100,
                      allocator);
      brackets.PushBack(std::move(bracket), allocator);
    }
    json::setMember(profile, "brackets", std::move(brackets), allocator);
    json::setMember(payload, "taxProfile", std::move(profile), allocator);
    return settle("settings", payload, "Settings saved.");
  }
  // An unknown intent changes nothing and has the page drawn again.
  return partial(web::Html(), std::nullopt, true);
}

// Picks the handler by intent or by the form field. The form has to be considered because redraws
// send intents of their own, and addEvent and removeEvent occur both on the scenario sheet and on
// the tab: the scenario test must therefore come before the fall-through to postTab.
web::PageResult PlanningPage::post(const web::PageRequest& request) {
  State& state = *state_;
  const web::Parameters fields = web::parseQuery(request.request.body);
  const std::string intent(field(fields, "intent"));
  if (intent == "saveGoal" || intent == "deleteGoal" || field(fields, "form") == "goal")
    return state.postGoal(request, intent, fields);
  if (intent == "addContribution" || intent.starts_with("removeContribution:") ||
      field(fields, "form") == "contributions")
    return state.postContribution(request, intent, fields);
  if (field(fields, "form") == "scenario" || intent == "saveScenario" || intent == "deleteScenario")
    return state.postScenario(request, intent, fields);
  return state.postTab(request, intent, fields);
}

// Both handlers hold the same page, so they share its pins and its simulation, and the page lives
// as long as either handler does. The pointer returned lets the caller supply tabs through setTab.
std::shared_ptr<PlanningPage> registerPlanning(web::AppClient& client) {
  auto page = std::make_shared<PlanningPage>(client.mutations());
  client.setPage("/planning",
                 [page](const web::PageRequest& request) { return page->get(request); });
  client.setPageAction("/planning",
                       [page](const web::PageRequest& request) { return page->post(request); });
  return page;
}

} // namespace quorrel::planning
