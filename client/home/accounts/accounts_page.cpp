// Answering /accounts: the page and its views, the sheet's panels, and the forms they post.
#include "client/home/accounts/accounts_page.h"

#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/shared_household.h"
#include "client/home/accounts/account_dialogs.h"
#include "client/home/accounts/account_form.h"
#include "client/home/accounts/account_form_view.h"
#include "client/home/accounts/account_history.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/accounts_overview.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/payoff_panel.h"
#include "client/home/accounts/sheet_links.h"
#include "client/home/display/typed_amounts.h"
#include "client/web/app_client.h"
#include "client/web/mutation_messages.h"
#include "client/web/template_renderer.h"
#include "client/web/toasts.h"
#include "client/web/url_encoding.h"

#include <cmath>

namespace quorrel::accounts {
namespace {

// Answers reads and form posts for the accounts page. A read is routed to a sheet panel, an
// account's history or the overview, and a post goes by its panel field to the matching method of
// the page's state. Panel requests produce a Reply, which becomes HTML plus a trigger header
// carrying the toast and the done event. Changes go through State::run, which needs the mutations
// pointer that post() sets first. The state outlives a request so that the currency converter can
// be reused.
constexpr std::string_view kDoneEvent = "quorrel:account-done";

// The first match wins when a name is repeated. A missing name and an empty value both give an
// empty text, so callers cannot tell them apart.
std::string parameter(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// Where the page goes once a form is done; every member is ASCII (addresses are encoded).
struct Done {
  // Empty members are left out of the event, so a Done with nothing set still fires and sends {}.
  std::string next;
  std::string go;
  std::string leave;
};

// The parts are independent: a refused form has a toast and no done, while a finished delete has
// both and an empty panel.
struct Reply {
  web::Html panel;
  std::optional<web::Toast> toast;
  std::optional<Done> done;
};

// Joins the toast and the done event into one JSON object, because both travel in the same header.
// The toast's trigger must itself be an object for this to work.
std::string triggerHeader(const Reply& reply) {
  std::string header = reply.toast ? web::toastTrigger(*reply.toast) : std::string("{}");
  if (!reply.done) return header;
  json::Document event(rapidjson::kObjectType);
  auto& allocator = event.GetAllocator();
  if (!reply.done->next.empty()) json::setMember(event, "next", reply.done->next, allocator);
  if (!reply.done->go.empty()) json::setMember(event, "go", reply.done->go, allocator);
  if (!reply.done->leave.empty()) json::setMember(event, "leave", reply.done->leave, allocator);
  // The closing brace is taken off and the event spliced in before a new one. A bare "{}" shrinks
  // to "{", whose length of 1 means no comma is needed; a longer text already has a member and
  // gets one.
  header.pop_back();
  if (header.size() > 1) header += ",";
  header += "\"" + std::string(kDoneEvent) + "\":" + json::stringify(event) + "}";
  return header;
}

// Refused forms go out with status 200 as well, since htmx by default swaps in only successful
// responses and the redrawn panel has to reach the page.
web::PageResult answer(Reply reply) {
  web::Response response = web::htmlResponse(200, reply.panel.markup());
  if (reply.toast || reply.done) response.setHeader("HX-Trigger", triggerHeader(reply));
  web::PageResult result;
  result.answer = std::move(response);
  return result;
}

web::Html gonePanel() {
  return web::Html("<div class=\"account-panel\" id=\"account-panel\"><h2 class=\"entry-title\" "
                   "id=\"account-title\">Account</h2><p class=\"entry-empty\">This account is no "
                   "longer here.</p></div>");
}

// A typed number for an operation: the number, or text no reading takes for one, so the
// operation refuses it with its own message.
json::Value typedValue(std::string_view text, std::string_view locale, json::Allocator& allocator) {
  const display::TypedNumber number = display::readTypedNumber(text, locale);
  // JSON has no form for infinity or NaN, so those become text too. An empty field stays empty,
  // which lets the operation tell a missing number from a malformed one.
  if (!number.readable() || !std::isfinite(number.value))
    return json::makeString(text.empty() ? "" : "not a number", allocator);
  return json::Value(number.value);
}

// The start shared by the operations on one existing account. Members added later must use this
// document's own allocator.
json::Document payload(std::string_view op, std::string_view id) {
  json::Document document(rapidjson::kObjectType);
  json::setMember(document, "op", op, document.GetAllocator());
  json::setMember(document, "id", id, document.GetAllocator());
  return document;
}

} // namespace

struct AccountsPage::State {
  // Set while a post is answered.
  operations::Mutations* mutations = nullptr;
  // The document the converter was built from. Holding it keeps its address from being reused, so
  // a different document can never pass for this one in the pointer comparison below.
  std::shared_ptr<const json::Document> document;
  std::unique_ptr<display::CurrencyConverter> converter;

