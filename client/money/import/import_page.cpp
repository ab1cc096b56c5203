// Answering /import: the steps of the flow (upload, mapping, review, confirm), each drawn from the
// flow's state after the posted step changed it.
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
#include "client/money/import/import_profiles.h"
#include "client/money/import/review_actions.h"
#include "client/money/import/review_panels.h"
#include "client/money/import/row_decisions.h"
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

constexpr std::string_view kPanelTemplate = "money/import/import_panel.html";
constexpr std::string_view kPageTemplate = "money/import/import_page.html";
constexpr std::size_t kRowsPerPage = 100;

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kKinds{{
    {"bank", "Bank"},
    {"savings", "Savings"},
    {"card", "Credit card"},
    {"brokerage", "Brokerage"},
    {"loan", "Loan"},
    {"other", "Other"},
}};

std::string_view parameter(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

bool hasParameter(const web::Parameters& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto& field) { return field.first == name; });
}

std::string plural(std::size_t count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

const json::Value* accountById(const json::Value& accounts, std::string_view id) {
  if (id.empty() || !accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

// Accounts a statement can go into: active, not a manual asset, not a cash pot.
bool takesStatements(const json::Value& account) {
  const std::string_view kind = json::stringMember(account, "kind");
  return isActiveAccount(account) && kind != "asset" && kind != "cash";
}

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
  for (const ReviewRow& row : before)
    lost += carriesEdits(row) && !kept.contains(row.importKey);
  return lost;
}

std::string trimmedText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Why the working rule list cannot be used as it stands, if it cannot.
std::optional<std::string> rulesRefusal(const json::Value& rules) {
  if (!rules.IsArray()) return std::nullopt;
  for (const json::Value& rule : rules.GetArray()) {
    if (trimmedText(json::stringMember(rule, "category")).empty() &&
        trimmedText(json::stringMember(rule, "setCategory")).empty())
      return std::string("Choose a category for every rule.");
    if (json::stringMember(rule, "op") == "regex")
      if (std::optional<std::string> refusal = patternRefusal(json::stringMember(rule, "value")))
        return refusal;
  }
  return std::nullopt;
}

void closeCategoryDialog(ImportFlow& flow) {
  flow.newCategoryRow.reset();
  flow.newCategoryGroup.reset();
  flow.newCategoryFields.clear();
  flow.newCategoryNameError.clear();
  flow.newCategoryGroupError.clear();
}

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
  if (flow.smartAssignOffered) return;
  openSmartAssign(flow);
  flow.smartAssignOpen = !flow.groups.empty();
  if (flow.smartAssignOpen) flow.focus = "smart-assign-title";
}

class ImportPages {
public:
  explicit ImportPages(operations::Mutations& mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page);
  web::PageResult post(const web::PageRequest& page);

private:
  struct Reply {
    web::Html panel;
    std::vector<web::Toast> toasts;
    std::optional<std::string> done; // set: the import finished; where to go next
  };

  web::PageResult answer(const web::PageRequest& page, const ImportFlow& flow, Reply reply,
                         bool whole);
  web::Html draw(const web::PageRequest& page, const ImportFlow& flow);
  void upload(const web::PageRequest& page, ImportFlow& flow);
  void step(const web::PageRequest& page, ImportFlow& flow, std::string_view intent,
            const web::Parameters& fields, Reply& reply);
  const ReviewHousehold& review(const operations::FinanceData& data);
  void recompute(const operations::FinanceData& data, ImportFlow& flow, bool carryOver);
  std::string currencyFor(const operations::FinanceData& data, const ImportFlow& flow) const;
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
  if (!review_ || reviewOf_ != data.document()) {
    reviewData_ = data;
    review_ = std::make_unique<ReviewHousehold>(
        reviewHousehold(data.transactions(), data.transfers(), data.accounts(), data.settings()));
    reviewOf_ = data.document();
  }
  return *review_;
}

std::string ImportPages::currencyFor(const operations::FinanceData& data,
                                     const ImportFlow& flow) const {
  if (const json::Value* account = accountById(data.accounts(), flow.accountId))
    if (const std::string_view currency = json::stringMember(*account, "currency");
        !currency.empty())
      return std::string(currency);
  const std::string_view home = json::stringMember(data.settings(), "homeCurrency");
  return std::string(home.empty() ? "USD" : home);
}

void ImportPages::recompute(const operations::FinanceData& data, ImportFlow& flow, bool carryOver) {
  if (!flow.session) return;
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
  if (kind != "cash" && name.empty()) {
    flow.message = "Enter a name for the new account.";
    flow.focus = "row-new-name";
    return;
  }
  std::string created;
  if (kind == "cash") {
    const std::string_view home = json::stringMember(data.settings(), "homeCurrency");
    const std::string_view foreign = json::stringMember(data.settings(), "foreignCurrency");
    for (const json::Value& account : data.accounts().GetArray())
      if (isCashAccount(account) && isActiveAccount(account) &&
          json::stringMember(account, "currency") == currency) {
        created = std::string(json::stringMember(account, "id"));
        break;
      }
    if (created.empty() && currency != home && foreign.empty()) {
      json::Document patch(rapidjson::kObjectType);
      json::setMember(patch, "foreignCurrency", currency, patch.GetAllocator());
      const operations::MutationOutcome outcome = mutations_.postMutation("/api/settings", patch);
      if (!outcome.ok) {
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
  const operations::FinanceData after = page.services.household.data();
  if (!created.empty() && flow.session) {
    std::vector<ReviewRow>& rows = flow.session->rows;
    if (flow.newAccountRow && *flow.newAccountRow < rows.size()) {
      setOtherAccount(rows[*flow.newAccountRow], created, after.accounts(), flow.accountId);
      flow.focus = "row-other-" + std::to_string(*flow.newAccountRow);
    } else if (flow.newAccountGroup && *flow.newAccountGroup < flow.groupChoices.size()) {
      GroupChoice& choice = flow.groupChoices[*flow.newAccountGroup];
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
  entry::NewCategory created = entry::newCategory(input, household);
  flow.newCategoryNameError.clear();
  flow.newCategoryGroupError.clear();
  if (!created.errors.empty()) {
    if (const std::string* error = created.errors.of("name")) flow.newCategoryNameError = *error;
    if (const std::string* error = created.errors.of("newGroup"))
      flow.newCategoryGroupError = *error;
    flow.focus = flow.newCategoryNameError.empty() ? "category-new-group" : "category-name";
    return;
  }
  if (created.patch.MemberCount() > 0) {
    const operations::MutationOutcome outcome =
        mutations_.postMutation("/api/settings", created.patch);
    if (!outcome.ok) {
      reply.toasts.push_back({web::ToastTone::Error, outcome.error.message});
      return;
    }
    reply.toasts.push_back({web::ToastTone::Success, "Settings saved."});
  }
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
  if (auto* refusal = std::get_if<FileRefusal>(&opened)) {
    flow.step = FlowStep::Upload;
    flow.session.reset();
    flow.message = refusal->message;
    return;
  }
  const operations::FinanceData data = page.services.household.data();
  flow.message.clear();
  flow.shown = kRowsPerPage;
  flow.showAssigned = false;
  clearReview(flow);
  if (const json::Value* rules = json::arrayMember(data.settings(), "categoryRules"))
    json::copyInto(flow.rules, *rules);
  ImportSession session = startSession(std::get<StatementFile>(std::move(opened)), data.settings(),
                                       currencyFor(data, flow));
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
    if (ofKind.size() == 1 && !session.recognized) flow.accountId = ofKind.front();
  }
  flow.session = std::move(session);
  const std::string locale(json::stringMember(data.settings(), "locale"));
  if (flow.session->isOfx() || (flow.session->recognized && !flow.accountId.empty())) {
    buildRows(*flow.session, locale);
    if (flow.session->limitMessage) {
      flow.message = *flow.session->limitMessage;
      flow.session.reset();
      flow.step = FlowStep::Upload;
      return;
    }
    recompute(data, flow, false);
    if (!flow.session->isOfx()) flow.reviewedMapping = flow.session->mapping;
    enterReview(flow);
    return;
  }
  flow.step = FlowStep::Map;
}

// The mapping as the mapping step's fields hold it.
ColumnMapping postedMapping(const web::Parameters& fields, const ColumnMapping& before) {
  ColumnMapping mapping = before;
  auto text = [&](std::string_view name) { return std::string(parameter(fields, name)); };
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
  mapping.invertSign = parameter(fields, "invertSign") == "1";
  if (!parameter(fields, "currency").empty()) mapping.currency = text("currency");
  return mapping;
}

void ImportPages::step(const web::PageRequest& page, ImportFlow& flow, std::string_view intent,
                       const web::Parameters& fields, Reply& reply) {
  operations::FinanceData data = page.services.household.data();
  flow.message.clear();
  flow.focus.clear();
  ImportSession* session = flow.session ? &*flow.session : nullptr;
  const std::string locale(json::stringMember(data.settings(), "locale"));

  // What every step's form carries: the account and its kind, the statement of an OFX file.
  bool accountChanged = false;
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
      session->rows.clear();
      accountChanged = true;
    }
  }
  if (session && flow.step == FlowStep::Map) {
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
        data = page.services.household.data();
        accountChanged = true;
      }
    }
  }
  if (accountChanged && session && flow.step == FlowStep::Review) recompute(data, flow, true);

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
    if (intent == "back" && flow.step == FlowStep::Review && !session->isOfx()) {
      flow.step = FlowStep::Map;
      return;
    }
    const std::size_t edits = static_cast<std::size_t>(
        std::count_if(session->rows.begin(), session->rows.end(), carriesEdits));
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
    session->mapping = *flow.reviewedMapping;
    buildRows(*session, locale);
    flow.remapEdits.reset();
    flow.step = FlowStep::Review;
    return;
  }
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
    if (sameKeys(session->rows, fresh)) {
      carryDecisionsOver(session->rows, fresh);
    } else if (const std::size_t lost = editsLost(session->rows, fresh);
               lost > 0 && intent != "remapConfirm") {
      // The person's edits on rows that would disappear are not thrown away unasked.
      flow.remapEdits = lost;
      flow.focus = "remap-confirm";
      return;
    }
    session->rows = std::move(fresh);
    flow.reviewedMapping = session->mapping;
    enterReview(flow);
    return;
  }
  if (flow.step == FlowStep::Map) return;

  std::vector<ReviewRow>& rows = session->rows;
  const json::Value& accounts = data.accounts();
  if (flow.smartAssignOpen && intent != "smartApply" && intent != "smartClose")
    readPostedGroupChoices(flow, fields);
  if (flow.settingsOpen) readPostedRules(flow, fields);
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
  if (const auto chosen = indexIn(intent, "category:");
      chosen && *chosen < rows.size() &&
      parameter(fields, "category:" + std::to_string(*chosen)) == "__add__") {
    openCategoryDialog(flow, *chosen, std::nullopt, rows[*chosen].type == "income");
    return;
  }
  if (intent == "categoryCancel") {
    flow.focus = flow.newCategoryRow ? "row-category-" + std::to_string(*flow.newCategoryRow)
                                     : std::string("smart-assign-title");
    closeCategoryDialog(flow);
    return;
  }
  if (intent == "categoryCreate") {
    createCategory(page, flow, reply);
    return;
  }
  readPostedAmounts(flow, fields, accounts);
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
    if (!category.empty()) setRowCategory(rows, *chosen, category, accounts, flow.accountId);
    flow.focus = "import-chips";
  } else if (const auto accepted = indexIn(intent, "accept:");
             accepted && *accepted < rows.size()) {
    setRowCategory(rows, *accepted, rows[*accepted].category, accounts, flow.accountId);
  } else if (intent == "tab:assigned" || intent == "tab:unassigned") {
    flow.showAssigned = intent == "tab:assigned";
    flow.shown = kRowsPerPage;
  } else if (intent == "more") {
    flow.shown += kRowsPerPage;
  } else if (intent == "confirm" || intent == "commit") {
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
    const ImportPlan plan = planImport(rows, review(data), flow.accountId, session->read.balance);
    if (!plan.error.empty()) {
      flow.message = plan.error;
      flow.step = FlowStep::Review;
      return;
    }
    if (intent == "confirm") {
      flow.step = FlowStep::Confirm;
      return;
    }
    const operations::MutationOutcome outcome =
        mutations_.postMutation("/api/import", plan.payload);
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
    const json::Document patch = settingsAfterImport(
        after.settings(), rows, session->isOfx() ? nullptr : &session->mapping,
        session->fingerprint, flow.accountId,
        account ? json::stringMember(*account, "name") : std::string_view(),
        session->profileId.empty() ? newId() : session->profileId, localToday());
    if (patch.MemberCount() > 0) mutations_.postMutation("/api/settings", patch);
    reply.done = flow.sheet ? std::string() : std::string("/");
    return;
  }
}

