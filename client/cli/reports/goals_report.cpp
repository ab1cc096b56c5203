// `quorrel report goals`: every active goal's saved amount, monthly need, pace and state, and the
// capacity of a typical month, as the Goals tab shows them.
#include "client/cli/reports/planning_reports.h"
#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/money/goals/figures/goal_figures.h"

#include <CLI/CLI.hpp>

namespace quorrel::cli {

namespace {

// Adds the `goals` report and writes its JSON. A run opens the household, goalsJson asks
// goalFigures for the figures of today, and the result becomes a list of goals followed by the
// capacity of the month. Nothing is calculated here: the code picks members, renames some and
// decides how a missing value looks. setOptional serves the optional numbers, writing null so that
// the key is still present.
void setOptional(json::Value& object, std::string_view key, const std::optional<double>& value,
                 json::Allocator& allocator) {
  if (value)
    json::setMember(object, key, *value, allocator);
  else
    json::setMember(object, key, json::Value(rapidjson::kNullType), allocator);
}

std::string goalsJson(const ReportHousehold& household) {
  const goals::GoalFigures figures =
      goals::goalFigures(household.data, *household.converter, localToday());
  json::Document out(rapidjson::kObjectType);
  // Shared by all values below, since RapidJSON moves them into the document and they must live in
  // its memory.
  auto& allocator = out.GetAllocator();
  json::Value list(rapidjson::kArrayType);
  for (const goals::GoalView& view : figures.goals) {
    json::Value goal(rapidjson::kObjectType);
    json::setMember(goal, "id", view.id, allocator);
    json::setMember(goal, "name", view.name, allocator);
    // The yes-or-no flag becomes a word, so a reader of the JSON sees "payDown" or "save".
    json::setMember(goal, "kind", view.payDown ? "payDown" : "save", allocator);
    json::setMember(goal, "currency", view.currency, allocator);
    json::setMember(goal, "target", view.target, allocator);
    // An empty string is how the view says that there is no date. It becomes null, so a reader
    // need not tell "" from a real date; `eta` is treated the same way.
    if (view.targetDate.empty())
      json::setMember(goal, "targetDate", json::Value(rapidjson::kNullType), allocator);
    else
      json::setMember(goal, "targetDate", view.targetDate, allocator);
    json::setMember(goal, "saved", view.saved, allocator);
    json::setMember(goal, "progress", view.progress, allocator);
    setOptional(goal, "monthlyNeeded", view.monthlyNeeded, allocator);
    // The member called `velocity` in the view appears as "pace" in the report.
    setOptional(goal, "pace", view.velocity, allocator);
    json::setMember(goal, "state", goals::statusName(view.status), allocator);
    if (view.eta.empty())
      json::setMember(goal, "eta", json::Value(rapidjson::kNullType), allocator);
    else
      json::setMember(goal, "eta", view.eta, allocator);
    // Unlike the optional values above, "owed" is left out altogether when the view has none, so a
    // reader must test for the key and not for null.
    if (view.owed) json::setMember(goal, "owed", *view.owed, allocator);
    list.PushBack(std::move(goal), allocator);
  }
  json::setMember(out, "goals", std::move(list), allocator);
  json::Value capacity(rapidjson::kObjectType);
  json::setMember(capacity, "typicalNet", figures.capacity.typicalNet, allocator);
  json::setMember(capacity, "totalNeeded", figures.capacity.totalNeeded, allocator);
  json::setMember(capacity, "headroom", figures.capacity.headroom, allocator);
  // Taken from the capacity object itself, so the verdict is not worked out a second time from the
  // headroom.
  json::setMemberBool(capacity, "affordable", figures.capacity.affordable(), allocator);
  json::setMember(out, "capacity", std::move(capacity), allocator);
  return json::stringify(out);
}

} // namespace

void addGoalsReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "goals",
            "Active goals (saved, monthlyNeeded, pace, state) and the typical month's capacity",
            [](CLI::App&) -> ReportRun {
              return [](const ReportContext& context) {
                // The household is a temporary that lives until goalsJson returns, long enough for
                // the references to its data and converter. The report text it returns is a string
                // of its own.
                return goalsJson(openReportHousehold(context.dataDirectory));
              };
            });
}

} // namespace quorrel::cli
