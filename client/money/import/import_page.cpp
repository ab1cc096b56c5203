// Answering /import: the steps of the flow (upload, mapping, review, confirm), each posted step
// changing the flow's state before its panel is drawn again.
#include "client/money/import/import_page.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_display.h"
#include "client/core/rules/category_rule.h"
#include "client/core/rules/pattern_check.h"
#include "client/home/display/money_format.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/entry_household.h"
#include "client/money/import/csv_statement.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/import_flow.h"
#include "client/money/import/import_panel_view.h"
#include "client/money/import/import_profiles.h"
#include "client/money/import/review_actions.h"
#include "client/money/import/review_panels.h"
#include "client/money/import/row_decisions.h"
#include "client/money/import/statement_accounts.h"
#include "client/web/app_client.h"
#include "client/web/icons.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>

namespace quorrel::statement {
namespace {

// Serves /import as a step machine: a GET opens a new flow and draws it, while a POST finds its
// flow by the posted id, changes it through an upload or a posted intent, and draws the panel from
// the result. The flow's session holds the file as read, its column mapping and the review rows
// made from both. Household data is taken per request, and again after an account or category is
// created, so that the step that asked for it can use it. Only the commit intent posts the import
// itself.
constexpr std::string_view kPageTemplate = "money/import/import_page.html";

// The first match wins. An absent field and an empty one both give an empty view; where the
// difference matters, hasParameter is asked.
std::string_view parameter(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

bool hasParameter(const web::Parameters& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto& field) { return field.first == name; });
}

// Reads the number out of an intent: `toggle:12` with the prefix `toggle:` gives 12. Another
// prefix or a non-digit gives nullopt, and nothing after the prefix gives 0. The number is not
// held against any list here, so callers must check its range before they index with it.
std::optional<std::size_t> indexIn(std::string_view intent, std::string_view prefix) {
  if (!intent.starts_with(prefix)) return std::nullopt;
  std::size_t index = 0;
  for (char digit : intent.substr(prefix.size())) {
    if (digit < '0' || digit > '9') return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(digit - '0');
  }
  return index;
}

// The two row lists hold the same multiset of import keys.
bool sameKeys(const std::vector<ReviewRow>& before, const std::vector<ReviewRow>& after) {
  if (before.size() != after.size()) return false;
  std::vector<std::string_view> left, right;
  for (const ReviewRow& row : before)
    left.push_back(row.importKey);
  for (const ReviewRow& row : after)
    right.push_back(row.importKey);
  // Sorting drops the order but keeps repeats: A, B, B equals B, A, B but not A, A, B.
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  return left == right;
}

// How many rows of `before` carry the person's edits and have no row of their key in `after`.
std::size_t editsLost(const std::vector<ReviewRow>& before, const std::vector<ReviewRow>& after) {
  std::unordered_set<std::string_view> kept;
  for (const ReviewRow& row : after)
    kept.insert(row.importKey);
  std::size_t lost = 0;
  // Each test adds 0 or 1. Of three rows whose keys are gone, one of them edited, only the edited
  // one counts, so the result is 1.
  for (const ReviewRow& row : before)
    lost += carriesEdits(row) && !kept.contains(row.importKey);
  return lost;
}

// Text made only of blanks, tabs and line ends gives an empty string, which the callers treat as
// not filled in.
std::string trimmedText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Why the working rule list cannot be used as it stands, if it cannot.
std::optional<std::string> rulesRefusal(const json::Value& rules) {
  if (!rules.IsArray()) return std::nullopt;
  for (const json::Value& rule : rules.GetArray()) {
    // A rule may name its category under either member, so it is refused only when both are blank.
    if (trimmedText(json::stringMember(rule, "category")).empty() &&
        trimmedText(json::stringMember(rule, "setCategory")).empty())
      return std::string("Choose a category for every rule.");
    // Only the value of a `regex` rule is checked as a pattern. The first refusal found ends the
    // check and becomes the message.
    if (json::stringMember(rule, "op") == "regex")
      if (std::optional<std::string> refusal = patternRefusal(json::stringMember(rule, "value")))
        return refusal;
  }
  return std::nullopt;
}

// An empty row and an empty group are what step() takes as a closed dialog. newCategoryIncome is
// left as it is, since openCategoryDialog sets it on each opening.
void closeCategoryDialog(ImportFlow& flow) {
  flow.newCategoryRow.reset();
  flow.newCategoryGroup.reset();
  flow.newCategoryFields.clear();
  flow.newCategoryNameError.clear();
  flow.newCategoryGroupError.clear();
}

// Starts from a cleared dialog, so that neither text nor errors of an earlier opening show, and
// ends a "New account" dialog that was open. Callers set either the row or the group;
// createCategory reads them to find where the new category goes.
void openCategoryDialog(ImportFlow& flow, std::optional<std::size_t> row,
                        std::optional<std::size_t> group, bool income) {
  closeCategoryDialog(flow);
  flow.newAccountRow.reset();
  flow.newAccountGroup.reset();
  flow.newCategoryRow = row;
  flow.newCategoryGroup = group;
  flow.newCategoryIncome = income;
  flow.focus = "category-name";
}

// Everything the review held beyond the session itself, as for a new file.
void clearReview(ImportFlow& flow) {
  // Cleared so that enterReview offers Smart Assign again for the rows of the next file.
  flow.smartAssignOffered = false;
  flow.smartAssignOpen = false;
  flow.groups.clear();
  flow.groupChoices.clear();
  flow.finishing = false;
  flow.finishRows.clear();
  flow.settingsOpen = false;
  flow.remapEdits.reset();
  flow.reviewedMapping.reset();
  flow.discardEdits.reset();
  flow.newAccountRow.reset();
  flow.newAccountGroup.reset();
  flow.newAccountFields.clear();
  closeCategoryDialog(flow);
}

// The review is shown; the first time its rows are built, Smart Assign opens when any payee
// repeats.
void enterReview(ImportFlow& flow) {
  flow.step = FlowStep::Review;
  flow.finishing = false;
  flow.settingsOpen = false;
  // Once it has been offered, the panel stays as it is, so returning from the mapping step does
  // not open it over the rows again.
  if (flow.smartAssignOffered) return;
  openSmartAssign(flow);
  // Without groups there is nothing to assign, so the panel stays closed and the focus is left
  // alone.
  flow.smartAssignOpen = !flow.groups.empty();
  if (flow.smartAssignOpen) flow.focus = "smart-assign-title";
}

// A single object answers both GET and POST, so a flow opened by one request is found by the next,
// and the household gathered for the review is shared by all flows.
class ImportPages {
public:
  explicit ImportPages(operations::Mutations& mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page);
  web::PageResult post(const web::PageRequest& page);

private:
  // What a step hands back besides the changed flow. The step fills toasts and done; post() draws
  // the panel last, when the flow has reached its final state.
  struct Reply {
    web::Html panel;
    std::vector<web::Toast> toasts;
    std::optional<std::string> done; // set: the import finished; where to go next
  };