web::ViewData currencyOptions(std::string_view selected) {
  web::ViewData list = web::ViewData::list();
  for (const Currency& currency : currencyTable())
    list.push(web::ViewData()
                  .set("code", currency.code)
                  .set("name", currency.name)
                  .set("selected", currency.code == selected));
  return list;
}

web::ViewData categoryOptions(const json::Value& settings, const ReviewRow& row,
                              std::string_view locale) {
  std::vector<std::string> names;
  const json::Value* list =
      json::arrayMember(settings, row.type == "income" ? "incomeCategories" : "categories");
  if (list)
    for (const json::Value& name : list->GetArray()) {
      const std::string_view text = json::asStringView(name);
      if (!text.empty() && !isAtmCategory(text) && !isOtherCategory(text)) names.emplace_back(text);
    }
  if (!isOtherCategory(row.category) && !isAtmCategory(row.category) &&
      std::find(names.begin(), names.end(), row.category) == names.end())
    names.push_back(row.category);
  names.emplace_back("other");
  sortCategoriesForDisplay(names, locale);
  web::ViewData options = web::ViewData::list();
  for (const std::string& name : names)
    options.push(web::ViewData()
                     .set("value", name)
                     .set("label", name == "other" ? std::string("Other") : capitalizeLabel(name))
                     .set("selected", name == row.category ||
                                          (name == "other" && isOtherCategory(row.category))));
  options.push(
      web::ViewData()
          .set("value", "__add__")
          .set("label", row.type == "income" ? "Add income category…" : "Add spend category…")
          .set("selected", false));
  return options;
}