  // The converter reads every transaction to build the rate timeline: it is built once for each
  // household the page sees.
  const display::CurrencyConverter& converterFor(const operations::FinanceData& data) {
    // Compares the document pointers, not their contents: a new document rebuilds the converter
    // even if its figures are the same. The first test covers the very first call, when both
    // pointers may be null.
    if (!converter || document != data.document()) {
      document = data.document();
      converter = std::make_unique<display::CurrencyConverter>(display::householdMoneyOf(
          document ? static_cast<const json::Value&>(*document) : json::emptyObject()));
    }
    // The reference holds only until the next rebuild, so a context made from it must not be kept
    // beyond its request.
    return *converter;
  }

  // On a refusal the result stays an empty object and the error carries the message and, where
  // known, the field.
  struct Outcome {
    bool ok = false;
    json::Document result{rapidjson::kObjectType};
    operations::MutationError error;
  };
  // Posts one operation and writes its message into the caller's toast. On success the toast is
  // replaced only when there is a message for the operation, so one left by an earlier run can
  // remain.
  Outcome run(const json::Value& body, std::optional<web::Toast>& toast) {
    operations::MutationOutcome outcome = mutations->postMutation("/api/accounts", body);
    Outcome result;
    result.ok = outcome.ok;
    result.error = std::move(outcome.error);
    if (!outcome.ok) {
      // The error has been moved into the result by now, so its message must be read from there.
      toast = web::Toast{web::ToastTone::Error, result.error.message};
      return result;
    }
    result.result = std::move(outcome.result);
    // The success message may draw on the operation's result, which is why the result is stored
    // first.
    if (auto message = web::successMessage("accounts", body, result.result))
      toast = web::Toast{web::ToastTone::Success, std::move(*message)};
    return result;
  }

