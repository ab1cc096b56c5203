// The two category editors: their page-session state (the selected group and the groups added but
// not yet holding a category) travels in the form, every change is saved at once.
#include "client/money/categories/categories_group.h"

#include "client/core/currencies.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/core/validators/text_limits.h"
#include "client/core/validators/validator_support.h"
#include "client/money/budgets/figures/budget_move.h"
#include "client/money/categories/category_editor.h"
#include "client/money/categories/category_look.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorrel::categories {
namespace {

// Runs the spending and income editors through one set of functions, with kKinds telling them
// apart. post rebuilds both editors' state from the form, splits the action into kind, verb and
// argument, applies it and draws both editors again. Changes to settings arrive as an EditorChange
// and go through save; those that alter groups first pass saveGroupChange, which may hold them
// back as a PendingMove until the person decides about the budgets. EditorsState carries errors,
// the saved mark and that pending question from the change to the drawing.
constexpr std::string_view kTemplate = "money/categories/categories_group.html";
// Toast text for a failure that left no message of its own.
constexpr std::string_view kNotSaved = "Not saved.";

struct KindTexts {
  CategoryKind kind;
  std::string_view key; // the form's prefix
  std::string_view anchor;
  std::string_view title;
  std::string_view subtitle;
  std::string_view heading;
  std::string_view placeholder;
};

// The position here is also the index into EditorsState::editors, so the two arrays must keep the
// same size and order.
constexpr std::array<KindTexts, 2> kKinds{{
    {CategoryKind::Spending, "spending", "spending-categories", "Spending categories",
     "Where money goes. Groups roll categories up for budgets and charts.", "Categories",
     "New category (e.g. Gym)"},
    {CategoryKind::Income, "income", "income-categories", "Income sources",
     "Where money comes from, in the same groups.", "Income sources",
     "New income source (e.g. Freelance)"},
}};

// One editor's state as the page holds it, and what the last post left to show.
struct EditorState {
  // Name of the selected group, empty when none is.
  std::string selected;
  std::vector<std::string> added;
  std::string newGroup;
  std::string newCategory;
  std::string groupError;
  std::string categoryError;
};

// A change that would drop budgets tied to groups, held back until the person decides.
struct PendingMove {
  // The full action text, sent back by the dialog's buttons so the same change can be run again
  // with a choice.
  std::string action;
  std::vector<budgets::BudgetAtRisk> risks;
};

struct EditorsState {
  std::array<EditorState, 2> editors;
  // Set once a settings post has succeeded; a held-back change or one with nothing to store leaves
  // it false.
  bool saved = false;
  std::optional<PendingMove> pending; // shown in the editor whose kind the action names
  std::string pendingKind;
};

std::string_view formValue(const web::Parameters& form, std::string_view name) {
  for (const auto& [key, value] : form)
    if (key == name) return value;
  return {};
}

// Nothing is kept between requests, so a field left out of the form is simply empty in the state.
EditorsState stateOf(const web::Parameters& form) {
  EditorsState state;
  for (std::size_t index = 0; index < kKinds.size(); ++index) {
    // The prefix keeps the editors apart in one form, as in "spending.selected" and
    // "income.selected".
    const std::string prefix = std::string(kKinds[index].key) + ".";
    EditorState& editor = state.editors[index];
    editor.selected = std::string(formValue(form, prefix + "selected"));
    // A repeated name is taken once, so a group is not listed twice however often the form holds
    // it.
    for (const auto& [key, value] : form)
      if (key == prefix + "added" && !value.empty() &&
          std::find(editor.added.begin(), editor.added.end(), value) == editor.added.end())
        editor.added.push_back(value);
    editor.newGroup = std::string(formValue(form, prefix + "newGroup"));
    editor.newCategory = std::string(formValue(form, prefix + "newCategory"));
  }
  return state;
}

web::ViewData editorData(const json::Value& settings, const KindTexts& texts,
                         const EditorState& state, const PendingMove* pending) {
  const web::Html remove = web::iconSvg("x");
  web::ViewData groups = web::ViewData::list();
  // Tells whether the selected name is still among the groups. After a removal, or with an
  // outdated form, it is not, and the selection is then drawn as empty.
  bool selectedShown = false;
  for (const EditorGroup& group : editorGroups(settings, texts.kind, state.added)) {
    const bool selected = group.name == state.selected;
    selectedShown = selectedShown || selected;
    groups.push(web::ViewData()
                    .set("name", group.name)
                    .set("label", capitalizeLabel(group.name))
                    .set("count", std::to_string(group.count))
                    .set("selected", selected)
                    .set("pressed", selected ? "true" : "false")
                    .set("removeIconHtml", remove));
  }
  const std::string selected = selectedShown ? state.selected : std::string();

  web::ViewData categories = web::ViewData::list();
  for (const std::string& name : categoryNames(settings, texts.kind)) {
    // Without a selected group there is nothing to belong to, so no category is marked and none
    // can be toggled.
    const bool inGroup = !selected.empty() && groupHolds(settings, selected, name);
    categories.push(web::ViewData()
                        .set("name", name)
                        .set("chipHtml", categoryChip(name))
                        .set("toggleable", !selected.empty())
                        .set("inGroup", inGroup)
                        .set("pressed", inGroup ? "true" : "false")
                        .set("removeIconHtml", remove));
  }

  // Hands the added groups to the template by name, since the next post has to bring them back for
  // the page to remember them.
  web::ViewData added = web::ViewData::list();
  for (const std::string& name : state.added)
    added.push(web::ViewData().set("name", name));

  web::ViewData data;
  data.set("kind", texts.key)
      .set("anchor", texts.anchor)
      .set("title", texts.title)
      .set("subtitle", texts.subtitle)
      .set("heading", texts.heading)
      .set("placeholder", texts.placeholder)
      .set("selected", selected)
      .set("added", std::move(added))
      .set("groups", std::move(groups))
      .set("categories", std::move(categories))
      .set("newGroup", state.newGroup)
      .set("newCategory", state.newCategory);
  if (!selected.empty()) data.set("selectedLabel", capitalizeLabel(selected));
  if (!state.groupError.empty()) data.set("groupError", state.groupError);
  if (!state.categoryError.empty()) data.set("categoryError", state.categoryError);

  if (pending) {
    // "it" for one budget, "them" for several; "group" when it becomes one amount.
    int budgetsAtStake = 0;
    bool intoSeveral = false;
    // The stakes are summed over all categories: two categories with one budget each make 2 and
    // read "them". A single risk with parts is enough for the plural.
    for (const budgets::BudgetAtRisk& risk : pending->risks) {
      budgetsAtStake += risk.budgetsAtStake;
      intoSeveral = intoSeveral || !risk.parts.empty();
    }
    data.set("budgetMove", web::ViewData()
                               .set("action", pending->action)
                               .set("pronoun", budgetsAtStake > 1 ? "them" : "it")
                               .set("plural", intoSeveral ? "s" : ""));
  }

  const std::vector<SharedCategory> shared = categoriesInSeveralGroups(settings, texts.kind);
  if (!shared.empty()) {
    web::ViewData rows = web::ViewData::list();
    for (const SharedCategory& category : shared) {
      std::string in;
      // Joins the labels with a comma before all but the first, as in "Home, Travel".
      for (const std::string& group : category.groups)
        in += (in.empty() ? "" : ", ") + capitalizeLabel(group);
      rows.push(web::ViewData().set("category", category.category).set("groups", in));
    }
    data.set("shared",
             web::ViewData().set("noun", categoryNoun(texts.kind)).set("rows", std::move(rows)));
  }
  return data;
}

// Takes the household afresh, so a change just saved is already in what is drawn. The pending
// question goes to one editor, the one whose key equals pendingKind; the other gets a null
// pointer.
web::Html draw(const web::PageRequest& request, const EditorsState& state) {
  const operations::FinanceData household = request.services.household.data();
  web::ViewData editors = web::ViewData::list();
  for (std::size_t index = 0; index < kKinds.size(); ++index)
    editors.push(editorData(
        household.settings(), kKinds[index], state.editors[index],
        state.pending && state.pendingKind == kKinds[index].key ? &*state.pending : nullptr));
  return request.services.templates.render(
      kTemplate, web::ViewData().set("editors", std::move(editors)).set("saved", state.saved));
}

// Runs the change; a refusal of the operation lands under `error`.
bool save(operations::Mutations& mutations, EditorChange change, std::string& error,
          EditorsState& state) {
  // A refusal was decided before any post, so its text is shown and nothing is sent.
  if (!change.refusal.empty()) {
    error = std::move(change.refusal);
    return false;
  }
  // No patch means there is nothing to store. That counts as success, but saved stays false.
  if (!change.patch) return true;
  const operations::MutationOutcome outcome =
      mutations.postMutation("/api/settings", *change.patch);
  if (!outcome.ok) {
    error = outcome.error.message;
    return false;
  }
  state.saved = true;
  return true;
}

// The budgets a change of groups would drop, for every category of the kind that sat in two or
// more groups.
std::vector<budgets::BudgetAtRisk> budgetsAtRisk(const json::Value& settings, CategoryKind kind,
                                                 const EditorChange& change) {
  std::vector<budgets::BudgetAtRisk> risks;
  const json::Value* after =
      change.patch ? json::objectMember(*change.patch, "categoryGroups") : nullptr;
  // A change that leaves the group map alone cannot take a category out of a group.
  if (!after) return risks;
  const int decimals = describeCurrency(json::stringMember(settings, "homeCurrency")).decimals;
  for (const std::string& name : categoryNames(settings, kind)) {
    // Compares each category's groups after the change with the current settings; budgetAtRisk
    // answers with nothing when the category has no budget to lose.
    const std::vector<std::string> groupsAfter = groupsOfCategory(*after, name);
    if (std::optional<budgets::BudgetAtRisk> risk =
            budgets::budgetAtRisk(settings, name, groupsAfter, decimals))
      risks.push_back(std::move(*risk));
  }
  return risks;
}

// A change that takes groups away from a category with budgets in them waits for the person:
// without a choice the editor asks, with "move" or "discard" the budgets follow in the same save.
bool saveGroupChange(operations::Mutations& mutations, const json::Value& settings,
                     CategoryKind kind, EditorChange change, std::string& error,
                     EditorsState& state, std::string_view action, std::string_view choice) {
  std::vector<budgets::BudgetAtRisk> risks = budgetsAtRisk(settings, kind, change);
  // A refused change skips the question and goes on to save, which reports the refusal; there is
  // no point in asking about a change that will not happen.
  if (!risks.empty() && change.refusal.empty()) {
    if (choice.empty()) {
      // Returns true although nothing was saved, because waiting is not a failure. Callers must
      // look at state.pending before they treat the change as done.
      state.pending = PendingMove{std::string(action), std::move(risks)};
      return true;
    }
    // The patch exists here, since budgetsAtRisk finds no risks without one. Any choice other than
    // "move" discards the budgets.
    budgets::addBudgetMoves(*change.patch, settings, risks, choice == "move");
  }
  return save(mutations, std::move(change), error, state);
}

settings::GroupAnswer post(operations::Mutations& mutations, const web::PageRequest& request,
                           const web::Parameters& form) {
  EditorsState state = stateOf(form);
  // The budget dialog's buttons carry "move|ACTION" or "discard|ACTION".
  std::string_view action = formValue(form, "action");
  std::string_view choice;
  if (const std::string_view moved = formValue(form, "budgetMove"); !moved.empty()) {
    // Unpacks the dialog's answer: "move|spending:toggle:Gym" gives the choice "move" and the
    // action "spending:toggle:Gym", which then runs like a first click. Without a bar the value is
    // ignored.
    const std::size_t bar = moved.find('|');
    if (bar != std::string_view::npos) {
      choice = moved.substr(0, bar) == "move" ? "move" : "discard";
      action = moved.substr(bar + 1);
    }
  }
  // Only the first two colons split the action, so an argument may hold colons itself:
  // "income:delete:Side: job" gives "income", "delete" and "Side: job".
  const std::size_t first = action.find(':');
  const std::string_view kindKey = action.substr(0, first);
  const std::string_view rest =
      first == std::string_view::npos ? std::string_view() : action.substr(first + 1);
  const std::size_t second = rest.find(':');
  const std::string_view verb = rest.substr(0, second);
  const std::string argument(second == std::string_view::npos ? std::string_view()
                                                              : rest.substr(second + 1));
  const auto found = std::find_if(kKinds.begin(), kKinds.end(),
                                  [&](const KindTexts& texts) { return texts.key == kindKey; });
  // An unknown or missing kind changes nothing; the page is drawn again with the posted state.
  if (found == kKinds.end()) return {draw(request, state)};
  const CategoryKind kind = found->kind;
  // Set for every action but read only when a question is pending.
  state.pendingKind = found->key;
  EditorState& editor = state.editors[static_cast<std::size_t>(found - kKinds.begin())];
  const json::Value& settings = request.services.household.data().settings();

  bool ok = true;
  std::string* errorField = nullptr;
  if (verb == "select") {
    // Selecting the selected group again clears the selection.
    editor.selected = editor.selected == argument ? std::string() : argument;
  } else if (verb == "add-group") {
    // The limit applies to the cleaned name and counts UTF-16 units, so a character outside the
    // basic plane counts as two. An empty name is passed over without an error.
    const std::string name = editorName(editor.newGroup);
    if (utf16Length(name) > validation::kNameLength) {
      editor.groupError = validation::lengthMessage("the group name", validation::kNameLength);
      ok = false;
      errorField = &editor.groupError;
    } else if (!name.empty()) {
      // The new group lives in the page state alone and is not posted to the settings here. It is
      // selected at once so that categories can be put into it.
      if (std::find(editor.added.begin(), editor.added.end(), name) == editor.added.end())
        editor.added.push_back(name);
      editor.selected = name;
      editor.newGroup.clear();
    }
  } else if (verb == "remove-group") {
    ok = saveGroupChange(mutations, settings, kind, removeGroup(settings, kind, argument),
                         editor.groupError, state, action, choice);
    errorField = &editor.groupError;
    // While the question is open the group must stay in the state, because the dialog's answer
    // sends the same removal again.
    if (ok && !state.pending) {
      std::erase(editor.added, argument);
      if (editor.selected == argument) editor.selected.clear();
    }
  } else if (verb == "toggle") {
    // The action names just the category; the group comes from the form's selected field, which
    // therefore has to travel with the button.
    ok = saveGroupChange(mutations, settings, kind,
                         toggleCategoryInGroup(settings, editor.selected, argument),
                         editor.categoryError, state, action, choice);
    errorField = &editor.categoryError;
  } else if (verb == "add-category") {
    // The selected group goes along with the new category, and may be empty.
    ok = save(mutations, addCategory(settings, kind, editor.newCategory, editor.selected),
              editor.categoryError, state);
    errorField = &editor.categoryError;
    // On failure the typed name stays in its box for correction.
    if (ok) editor.newCategory.clear();
  } else if (verb == "delete") {
    // Deleting goes straight to save, without the budget question that group changes can raise.
    ok = save(mutations, deleteCategory(settings, kind, argument), editor.categoryError, state);
    errorField = &editor.categoryError;
  }
  // Drawn after the change so that errors, selection and pending question are all included. A
  // pending question has ok still true and so is not answered as a failure.
  settings::GroupAnswer answer{draw(request, state), !ok, std::nullopt};
  // The toast repeats the message shown in the editor and falls back to the general one if that is
  // empty.
  if (!ok && errorField)
    answer.toast = web::Toast{web::ToastTone::Error,
                              errorField->empty() ? std::string(kNotSaved) : *errorField};
  return answer;
}

} // namespace

// A plain page view starts from an empty state: no selection, no added groups. The post handler
// keeps a reference to mutations, which has to outlive it.
settings::SettingsGroupHandler categoriesGroup(operations::Mutations& mutations) {
  return {[](const web::PageRequest& request) { return draw(request, {}); },
          [&mutations](const web::PageRequest& request, const web::Parameters& form) {
            return post(mutations, request, form);
          }};
}

} // namespace quorrel::categories