  web::PageResult answer(const web::PageRequest& page, const ImportFlow& flow, Reply reply,
                         bool whole);
  void upload(const web::PageRequest& page, ImportFlow& flow);
  void step(const web::PageRequest& page, ImportFlow& flow, std::string_view intent,
            const web::Parameters& fields, Reply& reply);
  const ReviewHousehold& review(const operations::FinanceData& data);
  void recompute(const operations::FinanceData& data, ImportFlow& flow, bool carryOver);
  void createRowAccount(const web::PageRequest& page, ImportFlow& flow,
                        const web::Parameters& fields, Reply& reply);
  void createCategory(const web::PageRequest& page, ImportFlow& flow, Reply& reply);

  operations::Mutations& mutations_;
  ImportFlows flows_;
  // Gathered over every stored entry: kept until the household changes.
  std::shared_ptr<const json::Document> reviewOf_;
  std::unique_ptr<ReviewHousehold> review_;
  operations::FinanceData reviewData_;
};

const ReviewHousehold& ImportPages::review(const operations::FinanceData& data) {
  // The cache is tested by the identity of the document, not its content. reviewOf_ keeps a share
  // in the old document, so a new one cannot appear at the same address and pass for it.
  if (!review_ || reviewOf_ != data.document()) {
    // The gathered household is built from this member and not from the caller's data, so the JSON
    // behind it does not go away with the request.
    reviewData_ = data;
    review_ = std::make_unique<ReviewHousehold>(
        reviewHousehold(data.transactions(), data.transfers(), data.accounts(), data.settings()));
    reviewOf_ = data.document();
  }
  return *review_;
}

void ImportPages::recompute(const operations::FinanceData& data, ImportFlow& flow, bool carryOver) {
  if (!flow.session) return;
  // An upload passes false for carryOver, as a new file has no earlier decisions. A change of
  // account, statement or rules passes true, so that the person's decisions are asked to follow
  // the rows.
  reviewRows(*flow.session, review(data), flow.rules, flow.accountId, carryOver);
}

// The in-row "New account": a cash pot is reused (or comes with a new foreign currency), any
// other kind is created; the account becomes the row's (or the group's) destination.
void ImportPages::createRowAccount(const web::PageRequest& page, ImportFlow& flow,
                                   const web::Parameters& fields, Reply& reply) {
  const operations::FinanceData data = page.services.household.data();
  const std::string kind(parameter(fields, "rowNewKind"));
  const std::string name = trimmedText(parameter(fields, "rowNewName"));
  const std::string currency(parameter(fields, "rowNewCurrency"));
  flow.focus.clear();
  if (kind.empty()) {
    flow.message = "Choose the type of account.";
    flow.focus = "row-new-kind";
    return;
  }
  // Cash is found by its currency alone, so only the other kinds need a name.
  if (kind != "cash" && name.empty()) {
    flow.message = "Enter a name for the new account.";
    flow.focus = "row-new-name";
    return;
  }
  std::string created;
  if (kind == "cash") {
    const std::string_view home = json::stringMember(data.settings(), "homeCurrency");
    const std::string_view foreign = json::stringMember(data.settings(), "foreignCurrency");
    // The first active cash account in the chosen currency is reused: created then holds an
    // existing id and nothing is posted.
    for (const json::Value& account : data.accounts().GetArray())
      if (isCashAccount(account) && isActiveAccount(account) &&
          json::stringMember(account, "currency") == currency) {
        created = std::string(json::stringMember(account, "id"));
        break;
      }
    // With EUR as home, no foreign currency yet and USD chosen, the patch sets the foreign
    // currency to USD and created becomes `sys-cash-USD`. The id is composed here and not read
    // from the answer, so it must be the id the household gives that cash account.
    if (created.empty() && currency != home && foreign.empty()) {
      json::Document patch(rapidjson::kObjectType);
      json::setMember(patch, "foreignCurrency", currency, patch.GetAllocator());
      const operations::MutationOutcome outcome = mutations_.postMutation("/api/settings", patch);
      if (!outcome.ok) {
        // Returning here keeps the row or group and the typed fields in the flow, so the dialog
        // can be sent again.
        reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
        flow.message = outcome.error.message;
        return;
      }
      reply.toasts.push_back({web::ToastTone::Success, "Cash account added."});
      created = "sys-cash-" + currency;
    }
  } else {
    json::Document payload(rapidjson::kObjectType);
    auto& allocator = payload.GetAllocator();
    json::setMember(payload, "op", "create", allocator);
    json::setMember(payload, "name", name, allocator);
    json::setMember(payload, "kind", kind, allocator);
    json::setMember(payload, "openingBalance", 0.0, allocator);
    json::setMember(payload, "currency", currency, allocator);
    json::setMemberBool(payload, "active", true, allocator);
    std::string institution = trimmedText(parameter(fields, "rowNewInstitution"));
    // `__add__` means the name was typed into the separate text field. If that is blank too, the
    // account is created without an institution.
    if (institution == "__add__")
      institution = trimmedText(parameter(fields, "rowNewInstitutionText"));
    if (!institution.empty()) json::setMember(payload, "institutionName", institution, allocator);
    if (const std::string note = trimmedText(parameter(fields, "rowNewNote")); !note.empty())
      json::setMember(payload, "note", note, allocator);
    const operations::MutationOutcome outcome = mutations_.postMutation("/api/accounts", payload);
    if (!outcome.ok) {
      reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
      flow.message = outcome.error.message;
      return;
    }
    reply.toasts.push_back({web::ToastTone::Success, "Account added."});
    const json::Value* account = json::objectMember(outcome.result, "account");
    if (account) created = std::string(json::stringMember(*account, "id"));
  }
  // Taken again after the mutation, so that the account list given to setOtherAccount can hold the
  // new account.
  const operations::FinanceData after = page.services.household.data();
  if (!created.empty() && flow.session) {
    std::vector<ReviewRow>& rows = flow.session->rows;
    // The row is looked at before the group. Both indices were stored by an earlier request and
    // the lists may have been rebuilt since, so each is checked against the present size.
    if (flow.newAccountRow && *flow.newAccountRow < rows.size()) {
      setOtherAccount(rows[*flow.newAccountRow], created, after.accounts(), flow.accountId);
      flow.focus = "row-other-" + std::to_string(*flow.newAccountRow);
    } else if (flow.newAccountGroup && *flow.newAccountGroup < flow.groupChoices.size()) {
      GroupChoice& choice = flow.groupChoices[*flow.newAccountGroup];
      // Mode and account change together: the whole group becomes a transfer with the new account
      // on its other side.
      choice.mode = GroupMode::Transfer;
      choice.account = created;
      choice.touched = true;
      flow.focus = "group-account-" + std::to_string(*flow.newAccountGroup);
    }
  }
  flow.newAccountRow.reset();
  flow.newAccountGroup.reset();
  flow.newAccountFields.clear();
}

// A category made from a picker of the review: saved with its group, then given to the row (or
// chosen for the Smart Assign group) that asked for it.
void ImportPages::createCategory(const web::PageRequest& page, ImportFlow& flow, Reply& reply) {
  const operations::FinanceData data = page.services.household.data();
  auto typed = [&](std::string_view name) {
    const auto found = flow.newCategoryFields.find(name);
    return found == flow.newCategoryFields.end() ? std::string() : found->second;
  };
  entry::NewCategoryInput input;
  input.name = typed("catName");
  input.group = typed("catGroup");
  input.newGroup = typed("catNewGroup");
  input.income = flow.newCategoryIncome;
  const entry::EntryHousehold household = entry::entryHousehold(data);
  // Checks the input against the household and gives back either errors by field or the name to
  // use with the settings patch that adds it.
  entry::NewCategory created = entry::newCategory(input, household);
  flow.newCategoryNameError.clear();
  flow.newCategoryGroupError.clear();
  // Errors end the step before anything is posted. The dialog keeps its row or group and its text,
  // and the focus goes to the name first, or to the new group when only that was refused.
  if (!created.errors.empty()) {
    if (const std::string* error = created.errors.of("name")) flow.newCategoryNameError = *error;
    if (const std::string* error = created.errors.of("newGroup"))
      flow.newCategoryGroupError = *error;
    flow.focus = flow.newCategoryNameError.empty() ? "category-new-group" : "category-name";
    return;
  }
  // With an empty patch there is nothing to save: no request and no toast, but the category is
  // still given to the row or group below.
  if (created.patch.MemberCount() > 0) {
    const operations::MutationOutcome outcome =
        mutations_.postMutation("/api/settings", created.patch);
    if (!outcome.ok) {
      reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
      return;
    }
    reply.toasts.push_back({web::ToastTone::Success, "Settings saved."});
  }
  // Read after the settings were posted, so that setRowCategory works from the present accounts.
  const operations::FinanceData after = page.services.household.data();
  if (flow.session && flow.newCategoryRow && *flow.newCategoryRow < flow.session->rows.size()) {
    setRowCategory(flow.session->rows, *flow.newCategoryRow, created.name, after.accounts(),
                   flow.accountId);
    flow.focus = "row-category-" + std::to_string(*flow.newCategoryRow);
  } else if (flow.newCategoryGroup && *flow.newCategoryGroup < flow.groupChoices.size()) {
    GroupChoice& choice = flow.groupChoices[*flow.newCategoryGroup];
    choice.mode = GroupMode::Category;
    choice.category = created.name;
    choice.touched = true;
    flow.focus = "group-category-" + std::to_string(*flow.newCategoryGroup);
  }
  closeCategoryDialog(flow);
}

void ImportPages::upload(const web::PageRequest& page, ImportFlow& flow) {
  const std::string name(page.request.parameter("name").value_or("statement"));
  auto opened = openStatementFile(page.request.body, name);
  // A refused file also ends the session the flow had, while the chosen account and kind stay for
  // the next try.
  if (auto* refusal = std::get_if<FileRefusal>(&opened)) {
    flow.step = FlowStep::Upload;
    flow.session.reset();
    flow.message = refusal->message;
    return;
  }
  const operations::FinanceData data = page.services.household.data();
  flow.message.clear();
  flow.shown = kReviewRowsPerPage;
  flow.showAssigned = false;
  clearReview(flow);
  // The flow works on its own copy of the rules. Edits made during the review reach the settings
  // only through rulesSave.
  if (const json::Value* rules = json::arrayMember(data.settings(), "categoryRules"))
    json::copyInto(flow.rules, *rules);
  ImportSession session = startSession(std::get<StatementFile>(std::move(opened)), data.settings(),
                                       statementCurrency(data, flow.accountId));
  if (flow.fixedAccount.empty() && session.recognized) {
    // The kind of the account the layout last went into is offered first.
    const json::Value* profile = findProfile(data.settings(), session.fingerprint);
    const json::Value* last =
        profile ? accountById(data.accounts(), json::stringMember(*profile, "accountId")) : nullptr;
    if (last) flow.kind = std::string(json::stringMember(*last, "kind"));
  }
  if (flow.kind.empty()) flow.kind = "bank";
  if (flow.fixedAccount.empty() && flow.accountId.empty()) {
    // Exactly one account of the kind: it is preselected.
    std::vector<std::string> ofKind;
    for (const json::Value& account : data.accounts().GetArray())
      if (takesStatements(account) && json::stringMember(account, "kind") == flow.kind)
        ofKind.emplace_back(json::stringMember(account, "id"));
    // An account set here would satisfy the test below and send a recognized layout straight to
    // the review, with an account that nobody has picked. Preselection is therefore left to files
    // that go through the mapping step, and to OFX.
    if (ofKind.size() == 1 && !session.recognized) flow.accountId = ofKind.front();
  }
  flow.session = std::move(session);
  const std::string locale(json::stringMember(data.settings(), "locale"));
  // OFX has no columns to map, and a recognized layout brings its mapping along. The latter also
  // needs an account already chosen, since it would skip the step where one is picked; every other
  // file goes to the mapping step.
  if (flow.session->isOfx() || (flow.session->recognized && !flow.accountId.empty())) {
    buildRows(*flow.session, locale);
    // A limit message ends the session, so no part of such a file reaches the review.
    if (flow.session->limitMessage) {
      flow.message = *flow.session->limitMessage;
      flow.session.reset();
      flow.step = FlowStep::Upload;
      return;
    }
    // The order matters: buildRows reads the file into the session, recompute turns that into
    // review rows, and enterReview then offers groups of those rows.
    recompute(data, flow, false);
    // The record of which mapping the rows came from. mapContinue compares the posted mapping with
    // it, and remapCancel goes back to it.
    if (!flow.session->isOfx()) flow.reviewedMapping = flow.session->mapping;
    enterReview(flow);
    return;
  }
  flow.step = FlowStep::Map;
}

// The mapping as the mapping step's fields hold it.
ColumnMapping postedMapping(const web::Parameters& fields, const ColumnMapping& before) {
  // Starting from the earlier mapping keeps what the form did not post. When only the amount
  // column is sent, the debit and credit columns stay, so switching the layout to split and back
  // loses neither choice.
  ColumnMapping mapping = before;
  auto text = [&](std::string_view name) { return std::string(parameter(fields, name)); };
  // These columns are taken as posted: an absent or empty field means that the file has no such
  // column.
  mapping.dateColumn = text("dateColumn");
  mapping.descriptionColumn = text("descriptionColumn");
  mapping.payeeColumn = text("payeeColumn");
  mapping.statusColumn = text("statusColumn");
  mapping.balanceColumn = text("balanceColumn");
  mapping.layout =
      parameter(fields, "layout") == "split" ? AmountLayout::Split : AmountLayout::Single;
  if (hasParameter(fields, "amountColumn")) mapping.amountColumn = text("amountColumn");
  if (hasParameter(fields, "debitColumn")) mapping.debitColumn = text("debitColumn");
  if (hasParameter(fields, "creditColumn")) mapping.creditColumn = text("creditColumn");
  mapping.dateFormat = dateFormatFrom(parameter(fields, "dateFormat"));
  mapping.decimalMark = decimalMarkFrom(parameter(fields, "decimalMark"));
  mapping.delimiter = delimiterFrom(parameter(fields, "delimiter"));
  // An unticked box is not posted at all, so absence reads as false.
  mapping.invertSign = parameter(fields, "invertSign") == "1";
  if (!parameter(fields, "currency").empty()) mapping.currency = text("currency");
  return mapping;
}

// Applies one posted intent to the flow. The fields that come with it (kind, account, statement,
// mapping) are stored first, then the intents are tried in turn and the one that matches usually
// returns at once. The order of the tests is part of the behaviour: the earlier ones also serve
// the mapping step, the later ones need review rows.
void ImportPages::step(const web::PageRequest& page, ImportFlow& flow, std::string_view intent,
                       const web::Parameters& fields, Reply& reply) {
  operations::FinanceData data = page.services.household.data();
  flow.message.clear();
  flow.focus.clear();
  // Points into flow.session, so it must not be used once that is reset; the branch that does so
  // returns straight away.
  ImportSession* session = flow.session ? &*flow.session : nullptr;
  const std::string locale(json::stringMember(data.settings(), "locale"));

  // What every step's form carries: the account and its kind, the statement of an OFX file.
  bool accountChanged = false;
  // A flow opened for a fixed account ignores any posted kind or account. Otherwise `useAccount:`
  // is read after the accountId field and wins over it; 11 is the length of that prefix.
  if (flow.fixedAccount.empty()) {
    if (hasParameter(fields, "kind")) flow.kind = std::string(parameter(fields, "kind"));
    if (hasParameter(fields, "accountId")) {
      const std::string chosen(parameter(fields, "accountId"));
      accountChanged = chosen != flow.accountId;
      flow.accountId = chosen;
    }
    if (intent.starts_with("useAccount:")) {
      flow.accountId = std::string(intent.substr(11));
      accountChanged = true;
    }
  }
  // The recommended account takes its saved layout with it, straight to the review.
  if (intent.starts_with("useAccount:") && flow.step == FlowStep::Map) {
    web::Parameters chosen = fields;
    // The posted accountId has to go before the new one is added, because parameter() returns the
    // first match and the nested call would take the old choice back.
    std::erase_if(chosen, [](const auto& field) { return field.first == "accountId"; });
    chosen.emplace_back("accountId", flow.accountId);
    step(page, flow, "mapContinue", chosen, reply);
    return;
  }
  {}
  if (session && session->isOfx() && hasParameter(fields, "statement")) {
    const std::size_t statement = indexIn(parameter(fields, "statement"), "").value_or(0);
    if (statement != session->statement && statement < session->statementCount()) {
      session->statement = statement;
      buildRows(*session, locale);
      // Decisions made on the other statement must not be carried to this one, so the old rows go
      // before the rows are worked out again. Marking the account as changed is what starts that
      // on the review step.
      session->rows.clear();
      accountChanged = true;
    }
  }
  if (session && flow.step == FlowStep::Map) {
    // On the mapping step each post stores the fields whatever its intent, so creating an account
    // there does not lose the columns chosen so far. mapContinue below relies on it and reads the
    // mapping from the session only.
    const ColumnMapping mapping = postedMapping(fields, session->mapping);
    session->mapping = mapping;
  }

  if (intent == "createAccount") {
    const std::string name = std::string(parameter(fields, "newName"));
    const std::string trimmed(
        name.find_first_not_of(' ') == std::string::npos
            ? std::string()
            : name.substr(name.find_first_not_of(' '),
                          name.find_last_not_of(' ') - name.find_first_not_of(' ') + 1));
    if (trimmed.empty()) {
      flow.message = "Enter a name for the new account.";
    } else {
      json::Document payload(rapidjson::kObjectType);
      auto& allocator = payload.GetAllocator();
      json::setMember(payload, "op", "create", allocator);
      json::setMember(payload, "name", trimmed, allocator);
      json::setMember(payload, "kind", parameter(fields, "newKind"), allocator);
      json::setMember(payload, "openingBalance", 0.0, allocator);
      json::setMember(payload, "currency", parameter(fields, "newCurrency"), allocator);
      json::setMemberBool(payload, "active", true, allocator);
      const operations::MutationOutcome outcome = mutations_.postMutation("/api/accounts", payload);
      if (!outcome.ok) {
        reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
        flow.message = outcome.error.message;
        flow.accountId = "__new__";
      } else {
        reply.toasts.push_back({web::ToastTone::Success, "Account added."});
        const json::Value* account = json::objectMember(outcome.result, "account");
        flow.accountId = account ? std::string(json::stringMember(*account, "id")) : "";
        flow.kind = std::string(parameter(fields, "newKind"));
        // Taken again so that the steps below find the account that was just created.
        data = page.services.household.data();
        accountChanged = true;
      }
    }
  }
  if (accountChanged && session && flow.step == FlowStep::Review) recompute(data, flow, true);

  // Without a file no later intent has anything to work on. This is also where a post ends up when
  // its flow was dropped and post() opened an empty one.
  if (!session) {
    flow.step = FlowStep::Upload;
    return;
  }
  if (intent == "keepReviewing") {
    flow.discardEdits.reset();
    flow.focus = "import-back";
    return;
  }
  if (intent == "back" || intent == "startOver") {
    // From the review of a CSV file, going back leads to the mapping with session and rows kept,
    // so no question is needed. OFX has no mapping step, and its way back leads to the start.
    if (intent == "back" && flow.step == FlowStep::Review && !session->isOfx()) {
      flow.step = FlowStep::Map;
      return;
    }
    const std::size_t edits = static_cast<std::size_t>(
        std::count_if(session->rows.begin(), session->rows.end(), carriesEdits));
    // With three edited rows, `back` stores 3 and stays where it is to ask; `startOver` is the
    // answer that drops them. Without edits both leave at once.
    if (edits > 0 && intent != "startOver") {
      flow.discardEdits = edits;
      flow.focus = "discard-confirm";
      return;
    }
    clearReview(flow);
    flow.step = FlowStep::Upload;
    flow.session.reset();
    return;
  }
  if (intent == "reviewBack") {
    flow.step = FlowStep::Review;
    return;
  }
  if (intent == "remapCancel" && flow.reviewedMapping) {
    // The mapping step has already stored the refused mapping in the session and read the file
    // with it. Both are put back here; the review rows were never replaced, so the edits on them
    // are still there.
    session->mapping = *flow.reviewedMapping;
    buildRows(*session, locale);
    flow.remapEdits.reset();
    flow.step = FlowStep::Review;
    return;
  }
  // Both intents take the same path. They part only at the question about lost edits, which
  // remapConfirm has already answered.
  if (intent == "mapContinue" || intent == "remapConfirm") {
    flow.remapEdits.reset();
    if (!accountById(data.accounts(), flow.accountId)) {
      flow.message = "Choose which account this statement is for.";
      reply.toasts.push_back({web::ToastTone::Error, flow.message});
      return;
    }
    if (const std::optional<std::string> problem = mappingProblem(session->mapping)) {
      flow.message = *problem;
      return;
    }
    if (!session->rows.empty() && flow.reviewedMapping &&
        *flow.reviewedMapping == session->mapping) {
      flow.step = FlowStep::Review;
      return;
    }
    // Reads the file with the new mapping into session->read. The old review rows stay in
    // session->rows until the end of this branch, because they are compared with the new ones.
    buildRows(*session, locale);
    if (session->limitMessage) {
      flow.message = *session->limitMessage;
      return;
    }
    if (session->read.rows.empty()) {
      flow.message = "No transactions were found in that file.";
      return;
    }
    std::vector<ReviewRow> fresh =
        computeReviewRows(session->read.rows, review(data), flow.rules, flow.accountId);
    // A key holds the FITID or else the date, amount and description, so equal key lists mean that
    // the new mapping reads the same entries, and the decisions can move across.
    if (sameKeys(session->rows, fresh)) {
      carryDecisionsOver(session->rows, fresh);
    } else if (const std::size_t lost = editsLost(session->rows, fresh);
               lost > 0 && intent != "remapConfirm") {
      // The person's edits on rows that would disappear are not thrown away unasked.
      flow.remapEdits = lost;
      flow.focus = "remap-confirm";
      return;
    }
    // Rows and reviewed mapping change together and only here, after each refusal above had its
    // chance to return; the pair must always match.
    session->rows = std::move(fresh);
    flow.reviewedMapping = session->mapping;
    enterReview(flow);
    return;
  }
  // Everything below acts on the review rows. For any other intent on the mapping step, storing
  // the fields above was all there was to do.
  if (flow.step == FlowStep::Map) return;

  std::vector<ReviewRow>& rows = session->rows;
  const json::Value& accounts = data.accounts();
  // What open panels hold is stored before the intent is looked at, so text typed there outlives a
  // redraw caused by another button.
  if (flow.smartAssignOpen && intent != "smartApply" && intent != "smartClose")
    readPostedGroupChoices(flow, fields);
  if (flow.settingsOpen) readPostedRules(flow, fields);
  // Fields are merged by name over what was typed before, so a post that lacks one of them keeps
  // its earlier text.
  if (flow.newAccountRow || flow.newAccountGroup)
    for (const auto& [name, value] : fields)
      if (name.starts_with("rowNew")) flow.newAccountFields[name] = value;
  if (flow.newCategoryRow || flow.newCategoryGroup)
    for (const auto& [name, value] : fields)
      if (name.starts_with("cat")) flow.newCategoryFields[name] = value;
  for (std::size_t index = 0; index < flow.groupChoices.size() && index < flow.groups.size();
       ++index)
    if (flow.groupChoices[index].category == "__add__") {
      // "Add … category" in a group's picker opens the dialog; the group keeps what it had.
      flow.groupChoices[index].category = flow.groups[index].category;
      flow.groupChoices[index].touched = false;
      openCategoryDialog(flow, std::nullopt, index, flow.groups[index].type == "income");
      return;
    }
  // Must come before the later `category:` branch, which would give the row a category called
  // `__add__`.
  if (const auto chosen = indexIn(intent, "category:");
      chosen && *chosen < rows.size() &&
      parameter(fields, "category:" + std::to_string(*chosen)) == "__add__") {
    openCategoryDialog(flow, *chosen, std::nullopt, rows[*chosen].type == "income");
    return;
  }
  if (intent == "categoryCancel") {
    // Worked out before the dialog closes, since closing clears the row that the focus depends on.
    flow.focus = flow.newCategoryRow ? "row-category-" + std::to_string(*flow.newCategoryRow)
                                     : std::string("smart-assign-title");
    closeCategoryDialog(flow);
    return;
  }
  if (intent == "categoryCreate") {
    createCategory(page, flow, reply);
    return;
  }
  // Stored ahead of the actions, so that a button on one row does not lose an amount typed into
  // another.
  readPostedAmounts(flow, fields, accounts);
  // True means that the intent was one of the review's own and is finished; false lets the tests
  // below go on.
  if (reviewAction(flow, intent, fields, accounts)) return;
  if (intent == "rowAccountCreate") {
    createRowAccount(page, flow, fields, reply);
    return;
  }
  if (intent == "rowAccountCancel") {
    flow.focus = flow.newAccountRow ? "row-other-" + std::to_string(*flow.newAccountRow)
                                    : std::string("smart-assign-title");
    flow.newAccountRow.reset();
    flow.newAccountGroup.reset();
    return;
  }
  if (const auto group = indexIn(intent, "groupNewAccount:");
      group && *group < flow.groups.size()) {
    flow.newAccountGroup = *group;
    // createRowAccount looks at the row before the group, so a row left from an earlier dialog
    // would receive the account meant for this group.
    flow.newAccountRow.reset();
    flow.focus = "row-new-kind";
    return;
  }
  if (intent == "editMapping" && !session->isOfx()) {
    flow.settingsOpen = false;
    flow.step = FlowStep::Map;
    return;
  }
  if (intent == "rulesApply") {
    if (const std::optional<std::string> refusal = rulesRefusal(flow.rules)) {
      flow.message = *refusal;
      return;
    }
    // Applying works the rows out again with the flow's own list and leaves the settings
    // untouched. Saving, below, does the reverse: it posts the rules and leaves the rows as they
    // are.
    recompute(data, flow, true);
    flow.focus = "import-chips";
    reply.toasts.push_back({web::ToastTone::Success, "Preview updated."});
    return;
  }
  if (intent == "rulesSave") {
    if (const std::optional<std::string> refusal = rulesRefusal(flow.rules)) {
      flow.message = *refusal;
      return;
    }
    json::Document patch(rapidjson::kObjectType);
    auto& allocator = patch.GetAllocator();
    // Built with the patch's allocator because AddMember takes the value over without copying it,
    // and a document's values must live in its own allocator.
    json::Value cleaned = cleanCategoryRules(flow.rules, allocator);
    patch.AddMember("categoryRules", cleaned, allocator);
    const operations::MutationOutcome outcome = mutations_.postMutation("/api/settings", patch);
    if (outcome.ok)
      reply.toasts.push_back({web::ToastTone::Success, "Rules saved."});
    else
      reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
    return;
  }
  if (const auto index = indexIn(intent, "toggle:"); index && *index < rows.size()) {
    rows[*index].include = !rows[*index].include;
    flow.focus = "row-status-" + std::to_string(*index);
  } else if (const auto chosen = indexIn(intent, "category:"); chosen && *chosen < rows.size()) {
    const std::string category(parameter(fields, "category:" + std::to_string(*chosen)));
    // An empty choice leaves the row's category as it was.
    if (!category.empty()) setRowCategory(rows, *chosen, category, accounts, flow.accountId);
    flow.focus = "import-chips";
  } else if (const auto accepted = indexIn(intent, "accept:");
             accepted && *accepted < rows.size()) {
    // Accepting makes the same call as a category picked by hand, with the one the row already
    // has.
    setRowCategory(rows, *accepted, rows[*accepted].category, accounts, flow.accountId);
  } else if (intent == "tab:assigned" || intent == "tab:unassigned") {
    flow.showAssigned = intent == "tab:assigned";
    // Another tab starts again at the first page of rows, however many were shown before.
    flow.shown = kReviewRowsPerPage;
  } else if (intent == "more") {
    flow.shown += kReviewRowsPerPage;
  } else if (intent == "confirm" || intent == "commit") {
    // Both intents build the plan below. `confirm` first looks for missing details and stops at
    // the confirmation step; `commit` goes on to post.
    if (intent == "confirm") {
      flow.finishRows.clear();
      for (const ReviewRow& row : rows)
        if (row.include && missesDetails(row, accounts, flow.accountId))
          flow.finishRows.push_back(row.index);
      if (!flow.finishRows.empty()) {
        // The rows that still miss something are listed on their own before the confirmation.
        flow.finishing = true;
        flow.smartAssignOpen = false;
        flow.settingsOpen = false;
        flow.focus = "finish-title";
        return;
      }
      flow.finishing = false;
    }
    // The plan is not kept between the two requests. On commit it is built again, so what is sent
    // fits the rows and the household as they are now.
    const ImportPlan plan = planImport(rows, review(data), flow.accountId, session->read.balance);
    if (!plan.error.empty()) {
      flow.message = plan.error;
      // An error found on commit leads from the confirmation back to the review, where the row can
      // be changed.
      flow.step = FlowStep::Review;
      return;
    }
    if (intent == "confirm") {
      flow.step = FlowStep::Confirm;
      return;
    }
    const operations::MutationOutcome outcome =
        mutations_.postMutation("/api/import", plan.payload);
    // The flow keeps its step and its rows after a failed import, so the same button can be tried
    // again.
    if (!outcome.ok) {
      reply.toasts.push_back({web::ToastTone::Error, outcome.error.message.empty()
                                                         ? std::string("Import failed.")
                                                         : outcome.error.message});
      return;
    }
    const std::optional<std::string> summary =
        web::successMessage("import", plan.payload, outcome.result);
    if (summary) reply.toasts.push_back({web::ToastTone::Success, *summary});
    // The layout and what was learned are saved quietly; the import stands if this fails.
    const operations::FinanceData after = page.services.household.data();
    const json::Value* account = accountById(after.accounts(), flow.accountId);
    // Built on the settings as read after the import. OFX passes no mapping, so no column layout
    // is saved for it; a layout without a profile gets a new id, and a known one keeps its own.
    const json::Document patch = settingsAfterImport(
        after.settings(), rows, session->isOfx() ? nullptr : &session->mapping,
        session->fingerprint, flow.accountId,
        account ? json::stringMember(*account, "name") : std::string_view(),
        session->profileId.empty() ? newId() : session->profileId, localToday());
    if (patch.MemberCount() > 0) mutations_.postMutation("/api/settings", patch);
    // Setting done, even to an empty string, is what reports the end of the import: a sheet gets
    // no address to go to, the full page goes to `/`.
    reply.done = flow.sheet ? std::string() : std::string("/");
    return;
  }
}

// A whole answer puts the panel into the page template. Otherwise the bare panel goes back as an
// HTMX fragment, with the toast and the end of the import as events in the HX-Trigger header.
web::PageResult ImportPages::answer(const web::PageRequest& page, const ImportFlow& flow,
                                    Reply reply, bool whole) {
  web::PageResult result;
  if (!whole) {
    web::Response response = web::htmlResponse(200, reply.panel.markup());
    json::Document events(rapidjson::kObjectType);
    auto& allocator = events.GetAllocator();
    // Several toasts in one answer: the last one is shown by the header, the others first.
    std::string header = "{}";
    if (!reply.toasts.empty()) header = web::toastTrigger(reply.toasts.back());
    if (reply.done) {
      json::setMember(events, "next", *reply.done, allocator);
      // The event is joined into the JSON text by taking off the closing brace. From `{}` only `{`
      // is left and no comma is added, giving `{"quorrel:import-done":{"next":"/"}}`; a header
      // that holds a toast keeps its members and gets a comma first.
      header.pop_back();
      if (header.size() > 1) header += ",";
      header += "\"quorrel:import-done\":" + json::stringify(events) + "}";
    }
    if (header != "{}") response.setHeader("HX-Trigger", header);
    result.answer = std::move(response);
    return result;
  }
  (void)flow;
  result.content = page.services.templates.render(
      kPageTemplate, web::ViewData().set("panelHtml", std::move(reply.panel)));
  return result;
}

web::PageResult ImportPages::get(const web::PageRequest& page) {
  const bool sheet = page.request.parameter("sheet").value_or("") == "1";
  const operations::FinanceData data = page.services.household.data();
  std::string account(page.request.parameter("account").value_or(""));
  // An id that matches no account is treated as none given, so the flow opens with a free choice
  // of account.
  if (!accountById(data.accounts(), account)) account.clear();
  // Each GET opens a flow of its own, so loading the page again starts from the upload and counts
  // towards the limit of open flows.
  ImportFlow& flow = flows_.open(sheet, account);
  if (const json::Value* fixed = accountById(data.accounts(), account))
    flow.kind = std::string(json::stringMember(*fixed, "kind"));
  // The gathered household is passed as a callback, so a panel that does not ask for it does not
  // pay for building it.
  Reply reply{drawImportPanel(page, flow,
                              [&]() -> const ReviewHousehold& {
                                return review(page.services.household.data());
                              }),
              {},
              std::nullopt};
  return answer(page, flow, std::move(reply), !sheet && !page.request.header("HX-Request"));
}

web::PageResult ImportPages::post(const web::PageRequest& page) {
  const web::Request& request = page.request;
  const bool uploading = request.parameter("intent").value_or("") == "upload";
  // An upload's body is the file itself and must not be parsed as a form; its intent and flow id
  // come from the request's parameters instead.
  web::Parameters fields = uploading ? web::Parameters() : web::parseQuery(request.body);
  const std::string flowId(uploading ? request.parameter("flow").value_or("")
                                     : parameter(fields, "flow"));
  ImportFlow* flow = flows_.find(flowId);
  // Flows live in memory and the oldest are dropped, so a posted id may no longer be known. An
  // upload simply goes on in the new flow; any other post has lost its file and gets the message.
  if (!flow) {
    flow = &flows_.open(request.parameter("sheet").value_or("") == "1", "");
    // step() clears the message at its start, so only what is set after that call is still there
    // when the panel is drawn.
    if (!uploading) flow->message = "This import was closed. Choose the file again.";
  }
  Reply reply;
  if (uploading) {
    upload(page, *flow);
  } else {
    // A post without an intent becomes `refresh`, which has no branch of its own in step(): the
    // fields are stored and the panel is drawn again.
    const std::string intent(parameter(fields, "intent").empty() ? std::string_view("refresh")
                                                                 : parameter(fields, "intent"));
    step(page, *flow, intent, fields, reply);
  }
  reply.panel = drawImportPanel(page, *flow, [&]() -> const ReviewHousehold& {
    return review(page.services.household.data());
  });
  return answer(page, *flow, std::move(reply), false);
}

} // namespace

void registerImportPages(web::AppClient& client) {
  // Both handlers hold a share in the object, so the open flows last as long as either handler is
  // registered.
  auto pages = std::make_shared<ImportPages>(client.mutations());
  client.setPage("/import", [pages](const web::PageRequest& page) { return pages->get(page); });
  client.setPageAction("/import",
                       [pages](const web::PageRequest& page) { return pages->post(page); });
}

} // namespace quorrel::statement
