// Reading and writing the scenario editor's fields.
#include "client/money/planning/scenario_form.h"

#include "client/core/ids.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quorrel::planning {

namespace {

// The first field with the name wins, and a missing field gives the same empty view as a blank
// one. Use hasField where the two must be told apart. The view is not a copy, so callers here turn
// it into a string before keeping it.
std::string_view fieldOf(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// Unlike fieldOf, this is true for a field posted with a blank value, which lets the loops over
// numbered rows use a row's `kind` field as proof that the row exists.
bool hasField(const web::Parameters& fields, std::string_view name) {
  for (const auto& entry : fields)
    if (entry.first == name) return true;
  return false;
}

// Blank text is caught before jsNumber sees it, and a NaN or infinite result is dropped too. Both
// come back as nullopt, so a caller's value_or supplies the default, while a typed "0" stays a
// real zero.
std::optional<double> number(std::string_view text) {
  const std::string trimmed = jsTrim(text);
  if (trimmed.empty()) return std::nullopt;
  const double value = jsNumber(trimmed);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// An absent number becomes blank text and zero becomes a visible figure. number() reads the blank
// back as absent, so optional members stay optional through an edit.
std::string plain(const std::optional<double>& value) {
  return value ? json::numberToString(*value) : std::string();
}

std::string plainOf(const json::Value& record, std::string_view key) {
  return plain(json::numberMember(record, key));
}

void put(json::Value& record, std::string_view key, double value, json::Allocator& allocator) {
  json::setMember(record, key, value, allocator);
}

} // namespace

// Turns a stored fraction into percent text, rounded to `decimals` places with halves away from
// zero. With one decimal 0.0333 becomes 3.33, is scaled to 33.3, rounded to 33 and shown as 3.3. A
// non-finite fraction gives blank text. `emptyZero` blanks only an exact zero, tested before
// rounding, so 0.00001 at two decimals still shows 0.
std::string percentText(double fraction, int decimals, bool emptyZero) {
  if (!std::isfinite(fraction) || (emptyZero && fraction == 0)) return {};
  const double scale = std::pow(10, decimals);
  const double value = std::round(fraction * 100 * scale) / scale;
  // A small negative such as -0.0001 at one decimal rounds to negative zero. It compares equal to
  // 0, so plain 0 is printed in its place.
  return json::numberToString(value == 0 ? 0 : value);
}

// A record that is not an object gets the same starting figures that the value_or defaults give an
// object without members: zero rates and contribution, and a horizon of 10 years. Asset growth and
// target stay blank in both cases.
AssumptionsInput assumptionsInputOf(const json::Value& record) {
  AssumptionsInput input;
  if (!record.IsObject()) {
    input.growth = "0";
    input.inflation = "0";
    input.contribution = "0";
    input.horizon = "10";
    return input;
  }
  input.growth = percentText(json::numberMember(record, "growthRate").value_or(0), 1);
  input.inflation = percentText(json::numberMember(record, "inflationRate").value_or(0), 1);
  input.contribution = plain(json::numberMember(record, "monthlyContribution").value_or(0));
  input.horizon = plain(json::numberMember(record, "horizonYears").value_or(10));
  // Blank and zero differ here: an absent rate leaves the field blank, while a stored 0 is shown
  // as 0. The target below has no such difference, since zero or less is treated as no target.
  if (const auto asset = json::numberMember(record, "assetGrowthRate"))
    input.assetGrowth = percentText(*asset, 1);
  if (const auto target = json::numberMember(record, "targetAmount"); target && *target > 0)
    input.target = plain(target);
  return input;
}

// Every field is read whatever the event's kind, and those its kind does not store come out blank.
// Anything but an array gives no events.
std::vector<EventInput> eventInputsOf(const json::Value& events) {
  std::vector<EventInput> inputs;
  if (!events.IsArray()) return inputs;
  for (const json::Value& record : events.GetArray()) {
    EventInput input;
    input.id = json::stringMember(record, "id");
    input.kind = json::stringMember(record, "kind");
    input.name = json::stringMember(record, "name");
    // A stored event without a probability counts as certain and shows 100. This differs from
    // eventRecord, where a blank chance is saved as 0.
    input.chance = percentText(json::numberMember(record, "probability").value_or(1), 1);
    input.windowStart = plainOf(record, "windowStartYear");
    input.windowEnd = plainOf(record, "windowEndYear");
    input.reduction = plainOf(record, "reductionAmount");
    input.durationMin = plainOf(record, "durationMonths");
    input.durationMax = plainOf(record, "durationMonthsMax");
    input.drain = plainOf(record, "extraMonthlyDrain");
    input.amount = plainOf(record, "amount");
    input.change = plainOf(record, "changeAmount");
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// Builds the editor's text from a stored scenario. Missing members turn into blank text or
// defaults, so a partial record can still be opened, and scenarioRecord does the conversion the
// other way.
ScenarioInput scenarioInputOf(const json::Value& record) {
  ScenarioInput input;
  input.id = json::stringMember(record, "id");
  input.name = json::stringMember(record, "name");
  input.createdAt = json::stringMember(record, "createdAt");
  input.seed = plainOf(record, "seed");
  input.notes = json::stringMember(record, "notes");
  // Missing assumptions are replaced by an empty object, so the defaults of assumptionsInputOf
  // fill the fields.
  input.assumptions = assumptionsInputOf(json::objectMember(record, "assumptions")
                                             ? *json::objectMember(record, "assumptions")
                                             : json::emptyObject());
  if (const json::Value* decisions = json::arrayMember(record, "decisions"))
    for (const json::Value& stored : decisions->GetArray()) {
      DecisionInput decision;
      decision.id = json::stringMember(stored, "id");
      decision.kind = json::stringMember(stored, "kind");
      decision.name = json::stringMember(stored, "name");
      decision.start = plainOf(stored, "startMonth");
      decision.principal = plainOf(stored, "principal");
      // A zero rate is shown as a blank field, which decisionRecord reads back as 0, so the stored
      // value survives.
      decision.rate = percentText(json::numberMember(stored, "annualRate").value_or(0), 2, true);
      decision.term = plainOf(stored, "termMonths");
      decision.extra = plainOf(stored, "extraMonthly");
      decision.price = plainOf(stored, "price");
      decision.depreciation =
          percentText(json::numberMember(stored, "depreciationRate").value_or(0), 2, true);
      // Rate and term share one pair of fields between loans and financed purchases. A purchase
      // keeps them inside `financing`, so this must run after the top-level reads above in order
      // to replace their values. The presence of the object is what marks the purchase as
      // financed.
      if (const json::Value* financing = json::objectMember(stored, "financing")) {
        decision.financed = true;
        decision.rate =
            percentText(json::numberMember(*financing, "annualRate").value_or(0), 2, true);
        decision.term = plainOf(*financing, "termMonths");
        decision.down = plainOf(*financing, "downPayment");
      }
      decision.delta = plainOf(stored, "monthlyDelta");
      decision.end = plainOf(stored, "endMonth");
      decision.amount = plainOf(stored, "amount");
      input.decisions.push_back(std::move(decision));
    }
  if (const json::Value* events = json::arrayMember(record, "riskEvents"))
    input.events = eventInputsOf(*events);
  return input;
}

// `prefix` is put before each field name, so the same set of fields can be read under other names.
// The braced list is positional: its order must match the order in which AssumptionsInput declares
// its members.
AssumptionsInput postedAssumptions(const web::Parameters& fields, std::string_view prefix) {
  auto text = [&](std::string_view name) {
    return std::string(fieldOf(fields, std::string(prefix) + std::string(name)));
  };
  return {text("growth"),  text("inflation"),   text("contribution"),
          text("horizon"), text("assetGrowth"), text("target")};
}

// Rows are posted as e0., e1. and so on, and reading stops at the first index without a `kind`
// field. Numbering must therefore start at 0 and have no gaps: with e0 and e2 posted, only e0 is
// read.
std::vector<EventInput> postedEvents(const web::Parameters& fields) {
  std::vector<EventInput> events;
  for (int index = 0;; ++index) {
    const std::string prefix = "e" + std::to_string(index) + ".";
    if (!hasField(fields, prefix + "kind")) break;
    auto text = [&](std::string_view name) {
      return std::string(fieldOf(fields, prefix + std::string(name)));
    };
    // This list is positional as well. All the members are text, so a swapped pair would compile
    // and silently put values in the wrong fields.
    events.push_back({text("id"), text("kind"), text("name"), text("chance"), text("windowStart"),
                      text("windowEnd"), text("reduction"), text("durationMin"),
                      text("durationMax"), text("drain"), text("amount"), text("change")});
  }
  return events;
}

// Keeps the posted text as it was typed, with no trimming or parsing, which is left to
// scenarioRecord. Decisions are numbered d0., d1. and so on, under the same rule of no gaps as the
// events.
ScenarioInput postedScenario(const web::Parameters& fields) {
  ScenarioInput input;
  input.id = fieldOf(fields, "id");
  input.name = fieldOf(fields, "name");
  input.createdAt = fieldOf(fields, "createdAt");
  input.seed = fieldOf(fields, "seed");
  input.notes = fieldOf(fields, "notes");
  input.assumptions = postedAssumptions(fields);
  for (int index = 0;; ++index) {
    const std::string prefix = "d" + std::to_string(index) + ".";
    if (!hasField(fields, prefix + "kind")) break;
    auto text = [&](std::string_view name) {
      return std::string(fieldOf(fields, prefix + std::string(name)));
    };
    DecisionInput decision;
    decision.id = text("id");
    decision.kind = text("kind");
    decision.name = text("name");
    decision.start = text("start");
    decision.principal = text("principal");
    decision.rate = text("rate");
    decision.term = text("term");
    decision.extra = text("extra");
    decision.price = text("price");
    decision.depreciation = text("depreciation");
    // Only the exact value 1 means financed; a missing field or any other text means not financed.
    decision.financed = text("financed") == "1";
    decision.down = text("down");
    decision.delta = text("delta");
    decision.end = text("end");
    decision.amount = text("amount");
    input.decisions.push_back(std::move(decision));
  }
  input.events = postedEvents(fields);
  return input;
}

// Percent text goes back to fractions, so 3.3 is stored as 0.033. Blank or unreadable required
// fields take the same defaults that assumptionsInputOf shows.
json::Value assumptionsRecord(const AssumptionsInput& input, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  put(record, "growthRate", number(input.growth).value_or(0) / 100, allocator);
  put(record, "inflationRate", number(input.inflation).value_or(0) / 100, allocator);
  put(record, "monthlyContribution", number(input.contribution).value_or(0), allocator);
  // The horizon is stored in whole years: 7.6 becomes 8.
  put(record, "horizonYears", std::round(number(input.horizon).value_or(10)), allocator);
  // A blank rate leaves the member out, while a typed 0 is stored, which keeps the difference that
  // assumptionsInputOf shows.
  if (const auto asset = number(input.assetGrowth))
    put(record, "assetGrowthRate", *asset / 100, allocator);
  if (const auto target = number(input.target); target && *target > 0)
    put(record, "targetAmount", *target, allocator);
  return record;
}

// Writes only the members that belong to the decision's kind, so text left in another kind's
// fields is not saved. The final branch takes every kind not named before it and stores the kind
// text unchanged.
json::Value decisionRecord(const DecisionInput& input, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", input.id, allocator);
  json::setMember(record, "name", jsTrim(input.name), allocator);
  json::setMember(record, "kind", input.kind, allocator);
  put(record, "startMonth", number(input.start).value_or(1), allocator);
  // Shared by loans and purchase financing. Negative rates are raised to 0 before the division, so
  // -2 gives 0 and 4.5 gives 0.045.
  const double rate = std::max(0.0, number(input.rate).value_or(0)) / 100;
  if (input.kind == "loan") {
    put(record, "principal", number(input.principal).value_or(0), allocator);
    put(record, "annualRate", rate, allocator);
    put(record, "termMonths", number(input.term).value_or(60), allocator);
    // Zero, negative and blank extras are all stored as no member at all.
    if (const auto extra = number(input.extra); extra && *extra > 0)
      put(record, "extraMonthly", *extra, allocator);
  } else if (input.kind == "purchase") {
    put(record, "price", number(input.price).value_or(0), allocator);
    if (const auto loses = number(input.depreciation); loses && *loses > 0)
      put(record, "depreciationRate", *loses / 100, allocator);
    // Rate, term and down payment are saved only for a financed purchase. Writing the nested
    // object is also what makes scenarioInputOf set `financed` when the record is next opened.
    if (input.financed) {
      json::Value financing(rapidjson::kObjectType);
      put(financing, "annualRate", rate, allocator);
      put(financing, "termMonths", number(input.term).value_or(60), allocator);
      put(financing, "downPayment", number(input.down).value_or(0), allocator);
      json::setMember(record, "financing", std::move(financing), allocator);
    }
  } else if (input.kind == "incomeChange") {
    // The sign is kept, so a negative delta is a fall in income. A blank end month leaves
    // `endMonth` out instead of storing a zero.
    put(record, "monthlyDelta", number(input.delta).value_or(0), allocator);
    if (const auto end = number(input.end)) put(record, "endMonth", *end, allocator);
  } else {
    put(record, "amount", number(input.amount).value_or(0), allocator);
  }
  return record;
}

// Like decisionRecord, stores the shared members first and then only those of the event's kind.
json::Value eventRecord(const EventInput& input, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", input.id, allocator);
  json::setMember(record, "name", jsTrim(input.name), allocator);
  json::setMember(record, "kind", input.kind, allocator);
  // The chance is held within 0 to 100 before it becomes a fraction: 150 is stored as 1, 6 as 0.06
  // and blank as 0.
  put(record, "probability", std::clamp(number(input.chance).value_or(0), 0.0, 100.0) / 100,
      allocator);
  if (const auto start = number(input.windowStart))
    put(record, "windowStartYear", *start, allocator);
  if (const auto end = number(input.windowEnd)) put(record, "windowEndYear", *end, allocator);
  if (input.kind == "incomeLoss") {
    // An income loss lasts at least one month, even when the field is blank or below 1. The
    // longest duration is optional and is left out when blank.
    put(record, "durationMonths", std::max(1.0, number(input.durationMin).value_or(1)), allocator);
    if (const auto longest = number(input.durationMax))
      put(record, "durationMonthsMax", *longest, allocator);
    // A blank reduction is left out, but a typed 0 is stored and a negative one becomes 0. The
    // drain below is stored only when it is above zero.
    if (const auto reduction = number(input.reduction))
      put(record, "reductionAmount", std::max(0.0, *reduction), allocator);
    if (const auto drain = number(input.drain); drain && *drain > 0)
      put(record, "extraMonthlyDrain", *drain, allocator);
  } else if (input.kind == "recurringChange") {
    // This change may be negative, unlike the amount in the branch below, which is raised to at
    // least 0.
    put(record, "changeAmount", number(input.change).value_or(0), allocator);
  } else {
    put(record, "amount", std::max(0.0, number(input.amount).value_or(0)), allocator);
  }
  return record;
}

// Puts the whole record together from the editor's text. Its nested values are built with the
// given allocator, so that allocator must outlive the record. Both arrays are written even when
// empty, and they keep the order of the rows.
json::Value scenarioRecord(const ScenarioInput& input, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", input.id, allocator);
  json::setMember(record, "name", jsTrim(input.name), allocator);
  json::setMember(record, "assumptions", assumptionsRecord(input.assumptions, allocator),
                  allocator);
  json::Value decisions(rapidjson::kArrayType);
  for (const DecisionInput& decision : input.decisions)
    decisions.PushBack(decisionRecord(decision, allocator), allocator);
  json::setMember(record, "decisions", std::move(decisions), allocator);
  json::Value events(rapidjson::kArrayType);
  for (const EventInput& event : input.events)
    events.PushBack(eventRecord(event, allocator), allocator);
  json::setMember(record, "riskEvents", std::move(events), allocator);
  // Optional members are left out when there is nothing to store: notes of only white space, an
  // empty creation time, or a seed that is blank or not a number. A seed of 0 is kept.
  if (const std::string notes = jsTrim(input.notes); !notes.empty())
    json::setMember(record, "notes", notes, allocator);
  if (!input.createdAt.empty()) json::setMember(record, "createdAt", input.createdAt, allocator);
  if (const auto seed = number(input.seed)) put(record, "seed", *seed, allocator);
  return record;
}

// Gives a new row its own id and the starting text for its kind; fields not set here keep their
// initial values. The loan's term of 60 equals the fallback decisionRecord uses for a blank term.
DecisionInput newDecision(std::string_view kind) {
  DecisionInput decision;
  decision.id = newId();
  decision.kind = kind;
  decision.start = "1";
  if (kind == "loan") {
    decision.name = "New loan";
    decision.principal = "0";
    decision.term = "60";
  } else if (kind == "purchase") {
    decision.name = "Purchase";
    decision.price = "0";
  } else if (kind == "incomeChange") {
    decision.name = "Income change";
    decision.delta = "0";
  } else {
    // An unknown kind is replaced by oneOff, so the row always carries a kind that goes with the
    // fields filled in here.
    decision.kind = "oneOff";
    decision.name = "One-off";
    decision.amount = "0";
  }
  return decision;
}

// Chances are percent text, as the editor shows them: the 6 for a job loss is saved by eventRecord
// as 0.06.
EventInput newEvent(std::string_view kind) {
  EventInput event;
  event.id = newId();
  event.kind = kind;
  if (kind == "incomeLoss") {
    event.name = "Job loss";
    event.chance = "6";
    event.durationMin = "1";
    event.durationMax = "4";
  } else if (kind == "oneTimeWindfall") {
    event.name = "Windfall";
    event.chance = "20";
    event.amount = "0";
  } else if (kind == "recurringChange") {
    event.name = "Contribution change";
    event.chance = "50";
    event.change = "0";
  } else {
    // Overwrites the kind assigned above, so an unknown kind becomes an ordinary expense.
    event.kind = "oneTimeExpense";
    event.name = "Big expense";
    event.chance = "8";
    event.amount = "0";
  }
  return event;
}

} // namespace quorrel::planning
