// Answering /add: reading the posted form, running the form's intents and the operations, and
// drawing the panel that comes next.
#include "client/money/entry/entry_page.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/core/rules/categories.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/entry_household.h"
#include "client/money/entry/entry_view.h"
#include "client/money/entry/figures/entry_figures.h"
#include "client/money/entry/transaction_draft.h"
#include "client/web/app_client.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <cstdlib>
#include <memory>

namespace quorrel::entry {
namespace {

// Serves /add in both directions. A GET reads the sheet state from the address and entryPoint
// picks the panel for its mode; a POST rebuilds state and typed input from the posted fields, runs
// the intent and draws a panel again. The hidden form fields carry the state from post to post, so
// between requests this code keeps just the cached sheet figures. Changes go through run, which
// posts the mutation and fills the toast, and the panel functions fetch the household data anew
// when they draw. answer then turns the finished Reply into a bare panel with its event or into
// the full page.
constexpr std::string_view kPageTemplate = "money/entry/entry_page.html";

// Collects the repeated fields of one name in posted order, which is what lets postedTransaction
// pair up the columns of a split. The views point into `parameters`, so they must not outlive it.
std::vector<std::string_view> valuesOf(const web::Parameters& parameters, std::string_view name) {
  std::vector<std::string_view> values;
  for (const auto& [key, value] : parameters)
    if (key == name) values.emplace_back(value);
  return values;
}

// Copies the form as typed, without parsing amounts or dates; submitTransaction judges the text
// later, so a refused form can be drawn again exactly as the user left it.
TransactionInput postedTransaction(const web::Parameters& fields) {
  TransactionInput input;
  auto text = [&](std::string_view name) { return std::string(parameterOf(fields, name)); };
  // A post without a type counts as a payment, so the later comparison with `shownType` and the
  // choice of categories have a type to work with.
  input.type = text("type").empty() ? "payment" : text("type");
  input.date = text("date");
  input.accountId = text("accountId");
  input.amount = text("amount");
  input.foreignAmount = text("foreignAmount");
  input.category = text("category");
  input.description = text("description");
  input.group = text("group");
  input.split = parameterOf(fields, "split") == "1";
  // The three lists belong together by position alone: the first category goes with the first
  // description and the first amount. The form therefore has to post one of each per part, or
  // later parts would take their neighbour's values.
  const auto categories = valuesOf(fields, "partCategory");
  const auto descriptions = valuesOf(fields, "partDescription");
  const auto amounts = valuesOf(fields, "partAmount");
  // The categories decide how many parts there are. With three categories and two amounts the
  // third part gets an empty amount, and surplus amounts are ignored.
  for (std::size_t index = 0; index < categories.size(); ++index)
    input.parts.push_back(
        {std::string(categories[index]),
         std::string(index < descriptions.size() ? descriptions[index] : std::string_view()),
         std::string(index < amounts.size() ? amounts[index] : std::string_view())});
  input.payee = text("payee");
  input.note = text("note");
  for (std::string_view tag : valuesOf(fields, "tags"))
    input.tags.emplace_back(tag);
  // Text typed into the tag field and never committed is committed now.
  std::string_view typed = parameterOf(fields, "tagText");
  // Cuts the text at each comma. "food, gym," gives "food", then " gym" with its leading space
  // kept, and then nothing is left. Pieces holding just spaces or tabs are dropped, and without a
  // comma substr(0, npos) takes the whole rest, after which the loop ends.
  while (!typed.empty()) {
    const std::size_t comma = typed.find(',');
    const std::string_view piece = typed.substr(0, comma);
    if (piece.find_first_not_of(" \t") != std::string_view::npos) input.tags.emplace_back(piece);
    typed = comma == std::string_view::npos ? std::string_view() : typed.substr(comma + 1);
  }
  return input;
}

// The transfer form's counterpart of postedTransaction: raw text again, left for submitTransfer to
// check.
TransferInput postedTransfer(const web::Parameters& fields) {
  TransferInput input;
  auto text = [&](std::string_view name) { return std::string(parameterOf(fields, name)); };
  input.fromAccountId = text("fromAccountId");
  input.toAccountId = text("toAccountId");
  input.amount = text("amount");
  input.toAmount = text("toAmount");
  input.date = text("date");
  input.note = text("note");
  input.fee = text("fee");
  // The destination side is the default: a missing or unknown value counts as Destination, and
  // just the exact text "source" selects the other side.
  input.feeSide = text("feeSide") == "source" ? FeeSide::Source : FeeSide::Destination;
  return input;
}

// htmx marks its own requests with this header, which tells a panel swap apart from a browser
// loading the whole page.
bool isHtmx(const web::Request& request) {
  return request.header("HX-Request").has_value();
}

// `{"quorrel:toast":…, "quorrel:entry-done":{"next":…}}`; the toast's own header is ASCII only,
// and so is the address of the next panel.
std::string triggerHeader(const std::optional<web::Toast>& toast,
                          const std::optional<std::string>& next) {
  // The header is one JSON object that may hold two events, so an empty object stands in when
  // there is no toast and the second event can be spliced in the same way.
  std::string header = toast ? web::toastTrigger(*toast) : std::string("{}");
  if (!next) return header;
  // Drops the closing brace so that another member can follow. With no toast "{}" becomes "{", its
  // length of 1 skips the comma, and an empty `next` yields {"quorrel:entry-done":{"next":""}}.
  // This relies on toastTrigger ending with the object's brace.
  header.pop_back();
  if (header.size() > 1) header += ",";
  json::Document event(rapidjson::kObjectType);
  json::setMember(event, "next", *next, event.GetAllocator());
  header += "\"quorrel:entry-done\":" + json::stringify(event) + "}";
  return header;
}

// What run hands back: on success `result` holds the operation's answer, on failure it stays an
// empty object and `error` says why.
struct Outcome {
  bool ok = false;
  json::Document result{rapidjson::kObjectType};
  operations::MutationError error;
};

// One instance answers both GET and POST of /add, so the two share the figures cache.
class EntryPages {
public:
  explicit EntryPages(operations::Mutations& mutations) : mutations_(mutations) {}

