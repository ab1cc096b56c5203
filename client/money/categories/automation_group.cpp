// The rule editor's and the payee merge's form posts. The answer always holds the whole group;
// each form swaps in only its own section, so unsaved rule edits survive a payee merge.
#include "client/money/categories/automation_group.h"

#include "client/core/ids.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/money/categories/payees_section.h"
#include "client/money/categories/rules_section.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"

#include <algorithm>

namespace quorrel::categories {
namespace {

// Answers the posts of the rule editor and the payee merge and redraws both sections each time.
// post reads the action from the form and hands saving, backfill and merging to their own
// functions, which send a payload through Mutations; the other actions change just what is drawn.
// Each path starts from savedState and then puts the posted rows or payee selection in place of
// the saved part, so what the person typed survives a failure.
constexpr std::string_view kTemplate = "money/categories/automation_group.html";
// failureText compares against this text, so it has to match the generic message of a failed
// mutation exactly.
constexpr std::string_view kSomethingWentWrong = "Something went wrong.";

struct AutomationState {
  RulesEditorState rules;
  PayeeSelection payees;
};

// Gives the first field of that name. A missing field and an empty one look alike to the caller,
// and the view points into the form.
std::string_view formValue(const web::Parameters& form, std::string_view name) {
  for (const auto& [key, value] : form)
    if (key == name) return value;
  return {};
}

// Reads the household anew at each call, so an answer drawn after a mutation shows its result. The
// local copy keeps the data alive while both sections are built from it.
web::Html draw(const web::PageRequest& request, const AutomationState& state) {
  const operations::FinanceData household = request.services.household.data();
  return request.services.templates.render(
      kTemplate, web::ViewData()
                     .set("rules", rulesSectionData(household, state.rules))
                     .set("payees", payeesSectionData(household, request.services.display.masking(),
                                                      state.payees)));
}

AutomationState savedState(const web::PageRequest& request) {
  return {savedRulesState(request.services.household.data()), {}};
}

// The operation's own refusal, or the failure message of the editor when it has none.
std::string failureText(const operations::MutationOutcome& outcome, std::string_view fallback) {
  // The generic text still counts as the operation's own message when a field is named with it.
  const bool ownMessage =
      outcome.error.message != kSomethingWentWrong || !outcome.error.field.empty();
  return ownMessage ? outcome.error.message : std::string(fallback);
}

web::Toast errorToast(std::string message) {
  return {web::ToastTone::Error, std::move(message)};
}

// Checks the rows first and posts only when none has an error. The rows come by value because both
// failure paths move them back into the editor, as typed.
settings::GroupAnswer saveRules(operations::Mutations& mutations, const web::PageRequest& request,
                                std::vector<RuleRow> rows) {
  RuleCheck check = checkRuleRows(rows);
  AutomationState state = savedState(request);
  if (!check.errors.empty()) {
    state.rules = {std::move(rows), std::move(check.errors), true};
    return {draw(request, state), true,
            errorToast("Some rules need a fix before they can be saved.")};
  }
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  payload.AddMember("op", "save", allocator);
  // Copies the checked rules into the payload's own allocator, as a rapidjson value must share the
  // allocator of the document that holds it.
  payload.AddMember("rules", json::Value(check.rules, allocator), allocator);
  const operations::MutationOutcome outcome = mutations.postMutation("/api/rules", payload);
  if (!outcome.ok) {
    // The refusal is not tied to a row, so the error list stays empty and the toast alone tells
    // the reason.
    state.rules = {std::move(rows), {}, true};
    return {draw(request, state), true, errorToast(failureText(outcome, "Rules not saved."))};
  }
  // The working copy is reloaded from what was saved.
  state.rules = savedRulesState(request.services.household.data());
  return {draw(request, state), false,
          web::Toast{web::ToastTone::Success,
                     web::successMessage("rules", payload, outcome.result).value_or("")}};
}

settings::GroupAnswer backfill(operations::Mutations& mutations, const web::PageRequest& request) {
  json::Document payload(rapidjson::kObjectType);
  payload.AddMember("op", "backfill", payload.GetAllocator());
  const operations::MutationOutcome outcome = mutations.postMutation("/api/rules", payload);
  // Read after the post, so the sections drawn reflect what the backfill did.
  const AutomationState state = savedState(request);
  if (!outcome.ok)
    return {draw(request, state), true, errorToast(failureText(outcome, "Could not apply rules."))};
  return {draw(request, state), false,
          web::Toast{web::ToastTone::Success,
                     web::successMessage("rules", payload, outcome.result).value_or("")}};
}

settings::GroupAnswer merge(operations::Mutations& mutations, const web::PageRequest& request,
                            PayeeSelection selection) {
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  payload.AddMember("op", "merge", allocator);
  json::Value from(rapidjson::kArrayType);
  // The allocator makes each string a copy, and passing the size keeps the exact length.
  for (const std::string& payee : selection.from)
    from.PushBack(json::Value(payee.c_str(), static_cast<json::SizeType>(payee.size()), allocator),
                  allocator);
  payload.AddMember("from", std::move(from), allocator);
  payload.AddMember("to",
                    json::Value(selection.to.c_str(),
                                static_cast<json::SizeType>(selection.to.size()), allocator),
                    allocator);
  const operations::MutationOutcome outcome = mutations.postMutation("/api/payees", payload);
  AutomationState state = savedState(request);
  if (!outcome.ok) {
    const std::string message = failureText(outcome, "Could not update payees.");
    // Only an error on "from" goes beside the chosen spellings; all others, also those naming no
    // field, go beside the new name.
    if (outcome.error.field == "from")
      selection.fromError = message;
    else
      selection.toError = message;
    // The selection is given back on failure so the person can correct it. After a success the
    // state keeps the empty selection from savedState.
    state.payees = std::move(selection);
    return {draw(request, state), true, errorToast(message)};
  }
  return {draw(request, state), false,
          web::Toast{web::ToastTone::Success,
                     web::successMessage("payees", payload, outcome.result).value_or("")}};
}

settings::GroupAnswer post(operations::Mutations& mutations, const web::PageRequest& request,
                           const web::Parameters& form) {
  const std::string_view action = formValue(form, "action");
  const std::string_view removed = formValue(form, "remove");

  // A remove button sends its row's id in its own field, so a filled "remove" leads here without a
  // matching action. These edits touch the posted rows; only "save" stores them.
  if (action == "add" || action == "save" || !removed.empty()) {
    std::vector<RuleRow> rows = ruleRowsOfForm(form);
    if (action == "save") return saveRules(mutations, request, std::move(rows));
    if (action == "add") {
      rows.push_back(newRuleRow(newId(), request.services.household.data().settings()));
    } else {
      const std::string index(removed);
      std::size_t position = 0;
      // Counts the "rule" fields to turn an id into a row position, which relies on the rows being
      // in the order of those fields. With ids a, b, c and b to remove, position is 1 at the match
      // and the second row goes. The break keeps a repeated id from removing another row.
      for (const auto& [key, value] : form) {
        if (key != "rule") continue;
        if (value == index && position < rows.size()) {
          rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(position));
          break;
        }
        ++position;
      }
    }
    AutomationState state = savedState(request);
    // Errors of an earlier check are dropped, since the rows have changed.
    state.rules = {std::move(rows), {}, true};
    return {draw(request, state)};
  }
  if (action == "backfill") return backfill(mutations, request);

  PayeeSelection selection;
  // Skips empty values and repeats but keeps the form's order: A, B, A gives A, B.
  for (const auto& [key, value] : form)
    if (key == "from" && !value.empty() &&
        std::find(selection.from.begin(), selection.from.end(), value) == selection.from.end())
      selection.from.push_back(value);
  selection.to = std::string(formValue(form, "to"));
  if (action == "merge") return merge(mutations, request, std::move(selection));
  // Choosing spellings and typing the name: the panel drawn again.
  AutomationState state = savedState(request);
  state.payees = std::move(selection);
  return {draw(request, state)};
}

} // namespace

// The post handler holds a reference to mutations, which must therefore outlive the returned
// handler.
settings::SettingsGroupHandler automationGroup(operations::Mutations& mutations) {
  return {[](const web::PageRequest& request) { return draw(request, savedState(request)); },
          [&mutations](const web::PageRequest& request, const web::Parameters& form) {
            return post(mutations, request, form);
          }};
}

} // namespace quorrel::categories
