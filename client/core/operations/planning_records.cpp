// Assumptions, tax profile, scenarios, decisions and risk events as they are stored.
#include "client/core/operations/planning_records.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/clean_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// Rebuilds planning data from untrusted drafts into the form that is stored. Each record is
// written field by field into a new object, so unknown members are left behind. Required fields
// that fail make the record vanish, optional ones are omitted, and the rest are clamped or given a
// default. cleanList drives this for scenarios, decisions and risk events: it calls a cleaner per
// item and keeps what comes back. A scenario in turn cleans its assumptions, decisions and events
// through the same methods. The drafts are not changed.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
constexpr std::size_t kMaxDecisions = 12;
constexpr std::size_t kMaxScenarioEvents = 10;
constexpr std::size_t kMaxBrackets = 12;
// 600 months are 50 years, the same span as the upper bound of `horizonYears`.
constexpr double kMaxMonth = 600;

// Gives null for a missing member; the number helpers take that pointer and answer with their
// default or with nothing.
const json::Value* field(const json::Value& object, std::string_view key) {
  return json::member(object, key);
}

void put(json::Value& object, std::string_view key, double number, json::Allocator& allocator) {
  json::setMember(object, key, number, allocator);
}

std::string idOf(const json::Value& record) {
  return std::string(json::stringMember(record, "id"));
}

// Bounds of a decision's fields; nothing when the decision cannot be kept.
bool addLoan(const json::Value& draft, json::Value& decision, json::Allocator& allocator) {
  const std::optional<double> principal = finiteNumberOf(field(draft, "principal"));
  // Without a positive principal there is no loan to keep, so the whole decision is dropped.
  if (!principal || *principal <= 0) return false;
  put(decision, "principal", *principal, allocator);
  // Rates are fractions: a draft of 5 is stored as 1, not as 0.05.
  put(decision, "annualRate", clampedNumber(field(draft, "annualRate"), 0, 1, 0), allocator);
  put(decision, "termMonths", clampedWholeNumber(field(draft, "termMonths"), 1, kMaxMonth, 1),
      allocator);
  const std::optional<double> extra = finiteNumberOf(field(draft, "extraMonthly"));
  // Zero and negative extras are left out, so a stored `extraMonthly` is above zero.
  if (extra && *extra > 0) put(decision, "extraMonthly", *extra, allocator);
  return true;
}

bool addPurchase(const json::Value& draft, json::Value& decision, json::Allocator& allocator) {
  const std::optional<double> price = finiteNumberOf(field(draft, "price"));
  if (!price || *price <= 0) return false;
  put(decision, "price", *price, allocator);
  const double depreciation = clampedNumber(field(draft, "depreciationRate"), 0, 1, 0);
  if (depreciation > 0) put(decision, "depreciationRate", depreciation, allocator);
  const json::Value* financing = json::objectMember(draft, "financing");
  // A purchase without financing is complete as it stands.
  if (!financing) return true;
  const std::optional<double> term = finiteNumberOf(field(*financing, "termMonths"));
  const double downPayment = clampedNumber(field(*financing, "downPayment"), 0, *price, 0);
  // The down payment was clamped to the price, so this also catches larger ones: with a price of
  // 20,000 and 25,000 down, it becomes 20,000 and nothing is left to finance. The purchase is
  // kept, without its `financing`.
  if (!term || !(downPayment < *price)) return true;
  json::Value kept(rapidjson::kObjectType);
  put(kept, "annualRate", clampedNumber(field(*financing, "annualRate"), 0, 1, 0), allocator);
  // A term of 36.5 becomes 37, 0.4 rounds to 0 and is raised to 1, and 900 is cut to 600.
  put(kept, "termMonths", std::clamp(jsRound(*term), 1.0, kMaxMonth), allocator);
  put(kept, "downPayment", downPayment, allocator);
  json::setMember(decision, "financing", std::move(kept), allocator);
  return true;
}

bool addIncomeChange(const json::Value& draft, double startMonth, json::Value& decision,
                     json::Allocator& allocator) {
  const std::optional<double> delta = finiteNumberOf(field(draft, "monthlyDelta"));
  // A negative change is a valid fall in income; zero would change nothing and drops the decision.
  if (!delta || *delta == 0) return false;
  put(decision, "monthlyDelta", *delta, allocator);
  const std::optional<double> end = finiteNumberOf(field(draft, "endMonth"));
  if (end) {
    const double month = jsRound(*end);
    // Compared after rounding, against the cleaned start: with a start of 6, an end of 6.4 becomes
    // 6 and is omitted, while 6.5 becomes 7 and is kept. An end past the last month is omitted
    // rather than clamped, which leaves the change without an end.
    if (month > startMonth && month <= kMaxMonth) put(decision, "endMonth", month, allocator);
  }
  return true;
}