web::Html ImportPages::draw(const web::PageRequest& page, const ImportFlow& flow) {
  const operations::FinanceData data = page.services.household.data();
  const json::Value& settings = data.settings();
  std::string locale(json::stringMember(settings, "locale"));
  if (locale.empty()) locale = "en-US";
  const display::MoneyFormat money(locale);
  const json::Value* account = accountById(data.accounts(), flow.accountId);
  const std::string accountName = account ? std::string(json::stringMember(*account, "name")) : "";
  const ImportSession* session = flow.session ? &*flow.session : nullptr;

  web::ViewData view;
  view.set("flow", flow.id)
      .set("sheet", flow.sheet)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("title", flow.fixedAccount.empty() || accountName.empty()
                        ? std::string("Import transactions")
                        : "Import into " + accountName)
      .set("message", flow.message);
  if (flow.discardEdits)
    view.set("discard", plural(*flow.discardEdits, "edit") +
                            " to categories, transfers, and ATM marks will be lost.");
  if (flow.step == FlowStep::Upload) {
    view.set("upload", true)
        .set("fileIconHtml", web::iconSvg("file-plus"))
        .set("focus", "import-file");
    return page.services.templates.render(kPanelTemplate, view);
  }
  view.set("subtitle", session ? session->file.name : std::string());

  if (!flow.focus.empty())
    view.set("focus", flow.focus);
  else if (flow.step == FlowStep::Map)
    view.set("focus", flow.accountId.empty() && flow.fixedAccount.empty() ? "import-accountId"
                                                                          : "map-dateColumn");
  if (flow.step == FlowStep::Map || flow.step == FlowStep::Review) {
    web::ViewData chooser;
    chooser.set("fixed", !flow.fixedAccount.empty()).set("accountId", flow.accountId);
    web::ViewData kinds = web::ViewData::list();
    for (const auto& [value, label] : kKinds)
      kinds.push(web::ViewData()
                     .set("value", value)
                     .set("label", label)
                     .set("selected", value == flow.kind));
    chooser.set("kinds", std::move(kinds));
    web::ViewData accounts = web::ViewData::list();
    for (const json::Value& item : data.accounts().GetArray()) {
      if (!takesStatements(item)) continue;
      const std::string_view id = json::stringMember(item, "id");
      if (!flow.kind.empty() && json::stringMember(item, "kind") != flow.kind &&
          id != flow.accountId)
        continue;
      accounts.push(web::ViewData()
                        .set("id", id)
                        .set("name", json::stringMember(item, "name"))
                        .set("currency", json::stringMember(item, "currency"))
                        .set("selected", id == flow.accountId));
    }
    chooser.set("accounts", std::move(accounts));
    if (flow.accountId == "__new__") {
      web::ViewData types = web::ViewData::list();
      for (const auto& [value, label] : kKinds)
        types.push(web::ViewData()
                       .set("value", value)
                       .set("label", label)
                       .set("selected", value == flow.kind));
      std::string currency = currencyFor(data, flow);
      if (session && session->isOfx() && session->statement < session->file.ofx.statements.size() &&
          !session->file.ofx.statements[session->statement].currency.empty())
        currency = session->file.ofx.statements[session->statement].currency;
      else if (session && !session->isOfx() && !session->mapping.currency.empty())
        currency = session->mapping.currency;
      chooser.set("newAccount", web::ViewData()
                                    .set("types", std::move(types))
                                    .set("currencies", currencyOptions(currency)));
      view.set("focus", "import-new-name");
    }
    if (session && session->recognized && flow.fixedAccount.empty() && flow.step == FlowStep::Map) {
      const json::Value* profile = findProfile(settings, session->fingerprint);
      const json::Value* last =
          profile ? accountById(data.accounts(), json::stringMember(*profile, "accountId"))
                  : nullptr;
      if (last && json::stringMember(*last, "id") != flow.accountId)
        chooser.set("recognized", true)
            .set("recommendedId", json::stringMember(*last, "id"))
            .set("recommendedName", json::stringMember(*last, "name"));
    }
    if (session && session->isOfx() && session->statementCount() > 1) {
      web::ViewData items = web::ViewData::list();
      for (std::size_t index = 0; index < session->statementCount(); ++index) {
        const OfxStatement& statement = session->file.ofx.statements[index];
        std::string label = "Statement " + std::to_string(index + 1);
        if (!statement.accountId.empty()) label += " · account " + statement.accountId;
        label += " · " + plural(statement.read.rows.size(), "transaction");
        items.push(web::ViewData()
                       .set("index", std::to_string(index))
                       .set("label", label)
                       .set("selected", index == session->statement));
      }
      chooser.set("statements", web::ViewData()
                                    .set("count", std::to_string(session->statementCount()))
                                    .set("items", std::move(items)));
    }
    view.set("account", std::move(chooser));
  }

  if (flow.step == FlowStep::Map && session) {
    const ColumnMapping& mapping = session->mapping;
    const CsvContent& csv = session->file.csv;
    struct Field {
      std::string_view name, label, hint;
      const std::string* value;
      bool required;
    };
    std::vector<Field> fields = {
        {"dateColumn", "Date", "When it happened", &mapping.dateColumn, true},
        {"descriptionColumn", "Description", "What it was", &mapping.descriptionColumn, true},
        {"payeeColumn", "Payee", "Who it was with", &mapping.payeeColumn, false},
        {"statusColumn", "Status", "\"pending\" = not posted", &mapping.statusColumn, false},
    };
    if (mapping.layout == AmountLayout::Single)
      fields.push_back(
          {"amountColumn", "Amount", "One signed amount", &mapping.amountColumn, true});
    else {
      fields.push_back({"debitColumn", "Withdraw", "Money out", &mapping.debitColumn, false});
      fields.push_back({"creditColumn", "Deposit", "Money in", &mapping.creditColumn, false});
    }
    fields.push_back(
        {"balanceColumn", "Balance", "Running balance", &mapping.balanceColumn, false});
    web::ViewData list = web::ViewData::list();
    for (const Field& field : fields) {
      web::ViewData options = web::ViewData::list();
      for (const std::string& header : csv.headers)
        if (!header.empty())
          options.push(
              web::ViewData().set("header", header).set("selected", header == *field.value));
      list.push(web::ViewData()
                    .set("name", field.name)
                    .set("label", field.label)
                    .set("hint", field.hint)
                    .set("required", field.required)
                    .set("options", std::move(options)));
    }
    web::ViewData formats = web::ViewData::list();
    for (DateFormat format :
         {DateFormat::MonthDayYear, DateFormat::DayMonthYear, DateFormat::YearMonthDay})
      formats.push(web::ViewData()
                       .set("value", dateFormatName(format))
                       .set("selected", format == mapping.dateFormat));
    web::ViewData layouts = web::ViewData::list();
    layouts.push(web::ViewData()
                     .set("value", "single")
                     .set("label", "One signed amount column")
                     .set("selected", mapping.layout == AmountLayout::Single));
    layouts.push(web::ViewData()
                     .set("value", "split")
                     .set("label", "Separate withdraw / deposit columns")
                     .set("selected", mapping.layout == AmountLayout::Split));
    web::ViewData delimiters = web::ViewData::list();
    for (const auto& [value, label] : std::array<std::pair<char, std::string_view>, 3>{
             {{',', "Commas"}, {';', "Semicolons"}, {'\t', "Tabs"}}})
      delimiters.push(web::ViewData()
                          .set("value", delimiterName(value))
                          .set("label", label)
                          .set("selected", value == mapping.delimiter));
    web::ViewData marks = web::ViewData::list();
    marks.push(web::ViewData()
                   .set("value", ".")
                   .set("label", "1,234.56")
                   .set("selected", mapping.decimalMark == DecimalMark::Dot));
    marks.push(web::ViewData()
                   .set("value", ",")
                   .set("label", "1.234,56")
                   .set("selected", mapping.decimalMark == DecimalMark::Comma));
    web::ViewData preview = web::ViewData::list();
    const auto dataRows =
        csv.records.size() > csv.headerRow + 1 ? csv.dataRows() : std::span<const CsvRecord>();
    for (std::size_t index = 0; index < std::min<std::size_t>(2, dataRows.size()); ++index) {
      std::string raw;
      for (const std::string& cell : dataRows[index].cells)
        raw += (raw.empty() ? "" : " | ") + cell;
      const StatementRead resolved = buildCsvRows(dataRows.subspan(index, 1), csv.headers, mapping);
      web::ViewData item;
      item.set("raw", raw);
      if (!resolved.rows.empty())
        item.set("date", resolved.rows[0].date)
            .set("description", resolved.rows[0].description)
            .set("amount", money.format(resolved.rows[0].amount, mapping.currency));
      else
        item.set("date", "—")
            .set("description",
                 resolved.unreadable.empty() ? "" : "Unreadable: " + resolved.unreadable[0].reason);
      preview.push(std::move(item));
    }
    view.set("map", web::ViewData()
                        .set("fileName", session->file.name)
                        .set("fields", std::move(list))
                        .set("dateFormats", std::move(formats))
                        .set("layouts", std::move(layouts))
                        .set("delimiters", std::move(delimiters))
                        .set("marks", std::move(marks))
                        .set("currencies", currencyOptions(mapping.currency))
                        .set("invertSign", mapping.invertSign)
                        .set("preview", std::move(preview)));
    if (flow.remapEdits)
      view.set("remap", web::ViewData().set("edits", plural(*flow.remapEdits, "edit") +
                                                         " to categories, transfers, and ATM marks "
                                                         "will be reset."));
    return page.services.templates.render(kPanelTemplate, view);
  }

  if (!session) return page.services.templates.render(kPanelTemplate, view);
  const std::vector<ReviewRow>& rows = session->rows;
  std::size_t included = 0, duplicates = 0, possible = 0, atm = 0, transfers = 0, other = 0,
              assigned = 0, pending = 0, uncategorized = 0, lookAlikesSkipped = 0, counterparts = 0,
              notInAccount = 0;
  const std::string accountCurrency = currencyFor(data, flow);
  for (const ReviewRow& row : rows) {
    included += row.include;
    duplicates += row.duplicate;
    possible += row.probableDuplicate;
    atm += row.isAtm;
    transfers += row.isTransfer || row.counterpartTransfer;
    other += row.unknownCurrency;
    assigned += row.reviewed;
    counterparts += row.counterpartTransfer && !row.include;
    lookAlikesSkipped += row.probableDuplicate && !row.include;
    if (row.include) {
      pending += row.pending;
      uncategorized += !row.isAtm && !row.isTransfer && isOtherCategory(row.category);
      notInAccount += !row.isAtm && !row.isTransfer && row.currency != accountCurrency;
    }
  }
  const bool reconciles = balanceReconciles(session->read.balance, account);
  const std::string commitLabel = included == 0 && reconciles
                                      ? std::string("Reconcile balance")
                                      : "Import " + plural(included, "transaction");

  if (flow.step == FlowStep::Confirm) {
    const ImportPlan plan = planImport(rows, review(data), flow.accountId, session->read.balance);
    web::ViewData confirm;
    std::vector<std::string> countLines = {plural(plan.transactions, "transaction")};
    if (plan.atmWithdrawals) countLines.push_back(plural(plan.atmWithdrawals, "ATM withdrawal"));
    if (plan.transfers) countLines.push_back(plural(plan.transfers, "transfer"));
    std::vector<std::string> notes;
    if (uncategorized)
      notes.push_back(std::to_string(uncategorized) + " still uncategorized (left as \"other\")");
    if (pending)
      notes.push_back(std::to_string(pending) + " pending — will import as not-yet-posted");
    if (lookAlikesSkipped)
      notes.push_back(plural(lookAlikesSkipped, "look-alike") + " skipped as already imported");
    if (plan.superseded)
      notes.push_back(plural(plan.superseded, "existing transaction") +
                      " replaced by a transfer (no longer double-counted)");
    if (counterparts + plan.alreadyRecorded)
      notes.push_back(
          plural(counterparts + plan.alreadyRecorded, "transfer") +
          " already recorded from the other account — skipped to avoid double-counting");
    web::ViewData countList = web::ViewData::list();
    for (const std::string& line : countLines)
      countList.push(web::ViewData().set("text", line));
    web::ViewData noteList = web::ViewData::list();
    for (const std::string& line : notes)
      noteList.push(web::ViewData().set("text", line));
    confirm.set("counts", std::move(countList))
        .set("notes", std::move(noteList))
        .set("accountName", accountName)
        .set("commitLabel", commitLabel)
        .set("canCommit", included > 0 || reconciles);
    if (reconciles)
      confirm.set("reconcileLine",
                  "Reconciles " + accountName + " to " +
                      money.format(session->read.balance->amount, accountCurrency) + " as of " +
                      session->read.balance->date + ".");
    view.set("confirm", std::move(confirm));
    return page.services.templates.render(kPanelTemplate, view);
  }

  std::string chips = std::to_string(included) + " to import";
  auto chip = [&](std::size_t count, std::string text) {
    if (count > 0) chips += " · " + text;
  };
  chip(duplicates, plural(duplicates, "duplicate"));
  chip(possible, plural(possible, "possible dup"));
  chip(atm, std::to_string(atm) + " ATM");
  chip(transfers, plural(transfers, "transfer"));
  chip(other, std::to_string(other) + " other-currency");
  chip(session->read.unreadable.size(),
       std::to_string(session->read.unreadable.size()) + " unreadable");

  web::ViewData reviewView;
  reviewView.set("chips", chips)
      .set("unassignedCount", std::to_string(rows.size() - assigned))
      .set("assignedCount", std::to_string(assigned))
      .set("unassignedPressed", flow.showAssigned ? "false" : "true")
      .set("assignedPressed", flow.showAssigned ? "true" : "false")
      .set("confirmLabel", commitLabel)
      .set("canConfirm", included > 0 || reconciles);
  if (const auto& balance = session->read.balance) {
    if (!account) {
      reviewView.set("balanceLine", "Closing balance as of " + balance->date +
                                        ". Pick an account above to reconcile it.");
    } else if (!reconciles) {
      reviewView.set("balanceLine", "Statement balance (" + balance->date + ") predates " +
                                        accountName +
                                        "'s last reconcile; reconciliation is skipped.");
    } else {
      reviewView
          .set("balanceLine", "Your balance is " + money.format(balance->amount, accountCurrency) +
                                  " as of " + balance->date)
          .set("balanceHint", "Entries past this date get added onto this balance.");
    }
  }
  if (account && notInAccount)
    reviewView.set("otherCurrencyLine", plural(notInAccount, "row") + " not in " + accountName +
                                            ": those import without an account.");

  web::ViewData list = web::ViewData::list();
  const ReviewContext context{data.accounts(), settings, flow.accountId, locale, money};
  auto rowItem = [&](const ReviewRow& row) {
    std::string status = "New", tone = "new";
    if (!row.include) {
      if (row.counterpartTransfer)
        status = "Transfer", tone = "transfer";
      else if (row.duplicate || row.probableDuplicate)
        status = "Duplicate", tone = "duplicate";
      else
        status = "Skip", tone = "skip";
    }
    web::ViewData notes = web::ViewData::list();
    auto note = [&](std::string text) { notes.push(web::ViewData().set("text", text)); };
    if (row.counterpartTransfer) {
      const json::Value* other = accountById(data.accounts(), row.counterpartAccountId);
      note("Already recorded as a transfer with " +
           std::string(other ? json::stringMember(*other, "name") : "another account") +
           " — skipped so the same money isn't counted twice.");
    }
    if (row.probableDuplicate)
      note("Matches a transaction already in the system by date, amount, and currency.");
    if (row.duplicate) note("Already imported.");
    if (row.pending)
      note("The bank flagged this row as pending. It imports as a pending transaction: confirm or "
           "reject it later once it posts.");
    web::ViewData item;
    item.set("index", std::to_string(row.index))
        .set("include", row.include)
        .set("statusLabel", status)
        .set("statusTone", tone)
        .set("date", row.source.date)
        .set("description", row.source.description.empty() ? std::string("(no description)")
                                                           : row.source.description)
        .set("amount", money.format(row.source.amount, row.currency))
        .set("amountTone", row.isAtm || row.isTransfer ? "neutral"
                           : row.source.amount < 0     ? "negative"
                                                       : "positive")
        .set("notes", std::move(notes))
        .set("suggested", !row.suggestedCategory.empty() && !row.reviewed)
        .set("atmSuggested",
             row.suggestedAtm && !row.isAtm && !row.isTransfer && row.type == "payment");
    if (row.isAtm || row.isTransfer) {
      item.set("details", rowDetails(row, context));
    } else if (!row.counterpartTransfer) {
      item.set("categorySelect",
               web::ViewData().set("options", categoryOptions(settings, row, locale)));
      item.set("canMark", true).set("payment", row.type == "payment");
    }
    return item;
  };
  std::size_t shown = 0, waiting = 0;
  for (const ReviewRow& row : rows) {
    if (row.reviewed != flow.showAssigned) continue;
    if (shown >= flow.shown) {
      ++waiting;
      continue;
    }
    ++shown;
    list.push(rowItem(row));
  }
  reviewView.set("rows", std::move(list));
  if (waiting) reviewView.set("more", std::to_string(std::min(waiting, kRowsPerPage)));
  if (shown == 0)
    reviewView.set(
        "emptyLine",
        flow.showAssigned
            ? "No transactions categorized yet — set a category (or mark ATM) and rows move here."
            : "Every entry has what it needs — you're all set.");
  if (!session->read.unreadable.empty()) {
    web::ViewData items = web::ViewData::list();
    for (const UnreadableRow& skipped : session->read.unreadable)
      items.push(
          web::ViewData().set("line", std::to_string(skipped.line)).set("reason", skipped.reason));
    reviewView.set("unreadable", web::ViewData()
                                     .set("count", std::to_string(session->read.unreadable.size()))
                                     .set("plural", session->read.unreadable.size() == 1 ? "" : "s")
                                     .set("items", std::move(items)));
  }
  const bool finishing = flow.finishing && !flow.finishRows.empty();
  if (flow.smartAssignOpen)
    reviewView.set("smart", smartAssignPanel(flow, context));
  else if (flow.settingsOpen)
    reviewView.set("settingsPanel", settingsPanel(flow, context));
  else if (finishing) {
    web::ViewData items = web::ViewData::list();
    std::size_t still = 0;
    for (std::size_t index : flow.finishRows) {
      if (index >= rows.size()) continue;
      items.push(rowItem(rows[index]));
      still += rows[index].include && missesDetails(rows[index], data.accounts(), flow.accountId);
    }
    reviewView.set("finish",
                   web::ViewData()
                       .set("rows", std::move(items))
                       .set("countLine",
                            still == 0
                                ? std::string("Everything's filled in — you're ready to import.")
                                : std::to_string(still) +
                                      (still == 1 ? " entry still needs" : " entries still need") +
                                      " a required detail."));
  }
  reviewView.set("panelOpen", flow.smartAssignOpen || flow.settingsOpen || finishing)
      .set("canMap", !session->isOfx());
  if (flow.newAccountRow || flow.newAccountGroup)
    reviewView.set("rowNewAccount", newAccountDialog(flow, context));
  if (flow.newCategoryRow || flow.newCategoryGroup)
    reviewView.set("newCategory", newCategoryDialog(flow, context));
  view.set("review", std::move(reviewView));
  return page.services.templates.render(kPanelTemplate, view);
}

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
  if (!accountById(data.accounts(), account)) account.clear();
  ImportFlow& flow = flows_.open(sheet, account);
  if (const json::Value* fixed = accountById(data.accounts(), account))
    flow.kind = std::string(json::stringMember(*fixed, "kind"));
  Reply reply{draw(page, flow), {}, std::nullopt};
  return answer(page, flow, std::move(reply), !sheet && !page.request.header("HX-Request"));
}