  Reply sheetPanel(const AccountsContext& context, const web::Parameters& parameters);
  Reply postForm(const AccountsContext& context, const web::Parameters& fields);
  Reply postArchive(const AccountsContext& context, const AccountRow& row,
                    const web::Parameters& fields);
  Reply postDelete(const AccountsContext& context, const AccountRow& row);
  Reply postReconcile(const AccountsContext& context, const AccountRow& row,
                      const web::Parameters& fields, bool cash);
  Reply postValue(const AccountsContext& context, const AccountRow& row,
                  const web::Parameters& fields, bool remove);
};

// Dialogs and the edit form need an existing account, and an id without a row gives the panel
// saying it is gone. Everything else opens the form for a new account.
Reply AccountsPage::State::sheetPanel(const AccountsContext& context,
                                      const web::Parameters& parameters) {
  const std::string dialog = parameter(parameters, "dialog");
  const std::string id = parameter(parameters, "id");
  if (!dialog.empty() || parameter(parameters, "form") == "edit") {
    const AccountRow* row = context.row(id);
    if (!row) return {gonePanel(), std::nullopt, std::nullopt};
    // Empty fields stand for a dialog just opened, before the person has chosen anything.
    if (dialog == "archive")
      return {archiveDialog(context, *row, archiveChoices(context, *row, {})), {}, {}};
    if (dialog == "delete") return {deleteDialog(context, *row), {}, {}};
    if (dialog == "reconcile")
      return {reconcileDialog(context, *row, prefilledStatement(context, *row)), {}, {}};
    if (dialog == "cash") return {cashDialog(context, *row, {}), {}, {}};
    // Reached for form=edit, and also for a dialog name that matches none of those above.
    const AccountFormInput input = editAccountInput(*row->account, context.locale());
    return {accountFormPanel(context, {input, {}, {}}), {}, {}};
  }
  const AccountFormInput input = newAccountInput(parameter(parameters, "kind"), context.home());
  return {accountFormPanel(context, {input, {}, {}}), {}, {}};
}

// Nothing of the form is kept between posts: its step, its values and whether a save has failed
// all come back in the fields and are drawn into the next panel.
Reply AccountsPage::State::postForm(const AccountsContext& context, const web::Parameters& fields) {
  AccountFormInput input = postedAccountInput(fields);
  const std::string intent = parameter(fields, "intent");
  const json::Value& settings = context.data.settings();
  const json::Value& accounts = context.data.accounts();
  // The account may have disappeared while its form was open. A new account has no editing id and
  // passes.
  if (!input.editing.empty() && !context.row(input.editing)) return {gonePanel(), {}, {}};

  if (intent == "continue") {
    AccountFormErrors errors;
    if (!isFormKind(input.kind)) errors.add("kind", "Choose an account kind.");
    if (errors.empty()) {
      input.step = AccountFormStep::Details;
      // Cleared so that the details step opens without errors; the redraw branch below checks the
      // fields again whenever this is set.
      input.failed = false;
      return {accountFormPanel(context, {input, {}, {}}), {}, {}};
    }
    return {accountFormPanel(context, {input, errors, "account-kind"}), {}, {}};
  }
  if (intent == "back") {
    input.step = AccountFormStep::KindCurrency;
    return {accountFormPanel(context, {input, {}, {}}), {}, {}};
  }
  // Any other intent only redraws, and so does a save posted from a step other than the details.
  if (intent != "save" || input.step != AccountFormStep::Details) {
    AccountFormErrors errors;
    // After a failed save each redraw checks the fields again, so a message goes away once its
    // field is corrected. Before the first save no errors are shown. Only the errors are used here
    // and nothing is posted.
    if (input.failed && input.step == AccountFormStep::Details)
      errors = submitAccount(input, settings, accounts, context.locale()).errors;
    return {accountFormPanel(context, {input, errors, {}}), {}, {}};
  }

  AccountSubmission submission = submitAccount(input, settings, accounts, context.locale());
  std::optional<web::Toast> toast;
  if (!submission.ok()) {
    input.failed = true;
    // The focus goes to the first field with an error, or nowhere when there is only a general
    // message.
    const std::string focus = submission.errors.fields().empty()
                                  ? std::string()
                                  : accountFieldId(submission.errors.fields().front().first);
    toast = web::Toast{web::ToastTone::Error, submission.errors.general()};
    return {accountFormPanel(context, {input, submission.errors, focus}), toast, {}};
  }
  json::Document body(rapidjson::kObjectType);
  auto& allocator = body.GetAllocator();
  json::setMember(body, "op", input.editing.empty() ? "create" : "update", allocator);
  if (!input.editing.empty()) json::setMember(body, "id", input.editing, allocator);
  // The draft's values live in its own document's memory, so they are copied with the body's
  // allocator before being added.
  for (const auto& member : submission.draft.GetObject())
    json::setMember(body, json::asStringView(member.name), json::deepCopy(member.value, allocator),
                    allocator);
  const Outcome outcome = run(body, toast);
  if (!outcome.ok) {
    // The operation can still refuse what the form's own check accepted. An error tied to a field
    // is shown there with a general line added; one without a field becomes the general message
    // itself and moves no focus.
    AccountFormErrors errors;
    errors.add(outcome.error.field, outcome.error.message);
    if (!outcome.error.field.empty()) errors.add("", kFillRequiredFields);
    input.failed = true;
    const std::string focus =
        outcome.error.field.empty() ? std::string() : accountFieldId(outcome.error.field);
    return {accountFormPanel(context, {input, errors, focus}), toast, {}};
  }
  return {accountFormPanel(context, {input, {}, {}}), toast, Done{}};
}

Reply AccountsPage::State::postArchive(const AccountsContext& context, const AccountRow& row,
                                       const web::Parameters& fields) {
  const ArchiveChoices choices = archiveChoices(context, row, fields);
  // Until a save arrives with choices that can be archived, the dialog is drawn again with the
  // current choices and no toast.
  if (parameter(fields, "intent") != "save" || !canArchive(context, choices))
    return {archiveDialog(context, row, choices), {}, {}};
  std::optional<web::Toast> toast;
  // The sale runs before the archiving, and a refused sale ends here with the account not
  // archived.
  if (choices.sold) {
    json::Document sale = payload("sellAsset", row.id);
    json::setMember(sale, "toAccountId", choices.proceedsTarget, sale.GetAllocator());
    // The proceeds are dereferenced without a test of their own, so canArchive has to turn down a
    // sale whose proceeds cannot be read.
    json::setMember(sale, "proceeds", *saleProceeds(context, choices), sale.GetAllocator());
    const Outcome sold = run(sale, toast);
    if (!sold.ok) return {archiveDialog(context, row, choices, sold.error.message), toast, {}};
  }
  json::Document body = payload("archive", row.id);
  auto& allocator = body.GetAllocator();
  // Only targets that were chosen are sent; an empty one is left out instead of being passed on as
  // a blank account id.
  for (const auto& [name, target] :
       {std::pair<std::string_view, const std::string*>{"balanceTarget", &choices.balanceTarget},
        {"moveHoldingsTo", &choices.holdingsTarget},
        {"reassignBillsTo", &choices.billsTarget},
        {"reassignGoalsTo", &choices.goalsTarget}})
    if (!target->empty()) json::setMember(body, name, *target, allocator);
  const Outcome archived = run(body, toast);
  if (!archived.ok)
    return {archiveDialog(context, row, choices, archived.error.message), toast, {}};
  return {web::Html(), toast, Done{}};
}

Reply AccountsPage::State::postDelete(const AccountsContext& context, const AccountRow& row) {
  std::optional<web::Toast> toast;
  const Outcome outcome = run(payload("delete", row.id), toast);
  if (!outcome.ok) return {deleteDialog(context, row, outcome.error.message), toast, {}};
  Done done;
  // Names the history view of the deleted account, so a page showing it can move away.
  done.leave = historyAddress(row.id);
  return {web::Html(), toast, done};
}

Reply AccountsPage::State::postReconcile(const AccountsContext& context, const AccountRow& row,
                                         const web::Parameters& fields, bool cash) {
  const std::string typed = parameter(fields, "amount");
  // Stays true once a save has been tried, because the dialog is given the flag each time it is
  // drawn.
  const bool failed = parameter(fields, "failed") == "1" || parameter(fields, "intent") == "save";
  const auto draw = [&](std::string_view error) {
    return cash ? cashDialog(context, row, typed, error, failed)
                : reconcileDialog(context, row, typed, error, failed);
  };
  const CountedAmount amount = countedAmount(context, typed);
  const std::string_view refusal = cash ? "Enter the amount of cash you currently have on hand."
                                        : "Enter the balance your statement shows.";
  // While the person is still typing, the refusal appears only if an earlier save failed and the
  // amount still cannot be read.
  if (parameter(fields, "intent") != "save")
    return {draw(failed && !amount.value ? refusal : std::string_view()), {}, {}};
  std::optional<web::Toast> toast;
  if (!amount.value) {
    toast = web::Toast{web::ToastTone::Error, std::string(refusal)};
    return {draw(refusal), toast, {}};
  }
  json::Document body = payload(cash ? "reconcileCash" : "reconcile", row.id);
  auto& allocator = body.GetAllocator();
  if (cash) {
    json::setMember(body, "amount", *amount.value, allocator);
  } else {
    // A cash count is sent as typed, but a statement's figure first goes through statementBalance
    // for this account, and is dated today.
    json::setMember(body, "balance", statementBalance(row, *amount.value), allocator);
    json::setMember(body, "asOf", context.today, allocator);
  }
  const Outcome outcome = run(body, toast);
  if (!outcome.ok) return {draw(outcome.error.message), toast, {}};
  return {web::Html(), toast, Done{}};
}

Reply AccountsPage::State::postValue(const AccountsContext& context, const AccountRow& row,
                                     const web::Parameters& fields, bool remove) {
  const std::string date = parameter(fields, "date");
  const std::string typed = parameter(fields, "value");
  json::Document body = payload(remove ? "removeValuePoint" : "setValuePoint", row.id);
  auto& allocator = body.GetAllocator();
  json::setMember(body, "date", date, allocator);
  // Removing a point needs only its date. When setting one, an unreadable value is sent as text so
  // that the operation's own refusal comes back.
  if (!remove)
    json::setMember(body, "value", typedValue(typed, context.locale(), allocator), allocator);
  std::optional<web::Toast> toast;
  const Outcome outcome = run(body, toast);
  Done done;
  // Leads back to the account's history: after setting a value its date stays selected, after
  // removing one the date is blank. It is sent only when the operation succeeded.
  done.go = "/accounts?" + queryOf({{"account", row.id}, {"valueDate", remove ? "" : date}});
  if (outcome.ok) return {web::Html(), toast, done};
  // A removal has no form to draw again, so the toast alone reports the refusal.
  if (remove) return {web::Html(), toast, {}};
  // The value goes back exactly as typed, so the person can correct it instead of starting over.
  web::ViewData data;
  data.set("accountId", row.id)
      .set("currency", row.currency)
      .set("date", date)
      .set("today", context.today)
      .set("typedValue", typed)
      .set("error", outcome.error.message);
  return {context.page.services.templates.render("home/accounts/value_form.html", data), toast, {}};
}

AccountsPage::AccountsPage() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr can destroy State only where its full definition is visible.
AccountsPage::~AccountsPage() = default;

web::PageResult AccountsPage::render(const web::PageRequest& request) {
  const web::Parameters& parameters = request.request.parameters;
  // Handled before the context is built, so a redirect costs no reading of the household.
  if (parameter(parameters, "tab") == "overview")
    return web::PageResult::redirect(308, "/accounts");
  const AccountsContext context(request, state_->converterFor(request.services.household.data()));
  if (parameter(parameters, "sheet") == "1") return answer(state_->sheetPanel(context, parameters));

  const std::string accountId = parameter(parameters, "account");
  if (!accountId.empty()) {
    const AccountRow* row = context.row(accountId);
    // Only kinds that owe money have a payoff result. For other accounts the parameter is ignored
    // and the full history view follows.
    if (row && parameter(parameters, "payoff") == "1" && owesMoney(row->kind))
      return answer({payoffResult(context, *row, payoffFieldsFrom(parameters)), {}, {}});
    web::PageResult result;
    // An unknown id still gets a readable page, with status 404.
    result.content = row ? accountHistory(context, *row, parameters) : missingAccount(context);
    if (!row) result.status = 404;
    return result;
  }
  web::PageResult result;
  result.content =
      accountsOverview(context, parameter(parameters, "tab") == "portfolio" ? AccountsTab::Portfolio
                                                                            : AccountsTab::All);
  return result;
}

web::PageResult AccountsPage::post(const web::PageRequest& request,
                                   operations::Mutations& mutations) {
  // Must come before any call that leads to run(), which dereferences it. It is set anew on each
  // post, so run() should be reached only from here.
  state_->mutations = &mutations;
  const web::Parameters fields = web::parseQuery(request.request.body);
  const AccountsContext context(request, state_->converterFor(request.services.household.data()));
  const std::string panel = parameter(fields, "panel");
  // Comes before the account lookup because the form for a new account has no id to find.
  if (panel == "form") return answer(state_->postForm(context, fields));
  // Points into the context's rows, so it is valid only as long as this context.
  const AccountRow* row = context.row(parameter(fields, "id"));
  if (!row) {
    std::optional<web::Toast> gone = web::Toast{web::ToastTone::Error, "Account not found."};
    return answer({gonePanel(), gone, std::nullopt});
  }
  if (panel == "archive") return answer(state_->postArchive(context, *row, fields));
  if (panel == "delete") return answer(state_->postDelete(context, *row));
  if (panel == "reconcile") return answer(state_->postReconcile(context, *row, fields, false));
  if (panel == "cash") return answer(state_->postReconcile(context, *row, fields, true));
  if (panel == "value") return answer(state_->postValue(context, *row, fields, false));
  if (panel == "removeValue") return answer(state_->postValue(context, *row, fields, true));
  // Restoring has no dialog to redraw: a refusal sends an empty panel with the error toast and no
  // done event.
  if (panel == "restore") {
    std::optional<web::Toast> toast;
    const State::Outcome outcome = state_->run(payload("unarchive", row->id), toast);
    return answer({web::Html(), toast, outcome.ok ? std::optional<Done>(Done{}) : std::nullopt});
  }
  return answer({gonePanel(), std::nullopt, std::nullopt});
}

// Both handlers share one page object, so reads and posts use the same cached converter, and it
// lives as long as either handler does. The mutations are asked for at each post, not once at
// registration.
void registerAccountsPage(web::AppClient& client) {
  auto page = std::make_shared<AccountsPage>();
  client.setPage("/accounts",
                 [page](const web::PageRequest& request) { return page->render(request); });
  client.setPageAction("/accounts", [page, &client](const web::PageRequest& request) {
    return page->post(request, client.mutations());
  });
}

} // namespace quorrel::accounts