bool addOneOff(const json::Value& draft, json::Value& decision, json::Allocator& allocator) {
  const std::optional<double> amount = finiteNumberOf(field(draft, "amount"));
  // Either sign is accepted; zero or a missing amount drops the decision.
  if (!amount || *amount == 0) return false;
  put(decision, "amount", *amount, allocator);
  return true;
}

std::optional<json::Value> cleanDecision(const json::Value& draft, json::Allocator& allocator) {
  const std::string id = idOf(draft);
  const std::string_view kind = json::stringMember(draft, "kind");
  // A decision needs an id, but its name may end up empty, unlike a scenario's.
  if (id.empty()) return std::nullopt;
  json::Value decision(rapidjson::kObjectType);
  json::setMember(decision, "id", id, allocator);
  json::setMember(decision, "name", trimmedPrefix(json::stringMember(draft, "name"), 60),
                  allocator);
  // Month 0 is allowed, though a missing start becomes 1. It is cleaned before the kinds are
  // handled because addIncomeChange measures its end against it.
  const double startMonth = clampedWholeNumber(field(draft, "startMonth"), 0, kMaxMonth, 1);
  put(decision, "startMonth", startMonth, allocator);
  json::setMember(decision, "kind", kind, allocator);
  // Stays false for an unknown kind, so such a decision is dropped along with those that lack
  // their main amount.
  bool kept = false;
  if (kind == "loan")
    kept = addLoan(draft, decision, allocator);
  else if (kind == "purchase")
    kept = addPurchase(draft, decision, allocator);
  else if (kind == "incomeChange")
    kept = addIncomeChange(draft, startMonth, decision, allocator);
  else if (kind == "oneOff")
    kept = addOneOff(draft, decision, allocator);
  if (!kept) return std::nullopt;
  return decision;
}

bool addEventKind(const json::Value& draft, std::string_view kind, json::Value& event,
                  json::Allocator& allocator) {
  if (kind == "incomeLoss") {
    // At least one month and with no upper bound, unlike a loan's term.
    const double duration = clampedWholeNumber(field(draft, "durationMonths"), 1, kUnbounded, 1);
    put(event, "durationMonths", duration, allocator);
    const std::optional<double> maximum = finiteNumberOf(field(draft, "durationMonthsMax"));
    // The maximum is kept when its rounded value exceeds the duration: with 3 months, 3.4 becomes
    // 3 and is omitted, 3.5 becomes 4 and is stored.
    if (maximum && jsRound(*maximum) > duration)
      put(event, "durationMonthsMax", jsRound(*maximum), allocator);
    const std::optional<double> reduction = finiteNumberOf(field(draft, "reductionAmount"));
    // Zero is stored here but not for the drain below, so a given reduction of 0 stays distinct
    // from a missing one.
    if (reduction && *reduction >= 0) put(event, "reductionAmount", *reduction, allocator);
    const std::optional<double> drain = finiteNumberOf(field(draft, "extraMonthlyDrain"));
    if (drain && *drain > 0) put(event, "extraMonthlyDrain", *drain, allocator);
    return true;
  }
  if (kind == "oneTimeExpense" || kind == "oneTimeWindfall") {
    // The amount carries no sign, so `kind` alone tells an expense from a windfall. A negative or
    // missing amount becomes 0 and the event is still kept.
    put(event, "amount", clampedNumber(field(draft, "amount"), 0, kUnbounded, 0), allocator);
    return true;
  }
  if (kind == "recurringChange") {
    // Signed and unbounded; a missing change is stored as 0 rather than dropping the event.
    put(event, "changeAmount", finiteNumberOf(field(draft, "changeAmount")).value_or(0), allocator);
    return true;
  }
  // An unknown kind makes cleanRiskEvent discard the event it has begun to fill.
  return false;
}