  web::PageResult get(const web::PageRequest& page);
  web::PageResult post(const web::PageRequest& page);

private:
  // A drawn panel together with the events that should go out with it. The drawing functions leave
  // `toast` and `next` unset; the post handlers add them after running an operation.
  struct Reply {
    web::Html panel;
    std::optional<web::Toast> toast;
    std::optional<std::string> next; // set: the form is done; empty text closes the sheet
  };

  web::PageResult answer(const web::PageRequest& page, const SheetState& state, Reply reply);
  Reply entryPoint(const web::PageRequest& page, SheetState state);
  Reply transaction(const web::PageRequest& page, const SheetState& state, TransactionInput input,
                    const FormErrors& errors, std::string focus = {}, CategoryDialog dialog = {});
  Reply transfer(const web::PageRequest& page, const SheetState& state, const TransferInput& input,
                 const FormErrors& errors, std::string focus = {});
  Reply postTransaction(const web::PageRequest& page, SheetState state, std::string_view intent,
                        const web::Parameters& fields);
  Reply postTransfer(const web::PageRequest& page, SheetState state, std::string_view intent,
                     const web::Parameters& fields);
  Outcome run(const web::PageRequest& page, std::string_view resource, const json::Value& payload,
              std::optional<web::Toast>& toast);
  // What the sheet counts over every entry: kept until the household changes.
  struct SheetFigures {
    // The document the figures were counted from. Holding it here keeps it alive, so comparing
    // pointers cannot mistake a new document at a reused address for the old one.
    std::shared_ptr<const json::Document> of;
    std::vector<PayeeSuggestion> payees;
    AccountBalances balances; // its keys point into `of`, which the cache keeps alive
  };
  const SheetFigures& figures(const operations::FinanceData& data);
  FormPurpose purposeOf(const SheetState& state, const EntryHousehold& household) const;

