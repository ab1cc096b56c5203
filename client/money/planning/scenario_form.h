// The scenario editor, the baseline assumptions and the tax profile as plain functions: what the
// forms hold as typed, read back from a stored record, and turned into the records saved.
#pragma once

#include "client/core/json.h"
#include "client/web/http_message.h"

#include <string>
#include <vector>

namespace quorrel::planning {

// Assumption fields as typed: percentages for the rates.
struct AssumptionsInput {
  std::string growth;       // "Annual growth %"
  std::string inflation;    // "Inflation %"
  std::string contribution; // "Saved / month"
  std::string horizon;      // whole years
  std::string assetGrowth;  // "(optional)"
  std::string target;       // empty: none
};

// Every field a decision or an event can have, as typed; the kind says which count.
struct DecisionInput {
  std::string id, kind, name, start;
  std::string principal, rate, term, extra; // loan
  std::string price, depreciation, down;    // purchase
  bool financed = false;                    // purchase: "+ Add financing"
  std::string delta, end;                   // income change
  std::string amount;                       // one-off
};

struct EventInput {
  std::string id, kind, name, chance, windowStart, windowEnd;
  std::string reduction, durationMin, durationMax, drain; // income loss
  std::string amount;                                     // expense, windfall
  std::string change;                                     // contribution change
};

struct ScenarioInput {
  std::string id; // empty for a new one
  std::string name;
  std::string createdAt;
  std::string seed;
  AssumptionsInput assumptions;
  std::vector<DecisionInput> decisions;
  std::vector<EventInput> events;
  std::string notes;
};

// Percent text of a stored fraction: × 100 with `decimals` decimals, trailing zeros dropped;
// empty for 0 when `emptyZero`.
std::string percentText(double fraction, int decimals, bool emptyZero = false);

AssumptionsInput assumptionsInputOf(const json::Value& assumptions);
ScenarioInput scenarioInputOf(const json::Value& scenario);
std::vector<EventInput> eventInputsOf(const json::Value& events);

// Form fields (`growth`, `d0.kind`, `e1.chance`, …) read back into inputs.
AssumptionsInput postedAssumptions(const web::Parameters& fields, std::string_view prefix = {});
ScenarioInput postedScenario(const web::Parameters& fields);
std::vector<EventInput> postedEvents(const web::Parameters& fields);

// Empty growth, inflation or contribution store 0, an empty horizon 10, an empty, zero or
// negative target none; percentages are stored ÷ 100.
json::Value assumptionsRecord(const AssumptionsInput& input, json::Allocator& allocator);
// Decision rates store the larger of 0 and the entry ÷ 100; chances are clamped to 0 … 100 and
// stored ÷ 100; the cleaning of the operation does the rest.
json::Value decisionRecord(const DecisionInput& input, json::Allocator& allocator);
json::Value eventRecord(const EventInput& input, json::Allocator& allocator);
json::Value scenarioRecord(const ScenarioInput& input, json::Allocator& allocator);

// A new decision or event of a kind, with a new id and the defaults of the editor.
DecisionInput newDecision(std::string_view kind);
EventInput newEvent(std::string_view kind);

} // namespace quorrel::planning