std::optional<json::Value> cleanRiskEvent(const json::Value& draft, json::Allocator& allocator) {
  const std::string id = idOf(draft);
  if (id.empty()) return std::nullopt;
  const std::string_view kind = json::stringMember(draft, "kind");
  json::Value event(rapidjson::kObjectType);
  json::setMember(event, "id", id, allocator);
  json::setMember(event, "name", trimmedPrefix(json::stringMember(draft, "name"), 80), allocator);
  // An event without a probability counts as certain.
  put(event, "probability", clampedNumber(field(draft, "probability"), 0, 1, 1), allocator);
  const double start = numberOf(field(draft, "windowStartYear"));
  const double end = numberOf(field(draft, "windowEndYear"));
  // An edge is stored when it narrows the span from 0 to 50 years: a window from 0 to 10 keeps
  // just its end, and one from 5 to 60 just its start.
  bool keepStart = std::isfinite(start) && start > 0;
  bool keepEnd = std::isfinite(end) && end < 50;
  // A window that is empty or reversed, such as 8 to 8, loses both edges; the event itself stays.
  if (keepStart && keepEnd && !(end > start)) keepStart = keepEnd = false;
  if (keepStart) put(event, "windowStartYear", start, allocator);
  if (keepEnd) put(event, "windowEndYear", end, allocator);
  json::setMember(event, "kind", kind, allocator);
  if (!addEventKind(draft, kind, event, allocator)) return std::nullopt;
  return event;
}

// Keeps the order of the list and does not look for repeated ids. Anything other than an array
// gives an empty list.
template <typename Clean>
json::Value cleanList(const json::Value* list, std::size_t limit, Clean&& clean,
                      json::Allocator& allocator) {
  json::Value kept(rapidjson::kArrayType);
  if (!list || !list->IsArray()) return kept;
  for (const json::Value& item : list->GetArray()) {
    // The limit counts kept records, not drafts: with a limit of 12, fifteen drafts of which three
    // are rejected still fill all twelve places.
    if (kept.Size() >= limit) break;
    if (!item.IsObject()) continue;
    std::optional<json::Value> cleaned = clean(item, allocator);
    // PushBack moves the value into the list, so the record is not copied again.
    if (cleaned) kept.PushBack(*cleaned, allocator);
  }
  return kept;
}

std::optional<json::Value> cleanScenario(const json::Value& draft, json::Allocator& allocator) {
  const std::string id = idOf(draft);
  const std::string name = trimmedPrefix(json::stringMember(draft, "name"), 60);
  // The name is tested after trimming, so one made of blanks drops the scenario.
  if (id.empty() || name.empty()) return std::nullopt;
  json::Value scenario(rapidjson::kObjectType);
  json::setMember(scenario, "id", id, allocator);
  json::setMember(scenario, "name", name, allocator);
  const json::Value none;
  const json::Value* assumptions = field(draft, "assumptions");
  // Missing assumptions are passed as null, which cleanAssumptions turns into a full set of
  // defaults, so a stored scenario has this member.
  json::setMember(scenario, "assumptions",
                  cleanAssumptions(assumptions ? *assumptions : none, allocator), allocator);
  // A missing list stays missing, while a list whose items are all rejected is stored as an empty
  // array. The same holds for `riskEvents`.
  if (const json::Value* decisions = json::arrayMember(draft, "decisions"))
    json::setMember(scenario, "decisions",
                    cleanList(decisions, kMaxDecisions, cleanDecision, allocator), allocator);
  if (const json::Value* events = json::arrayMember(draft, "riskEvents"))
    json::setMember(scenario, "riskEvents",
                    cleanList(events, kMaxScenarioEvents, cleanRiskEvent, allocator), allocator);
  const std::string notes = trimmedPrefix(json::stringMember(draft, "notes"), 280);
  if (!notes.empty()) json::setMember(scenario, "notes", notes, allocator);
  const std::string_view createdAt = json::stringMember(draft, "createdAt");
  // A longer timestamp is cut to its first ten characters, the date; an invalid one is omitted and
  // the scenario kept.
  if (createdAt.size() >= 10 && isValidDate(createdAt.substr(0, 10)))
    json::setMember(scenario, "createdAt", createdAt.substr(0, 10), allocator);
  const std::optional<double> seed = finiteNumberOf(json::member(draft, "seed"));
  // A seed must be a whole number that fits 32 unsigned bits. A value such as 1.5 or -1 is omitted
  // instead of being rounded or clamped, since that would silently give a different seed.
  if (seed && *seed >= 0 && *seed <= 4294967295.0 && std::floor(*seed) == *seed)
    put(scenario, "seed", *seed, allocator);
  return scenario;
}

// A bracket as plain numbers, so the list can be sorted and thinned before it is written back as
// JSON.
struct Bracket {
  double floor;
  double rate;
};

} // namespace