  operations::Mutations& mutations_;
  SheetFigures figures_;
};

// Counting payees and balances walks the household's entries, so the result is reused as long as
// the household still hands out the same document. The reference returned points to the member and
// changes with the next recount.
const EntryPages::SheetFigures& EntryPages::figures(const operations::FinanceData& data) {
  if (!figures_.of || figures_.of != data.document()) {
    const EntryHousehold household = entryHousehold(data);
    figures_.payees = entryPayeeSuggestions(household);
    // The balances are replaced before `of` lets go of the previous document, because the old
    // balances' keys point into that document's text.
    figures_.balances = accountBalances(household);
    figures_.of = data.document();
  }
  return figures_;
}

// Works out what the form is for from the state and the stored entry. `editing` points into the
// household's transactions, so the data behind `household` has to live as long as the purpose is
// used.
FormPurpose EntryPages::purposeOf(const SheetState& state, const EntryHousehold& household) const {
  FormPurpose purpose;
  if (state.mode == SheetMode::Edit && household.transactions.IsArray())
    for (const json::Value& entry : household.transactions.GetArray())
      if (json::stringMember(entry, "id") == state.id) purpose.editing = &entry;
  purpose.categoryLock = state.categoryLock;
  // An existing interest entry keeps its category even when the address carried no lock, so
  // editing it cannot turn it into ordinary spending.
  if (purpose.editing && isInterestCategory(json::stringMember(*purpose.editing, "category")))
    purpose.categoryLock = "interest";
  // Entries that belong to an untracked amount stay on its account, so both `pool` and `untracked`
  // lock the account whether or not the state asks for it.
  purpose.lockAccount = state.lockAccount || !state.pool.empty() || !state.untracked.empty();
  return purpose;
}

web::PageResult EntryPages::answer(const web::PageRequest& page, const SheetState& state,
                                   Reply reply) {
  web::PageResult result;
  // Either sign is enough: the sheet asks for the bare panel through its state, and the
  // stand-alone page's htmx posts are recognised by their header.
  if (state.sheet || isHtmx(page.request)) {
    // A refused form goes out with status 200 as well, since htmx by default does not swap in the
    // body of a 4xx answer and the error messages would not appear.
    web::Response response = web::htmlResponse(200, reply.panel.markup());
    if (reply.toast || reply.next)
      response.setHeader("HX-Trigger", triggerHeader(reply.toast, reply.next));
    result.answer = std::move(response);
    return result;
  }
  result.content = page.services.templates.render(
      kPageTemplate, web::ViewData().set("panelHtml", std::move(reply.panel)));
  return result;
}

// Fetches the household data itself instead of taking the caller's copy, so a panel drawn after an
// operation is built from what the household holds by then. `data` has to stay in scope until the
// template is rendered, because `household` and `purpose` refer to it.
EntryPages::Reply EntryPages::transaction(const web::PageRequest& page, const SheetState& state,
                                          TransactionInput input, const FormErrors& errors,
                                          std::string focus, CategoryDialog dialog) {
  const operations::FinanceData data = page.services.household.data();
  const EntryHousehold household = entryHousehold(data);
  const FormPurpose purpose = purposeOf(state, household);
  const SheetFigures& counted = figures(data);
  const TransactionPanel panel{
      state,           input, purpose, errors, counted.payees, counted.balances, std::move(dialog),
      std::move(focus)};
  return {transactionPanel(page.services.templates, household, panel), std::nullopt, std::nullopt};
}

EntryPages::Reply EntryPages::transfer(const web::PageRequest& page, const SheetState& state,
                                       const TransferInput& input, const FormErrors& errors,
                                       std::string focus) {
  const operations::FinanceData data = page.services.household.data();
  const EntryHousehold household = entryHousehold(data);
  // Outside the sheet the panel is stand-alone, which makes transferPanel add the list of recent
  // transfers.
  const TransferPanel panel{state, input, errors, !state.sheet, std::move(focus)};
  return {transferPanel(page.services.templates, household, panel), std::nullopt, std::nullopt};
}

// Chooses the panel a state opens with, for a GET and also after a post that has finished its
// work. It takes the state by value because it may change the mode to Reconcile and stamp `since`.
EntryPages::Reply EntryPages::entryPoint(const web::PageRequest& page, SheetState state) {
  const operations::FinanceData data = page.services.household.data();
  const EntryHousehold household = entryHousehold(data);
  // A missing or malformed date falls back to today, so a hand-typed address still gives a usable
  // form.
  const std::string date = isValidDate(state.date) ? state.date : localToday();
  const json::Value* entry = nullptr;
  if (!state.id.empty() && household.transactions.IsArray())
    for (const json::Value& candidate : household.transactions.GetArray())
      if (json::stringMember(candidate, "id") == state.id) entry = &candidate;

  if (state.mode != SheetMode::New) {
    // Every mode except New needs a stored entry. It can be missing because the address is
    // outdated or because a delete has just removed it.
    if (!entry) {
      web::Html gone("<div class=\"entry-panel\" id=\"entry-panel\"><p class=\"entry-empty\">"
                     "This transaction is no longer here.</p></div>");
      return {std::move(gone), std::nullopt, std::nullopt};
    }
    const bool untracked = isUntrackedCategory(json::stringMember(*entry, "category"));
    // An untracked entry opened for editing or details turns into the reconcile dialog, unless
    // `raw` asks for the plain form or `pool` says the visit already comes from that dialog.
    if (state.mode == SheetMode::Reconcile || (untracked && !state.raw && state.pool.empty())) {
      state.mode = SheetMode::Reconcile;
      // Marks the start of this round of reconciling. The stamp is set once and then travels
      // through the hidden fields and queries, so the dialog can list the entries added since;
      // setting it again on each visit would empty that list.
      if (state.since.empty()) state.since = nowTimestamp();
      return {reconcilePanel(page.services.templates, household, state, *entry), std::nullopt,
              std::nullopt};
    }
    if (state.mode == SheetMode::Details)
      return {detailsPanel(page.services.templates, household, state, *entry), std::nullopt,
              std::nullopt};
    return transaction(page, state, loadTransactionInput(*entry, household), {});
  }
  if (state.transfer)
    return transfer(page, state, newTransferInput(household, date, state.account), {});
  return transaction(page, state, newTransactionInput(household, date, state.account), {});
}

// An address alone never saves anything: a GET reads the state and draws.
web::PageResult EntryPages::get(const web::PageRequest& page) {
  const SheetState state = sheetStateFrom(page.request.parameters);
  return answer(page, state, entryPoint(page, state));
}

// The one way from this page to a mutation. A failure always leaves an error toast; a success
// leaves one only when successMessage has words for it, so `toast` may stay unset.
Outcome EntryPages::run(const web::PageRequest& page, std::string_view resource,
                        const json::Value& payload, std::optional<web::Toast>& toast) {
  // Has to be taken before the mutation is posted, because the success message may describe what
  // the entries were like beforehand.
  const web::MutationBefore before =
      web::mutationBefore(resource, payload, page.services.household.data().transactions());
  operations::MutationOutcome outcome =
      mutations_.postMutation("/api/" + std::string(resource), payload);
  Outcome result;
  result.ok = outcome.ok;
  result.error = std::move(outcome.error);
  if (!outcome.ok) {
    toast = web::Toast{web::ToastTone::Error, result.error.message};
    return result;
  }
  result.result = std::move(outcome.result);
  if (auto message = web::successMessage(resource, payload, result.result, before))
    toast = web::Toast{web::ToastTone::Success, std::move(*message)};
  return result;
}

// The payload of an operation: `op`, its named members, then the draft's members.
json::Document
payloadOf(std::string_view op,
          std::initializer_list<std::pair<std::string_view, std::string_view>> members,
          const json::Value* draft = nullptr) {
  // Builds everything with the payload's own allocator. RapidJSON values do not own their memory
  // independently, so the draft's members are deep-copied and the payload stays valid after the
  // draft is gone.
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", op, allocator);
  for (const auto& [name, value] : members)
    json::setMember(payload, name, value, allocator);
  // Without a draft the payload holds `op` and the named members alone, as for a delete. A given
  // draft must be a JSON object, since GetObject requires one.
  if (draft)
    for (const auto& member : draft->GetObject())
      json::setMember(payload, json::asStringView(member.name),
                      json::deepCopy(member.value, allocator), allocator);
  return payload;
}

// Where the sheet goes after a change: back to the reconcile dialog of an itemized entry, else
// closed.
std::string nextAfter(const SheetState& state) {
  // Editing an itemized entry carries `pool`, adding one carries `untracked`; both name the same
  // kind of entry to return to. With neither the result is empty text, which closes the sheet.
  const std::string& pool = !state.pool.empty() ? state.pool : state.untracked;
  if (pool.empty()) return {};
  SheetState reconcile;
  reconcile.sheet = true;
  reconcile.mode = SheetMode::Reconcile;
  reconcile.id = pool;
  // Passing the original stamp on keeps the entries itemized earlier in this round in the dialog's
  // list.
  reconcile.since = state.since;
  return "/add?" + sheetQuery(reconcile);
}

// Names the input to focus after a refusal, using the first error recorded. A payment whose first
// error is on `amount` gives "txn-amount", a transfer "transfer-amount"; without errors the text
// is empty and no focus is set.
std::string firstErrorInput(const FormErrors& errors, bool transfer) {
  if (errors.fields().empty()) return {};
  const std::string& field = errors.fields().front().first;
  if (field == "splits") return "txn-splits";
  return fieldInputId(transfer, field);
}

// Applies the form's changes in a fixed order: type switch, split and parts, then the intent.
// Intents other than a new category, an entry action or a save fall through to a plain redraw with
// the adjusted input.
EntryPages::Reply EntryPages::postTransaction(const web::PageRequest& page, SheetState state,
                                              std::string_view intent,
                                              const web::Parameters& fields) {
  TransactionInput input = postedTransaction(fields);
  const operations::FinanceData data = page.services.household.data();
  const EntryHousehold household = entryHousehold(data);
  const FormPurpose purpose = purposeOf(state, household);

  // Switching the type clears what belonged to the old one.
  const std::string_view shownType = parameterOf(fields, "shownType");
  if (!shownType.empty() && shownType != input.type) {
    const std::string type = input.type;
    // The posted type is already the new one, so the old one is put back first; switchType then
    // sees the type being left on the input and the type chosen as its argument.
    input.type = std::string(shownType);
    switchType(input, type);
  }
  // Ticking the split box posts no parts yet, so the first refresh creates them.
  if (input.split && input.parts.empty()) startSplit(input);
  if (intent == "addPart") input.parts.push_back({});
  if (intent.starts_with("removePart:")) {
    // The number follows the 11 characters of "removePart:", so "removePart:2" removes the third
    // part. An index past the end is ignored.
    const std::size_t index = std::strtoul(std::string(intent.substr(11)).c_str(), nullptr, 10);
    if (index < input.parts.size()) input.parts.erase(input.parts.begin() + index);
  }
  // Going back from the free-text category clears its description too, so the old text cannot
  // stick to the category picked next.
  if (intent == "otherBack") {
    input.category.clear();
    input.description.clear();
  }

  std::optional<web::Toast> toast;
  // Creates the category in the settings and selects it in the form, without saving the entry. On
  // a refusal the dialog is drawn open again with what was typed.
  if (intent == "newCategory") {
    CategoryDialog dialog;
    dialog.target = std::string(parameterOf(fields, "catFor"));
    dialog.input = {std::string(parameterOf(fields, "catName")),
                    std::string(parameterOf(fields, "catGroup")),
                    std::string(parameterOf(fields, "catNewGroup")),
                    dialog.target == "main" && input.type == "income"};
    NewCategory created = newCategory(dialog.input, household);
    if (!created.errors.empty()) {
      dialog.open = true;
      dialog.errors = std::move(created.errors);
      return transaction(page, state, std::move(input), {}, {}, std::move(dialog));
    }
    // An empty patch means there is nothing to store in the settings, so the name is selected
    // without running an operation.
    if (created.patch.MemberCount() > 0) {
      const Outcome saved = run(page, "settings", created.patch, toast);
      if (!saved.ok) {
        dialog.open = true;
        dialog.errors.add("name", saved.error.message);
        Reply reply = transaction(page, state, std::move(input), {}, {}, std::move(dialog));
        reply.toast = toast;
        return reply;
      }
    }
    // `target` says which picker opened the dialog: "main" for the entry itself, otherwise the
    // index of a split part. The description is cleared because it belonged to the category being
    // replaced.
    if (dialog.target == "main") {
      input.category = created.name;
      input.description.clear();
      input.group = created.group;
    } else if (const std::size_t index = std::strtoul(dialog.target.c_str(), nullptr, 10);
               index < input.parts.size()) {
      input.parts[index].category = created.name;
      input.parts[index].description.clear();
    }
    Reply reply = transaction(page, state, std::move(input), {});
    reply.toast = toast;
    return reply;
  }

  // These intents act on the stored entry and ignore the typed fields. All but "confirm" remove an
  // entry: "delete" with a pool runs "unitemize" with both ids, the rest run a plain "delete".
  if (intent == "delete" || intent == "confirm" || intent == "reject" || intent == "done") {
    json::Document payload;
    std::string_view op = intent == "confirm" ? "confirm" : "delete";
    if (intent == "delete" && !state.pool.empty())
      payload = payloadOf("unitemize", {{"untrackedId", state.pool}, {"id", state.id}});
    else
      payload = payloadOf(op, {{"id", state.id}});
    const Outcome outcome = run(page, "transactions", payload, toast);
    Reply reply = outcome.ok ? entryPoint(page, state) : entryPoint(page, state);
    reply.toast = toast;
    // Only "delete" may lead back to the reconcile dialog; the other three close the sheet. After
    // a failure `next` stays unset, so the sheet remains open.
    if (outcome.ok) reply.next = intent == "delete" ? nextAfter(state) : std::string();
    return reply;
  }

  if (intent != "save") {
    FormErrors errors;
    // Once a save has been refused, each redraw checks the input again so that messages disappear
    // as fields are put right. Before that first attempt an unfinished form shows no errors.
    if (state.failed) errors = submitTransaction(input, household, purpose).errors;
    return transaction(page, state, std::move(input), errors);
  }

  TransactionSubmission submission = submitTransaction(input, household, purpose);
  if (!submission.ok()) {
    state.failed = true;
    // Taken before `input` is moved into the redraw, along with the failed mark that turns on the
    // re-checking above.
    const std::string focus = firstErrorInput(submission.errors, false);
    return transaction(page, state, std::move(input), submission.errors, focus);
  }
  json::Document payload;
  // The order of these cases matters. An entry added to an untracked amount is "itemize", a
  // changed one with a pool is "reitemize", and a plain edit comes after them because an entry
  // with a pool is being edited too.
  if (!state.untracked.empty()) {
    payload = payloadOf("itemize", {{"untrackedId", state.untracked}});
    // "itemize" takes a list of drafts, so the single draft of this form is wrapped in an array.
    json::Value drafts(rapidjson::kArrayType);
    drafts.PushBack(json::deepCopy(submission.draft, payload.GetAllocator()),
                    payload.GetAllocator());
    json::setMember(payload, "drafts", std::move(drafts), payload.GetAllocator());
  } else if (!state.pool.empty()) {
    payload =
        payloadOf("reitemize", {{"untrackedId", state.pool}, {"id", state.id}}, &submission.draft);
  } else if (purpose.editing) {
    payload = payloadOf("update", {{"id", state.id}}, &submission.draft);
  } else {
    payload = payloadOf("create", {}, &submission.draft);
  }
  const Outcome outcome = run(page, "transactions", payload, toast);
  if (!outcome.ok) {
    // The form stays as it was; a refusal with a field shows under it too.
    FormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    state.failed = true;
    Reply reply =
        transaction(page, state, std::move(input), errors, firstErrorInput(errors, false));
    reply.toast = toast;
    return reply;
  }
  // A fresh form for the next entry; the sheet closes or moves on.
  SheetState fresh = state;
  fresh.failed = false;
  // The saved entry must not be opened again as the next form, so an edit becomes a new entry
  // without an id.
  if (fresh.mode == SheetMode::Edit) {
    fresh.mode = SheetMode::New;
    fresh.id.clear();
  }
  Reply reply = entryPoint(page, fresh);
  reply.toast = toast;
  // Uses the state that was posted, whose pool or untracked id decides whether the sheet returns
  // to the reconcile dialog.
  reply.next = nextAfter(state);
  return reply;
}

// Same shape as postTransaction with fewer intents: remove a listed transfer, save, or redraw.
EntryPages::Reply EntryPages::postTransfer(const web::PageRequest& page, SheetState state,
                                           std::string_view intent, const web::Parameters& fields) {
  TransferInput input = postedTransfer(fields);
  const operations::FinanceData data = page.services.household.data();
  const EntryHousehold household = entryHousehold(data);
  std::optional<web::Toast> toast;

  if (intent.starts_with("removeTransfer:")) {
    const std::string id(intent.substr(15));
    // The outcome needs no handling here, since run puts success or failure into the toast and the
    // form is drawn again either way.
    run(page, "accounts", payloadOf("deleteTransfer", {{"id", id}}), toast);
    Reply reply = transfer(page, state, input, {});
    reply.toast = toast;
    return reply;
  }
  if (intent != "save") {
    // Without a posted date the whole input is replaced by a new one dated today for the state's
    // account.
    if (input.date.empty()) input = newTransferInput(household, localToday(), state.account);
    FormErrors errors;
    if (state.failed) errors = submitTransfer(input, household).errors;
    return transfer(page, state, input, errors);
  }
  TransferSubmission submission = submitTransfer(input, household);
  if (!submission.ok()) {
    state.failed = true;
    return transfer(page, state, input, submission.errors,
                    firstErrorInput(submission.errors, true));
  }
  const Outcome outcome =
      run(page, "accounts", payloadOf("addTransfer", {}, &submission.draft), toast);
  if (!outcome.ok) {
    FormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    errors.closeWithGeneral();
    state.failed = true;
    Reply reply = transfer(page, state, input, errors, firstErrorInput(errors, true));
    reply.toast = toast;
    return reply;
  }
  // The stand-alone form stays open with the amounts and the note cleared.
  state.failed = false;
  // Accounts, date and fee side are kept, which makes it quick to log several transfers between
  // the same accounts.
  input.amount.clear();
  input.toAmount.clear();
  input.fee.clear();
  input.note.clear();
  Reply reply = transfer(page, state, input, {});
  reply.toast = toast;
  // Inside the sheet a saved transfer closes it; on the page `next` stays unset.
  if (state.sheet) reply.next = std::string();
  return reply;
}

web::PageResult EntryPages::post(const web::PageRequest& page) {
  const web::Parameters fields = web::parseQuery(page.request.body);
  SheetState state = sheetStateFrom(fields);
  // A post without an intent, such as one caused by a changed field, redraws the form and saves
  // nothing.
  const std::string intent(parameterOf(fields, "intent").empty() ? std::string_view("refresh")
                                                                 : parameterOf(fields, "intent"));
  const std::string_view shown = parameterOf(fields, "shownForm");
  // `shownForm` names the form that was on screen and the state names the one now wanted. When
  // they differ the fields belong to the other form, so the intent is skipped, even "save", and
  // the failed mark is cleared.
  if (!shown.empty() && shown != (state.transfer ? "transfer" : "transaction")) {
    // The Transaction / Transfer toggle: the other form, new, on the date already chosen.
    state.failed = false;
    state.date = std::string(parameterOf(fields, "date"));
    return answer(page, state, entryPoint(page, state));
  }
  Reply reply = state.transfer ? postTransfer(page, state, intent, fields)
                               : postTransaction(page, state, intent, fields);
  return answer(page, state, std::move(reply));
}

} // namespace

void registerEntryPages(web::AppClient& client) {
  // Both handlers hold the same shared instance, which keeps it alive as long as either is
  // registered. It stores a reference to the client's mutations, so these must outlive the
  // handlers.
  auto pages = std::make_shared<EntryPages>(client.mutations());
  client.setPage("/add", [pages](const web::PageRequest& page) { return pages->get(page); });
  client.setPageAction("/add", [pages](const web::PageRequest& page) { return pages->post(page); });
}

} // namespace quorrel::entry