web::PageResult ImportPages::post(const web::PageRequest& page) {
  const web::Request& request = page.request;
  const bool uploading = request.parameter("intent").value_or("") == "upload";
  web::Parameters fields = uploading ? web::Parameters() : web::parseQuery(request.body);
  const std::string flowId(uploading ? request.parameter("flow").value_or("")
                                     : parameter(fields, "flow"));
  ImportFlow* flow = flows_.find(flowId);
  if (!flow) {
    flow = &flows_.open(request.parameter("sheet").value_or("") == "1", "");
    if (!uploading) flow->message = "This import was closed. Choose the file again.";
  }
  Reply reply;
  if (uploading) {
    upload(page, *flow);
  } else {
    const std::string intent(parameter(fields, "intent").empty() ? std::string_view("refresh")
                                                                 : parameter(fields, "intent"));
    step(page, *flow, intent, fields, reply);
  }
  reply.panel = draw(page, *flow);
  return answer(page, *flow, std::move(reply), false);
}

} // namespace

void registerImportPages(web::AppClient& client) {
  auto pages = std::make_shared<ImportPages>(client.mutations());
  client.setPage("/import", [pages](const web::PageRequest& page) { return pages->get(page); });
  client.setPageAction("/import",
                       [pages](const web::PageRequest& page) { return pages->post(page); });
}

} // namespace quorrel::statement