json::Value cleanAssumptions(const json::Value& draft, json::Allocator& allocator) {
  const json::Value empty(rapidjson::kObjectType);
  // A draft that is not an object is read as an empty one, so the lookups below are valid and give
  // the defaults.
  const json::Value& source = draft.IsObject() ? draft : empty;
  json::Value assumptions(rapidjson::kObjectType);
  // Growth may be negative, down to a total loss at -1; inflation starts at 0.
  put(assumptions, "growthRate", clampedNumber(field(source, "growthRate"), -1, 1, 0), allocator);
  put(assumptions, "inflationRate", clampedNumber(field(source, "inflationRate"), 0, 1, 0),
      allocator);
  put(assumptions, "monthlyContribution",
      clampedNumber(field(source, "monthlyContribution"), 0, kUnbounded, 0), allocator);
  put(assumptions, "horizonYears", clampedWholeNumber(field(source, "horizonYears"), 1, 50, 10),
      allocator);
  // Has no default: leaving it out keeps "not given" distinct from a rate of 0.
  if (const std::optional<double> growth = finiteNumberOf(field(source, "assetGrowthRate")))
    put(assumptions, "assetGrowthRate", std::clamp(*growth, -1.0, 1.0), allocator);
  const std::optional<double> target = finiteNumberOf(field(source, "targetAmount"));
  if (target && *target > 0) put(assumptions, "targetAmount", *target, allocator);
  return assumptions;
}

json::Value cleanTaxProfile(const json::Value& draft, json::Allocator& allocator) {
  const json::Value empty(rapidjson::kObjectType);
  const json::Value& source = draft.IsObject() ? draft : empty;
  std::string_view status = json::stringMember(source, "filingStatus");
  // Any other status, including a missing one, becomes "single".
  if (status != "married" && status != "head") status = "single";

  std::vector<Bracket> brackets;
  if (const json::Value* list = json::arrayMember(source, "brackets")) {
    for (const json::Value& item : list->GetArray()) {
      if (!item.IsObject()) continue;
      const std::optional<double> floor = finiteNumberOf(field(item, "floor"));
      const std::optional<double> rate = finiteNumberOf(field(item, "rate"));
      // A bad floor or a missing rate drops the bracket, whereas a rate outside 0 to 1 is clamped.
      if (!floor || *floor < 0 || !rate) continue;
      brackets.push_back({*floor, std::clamp(*rate, 0.0, 1.0)});
    }
  }
  // Sorting brings equal floors together, which std::unique needs as it compares neighbours. The
  // sort is stable, so the first one given wins: 50,000 at 0.3, 0 at 0.1 and 50,000 at 0.4 become
  // 0 at 0.1 and 50,000 at 0.3.
  std::stable_sort(brackets.begin(), brackets.end(), [](const Bracket& left, const Bracket& right) {
    return left.floor < right.floor;
  });
  brackets.erase(std::unique(brackets.begin(), brackets.end(),
                             [](const Bracket& left, const Bracket& right) {
                               return left.floor == right.floor;
                             }),
                 brackets.end());
  // Cut after sorting, so the brackets with the highest floors are the ones lost.
  if (brackets.size() > kMaxBrackets) brackets.resize(kMaxBrackets);
  // Also reached when every given bracket was rejected, so a stored profile has at least one
  // bracket.
  if (brackets.empty()) brackets = {{0, 0.1}, {25000, 0.2}, {75000, 0.3}};

  json::Value profile(rapidjson::kObjectType);
  json::setMember(profile, "filingStatus", status, allocator);
  put(profile, "income", clampedNumber(field(source, "income"), 0, kUnbounded, 0), allocator);
  json::Value list(rapidjson::kArrayType);
  for (const Bracket& bracket : brackets) {
    json::Value item(rapidjson::kObjectType);
    put(item, "floor", bracket.floor, allocator);
    put(item, "rate", bracket.rate, allocator);
    list.PushBack(item, allocator);
  }
  json::setMember(profile, "brackets", std::move(list), allocator);
  return profile;
}

json::Value cleanScenarios(const json::Value& scenarios, json::Allocator& allocator) {
  // The limit applies to scenarios; the lists inside each one have limits of their own.
  return cleanList(&scenarios, kMaxScenarios, cleanScenario, allocator);
}

json::Value cleanRiskEvents(const json::Value& events, std::size_t limit,
                            json::Allocator& allocator) {
  return cleanList(&events, limit, cleanRiskEvent, allocator);
}

} // namespace quorrel::operations
