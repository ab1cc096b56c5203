// Filling the account form's template.
#include "client/home/accounts/account_form_view.h"

#include "client/core/currencies.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/home/accounts/account_icons.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/sheet_links.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

namespace quorrel::accounts {
namespace {

// Fills one template for both steps of the account form and for the locked view of an account that
// may not be edited. accountFormPanel sets the shared data, then lets kindCurrencyStep or
// detailsStep add to that data and to a list of carried hidden fields. Those fields keep the
// form's state between requests: postedAccountInput rebuilds the input from the posted fields
// alone, so a value a step neither shows nor carries is lost. The carried list goes into the data
// last, once the step has added to it.
constexpr std::string_view kTemplate = "home/accounts/account_form.html";

// Kinds without examples of their own, and an empty kind, get the neutral wording at the end.
std::string_view namePlaceholder(std::string_view kind) {
  if (kind == "bank") return "Schwab Banking, PNC…";
  if (kind == "savings") return "Marcus Savings, Ally…";
  if (kind == "brokerage") return "Vanguard, Schwab…";
  if (kind == "card") return "Chase Sapphire, Amex Gold…";
  if (kind == "loan") return "BMW Finance, mortgage…";
  if (kind == "asset") return "Family home, Honda Civic, jewelry…";
  return "Account label";
}

// A brokerage's balance is only its uninvested cash, because the invested part has a field of its
// own, investmentValue.
std::string_view balanceLabel(std::string_view kind) {
  if (owesMoney(kind)) return "Amount currently owed";
  if (kind == "brokerage") return "Cash balance (uninvested)";
  if (kind == "asset") return "Current value";
  return "Current balance";
}

web::ViewData hidden(std::string_view name, std::string_view value) {
  return web::ViewData().set("name", name).set("value", value);
}

// Whether the brokerage holds active positions: its kind may not change then.
bool holdsPositions(const AccountsContext& context, std::string_view accountId) {
  // Inactive holdings are passed over, so they do not stand in the way of a change of kind.
  for (const json::Value& holding : context.data.holdings().GetArray())
    if (operations::isActiveRecord(holding) &&
        json::stringMember(holding, "accountId") == accountId)
      return true;
  return false;
}

web::ViewData errorData(const AccountFormErrors& errors) {
  web::ViewData data;
  for (const auto& [name, message] : errors.fields()) {
    // Messages are keyed by the form's own field name, which is the id without its prefix:
    // "openingBalance" becomes "account-balance" and then "balance". The cut relies on
    // accountFieldId putting "account-" in front of each id.
    const std::string id = accountFieldId(name);
    data.set(id.substr(std::string_view("account-").size()), message);
  }
  return data;
}

// The kind and the currency are this step's own choices, so they are missing from the carried
// fields below on purpose; carrying them too would post each name twice.
void kindCurrencyStep(const AccountsContext& context, const AccountFormInput& input,
                      web::ViewData& data, web::ViewData& carried) {
  web::ViewData kinds = web::ViewData::list();
  for (std::string_view kind : kFormKinds)
    kinds.push(web::ViewData()
                   .set("value", kind)
                   .set("label", formKindLabel(kind))
                   .set("iconHtml", accountIconSvg(kind))
                   .set("checked", input.kind == kind));
  data.set("kinds", std::move(kinds));
  const std::string& home = context.home();
  const std::string& foreign = context.foreign();
  if (!foreign.empty()) {
    // Home is checked for anything but the foreign currency. With USD as home and EUR as foreign,
    // an empty input or GBP still leaves USD checked, so the form does not open without a choice.
    web::ViewData choices = web::ViewData::list();
    for (const std::string* code : {&home, &foreign})
      choices.push(web::ViewData()
                       .set("value", *code)
                       .set("label", *code + " · " + describeCurrency(*code).name)
                       .set("checked", input.currency == *code ||
                                           (code == &home && input.currency != foreign)));
    data.set("trackedCurrencies", std::move(choices))
        .set("trackedNote", "You track " + home + " and " + foreign +
                                ". Change your currencies in Settings to use another.");
  } else {
    // With no foreign currency yet, the whole table is on offer, since the choice made here may
    // set it.
    web::ViewData options = web::ViewData::list();
    for (const Currency& currency : currencyTable())
      options.push(
          web::ViewData()
              .set("value", currency.code)
              .set("label", std::string(currency.code) + " · " + std::string(currency.name))
              .set("selected", input.currency == currency.code));
    data.set("allCurrencies", std::move(options));
    // An empty, unknown or home currency gets no note, as none of them would become the foreign
    // one.
    if (!input.currency.empty() && input.currency != home && isKnownCurrency(input.currency))
      data.set("foreignNote", input.currency + " becomes your foreign currency.");
  }
  // What was typed on the details stays with the form while the first step shows.
  for (const auto& [name, value] :
       std::initializer_list<std::pair<std::string_view, const std::string*>>{
           {"name", &input.name},
           {"balance", &input.balance},
           {"investmentValue", &input.investmentValue},
           {"creditLimit", &input.creditLimit},
           {"apr", &input.apr},
           {"statementDay", &input.statementDay},
           {"termMonths", &input.termMonths},
           {"minimumPayment", &input.minimumPayment},
           {"originatedOn", &input.originatedOn},
           {"linkedAssetId", &input.linkedAssetId},
           {"institution", &input.institution},
           {"newInstitution", &input.newInstitution},
           {"assetClass", &input.assetClass},
           {"growthRate", &input.growthRate},
           {"note", &input.note}})
    if (!value->empty()) carried.push(hidden(name, *value));
  // Carries the switch when it is off. postedAccountInput sees projectionsShown without
  // countInProjections and reads that as off; when the switch is on, nothing is carried and the
  // default of true holds.
  if (!input.countInProjections) {
    carried.push(hidden("projectionsShown", "1"));
  }
}

// The typed details are set whatever the kind, and the kind flags tell the template which account
// it is drawing. Choice lists are built only for the kinds that use them.
void detailsStep(const AccountsContext& context, const AccountFormInput& input, web::ViewData& data,
                 web::ViewData& carried) {
  const std::string& kind = input.kind;
  const bool editing = !input.editing.empty();
  // An empty currency falls back to home. The code settled here is also the one carried, so what
  // the summary shows is what a submit sends.
  const std::string currency = input.currency.empty() ? context.home() : input.currency;
  data.set("isCard", kind == "card")
      .set("isLoan", kind == "loan")
      .set("isAsset", kind == "asset")
      .set("isBrokerage", kind == "brokerage")
      .set("kindSummary", std::string(formKindLabel(kind)) + " · " + currency)
      .set("kindIconHtml", accountIconSvg(kind))
      .set("namePlaceholder", namePlaceholder(kind))
      .set("balanceLabel", balanceLabel(kind))
      .set("currency", currency)
      .set("name", input.name)
      .set("balance", input.balance)
      .set("investmentValue", input.investmentValue)
      .set("creditLimit", input.creditLimit)
      .set("apr", input.apr)
      .set("statementDay", input.statementDay)
      .set("termMonths", input.termMonths)
      .set("minimumPayment", input.minimumPayment)
      .set("originatedOn", input.originatedOn)
      .set("growthRate", input.growthRate)
      .set("countInProjections", input.countInProjections)
      .set("note", input.note)
      .set("newInstitution", input.newInstitution)
      .set("addingInstitution", input.institution == kNewInstitution);
  carried.push(hidden("currency", currency));
  if (editing && kind != "asset" && kind != "cash")
    data.set("balanceHint", "The balance before the first entry recorded here.");

  // An edited account may change kind among a few, and a brokerage only without positions.
  bool kindChoice = false;
  // A new account gets no choice here, because its kind was picked on the first step or preset.
  if (editing && isChangeableKind(kind)) {
    if (kind == "brokerage" && holdsPositions(context, input.editing)) {
      // kindChoice stays false in this branch, so the current kind is still carried as a hidden
      // field further down.
      data.set("kindLocked",
               "Move or remove this account's holdings (Portfolio tab) before changing its type.");
    } else {
      kindChoice = true;
      web::ViewData kinds = web::ViewData::list();
      for (std::string_view choice : kChangeableKinds)
        kinds.push(web::ViewData()
                       .set("value", choice)
                       .set("label", formKindLabel(choice))
                       .set("selected", choice == kind));
      data.set("kindChoices", std::move(kinds)).set("hasKindChoice", true);
    }
  }
  // The kind must be posted exactly once, by the choice or by this field. With neither it would
  // come back empty; with both, field() would take whichever came first.
  if (!kindChoice) carried.push(hidden("kind", kind));

  if (kind != "asset") {
    web::ViewData institutions = web::ViewData::list();
    // Starts out true for no institution and for a new name, so that no listed name is selected in
    // those cases.
    bool matched = input.institution.empty() || input.institution == kNewInstitution;
    for (const std::string& name : institutionNames(context.data.accounts(), context.locale())) {
      // Compared without case, as institutionNames does when it drops repeats: a carried "ally"
      // selects a listed "Ally" instead of adding a second entry.
      const bool selected = !matched && jsLowerCase(name) == jsLowerCase(input.institution);
      matched = matched || selected;
      institutions.push(
          web::ViewData().set("value", name).set("label", name).set("selected", selected));
    }
    // A name typed before (carried back from step 1) that is not in the list yet.
    if (!matched)
      institutions.push(web::ViewData()
                            .set("value", input.institution)
                            .set("label", input.institution)
                            .set("selected", true));
    data.set("institutions", std::move(institutions))
        .set("noInstitution", input.institution.empty());
  }
  if (kind == "loan") {
    web::ViewData assets = web::ViewData::list();
    // Only active assets are offered. The row's id is the value posted, and submitAccount stores
    // it as linkedAssetId.
    for (const AccountRow& row : context.rows)
      if (row.active && row.kind == "asset")
        assets.push(web::ViewData()
                        .set("value", row.id)
                        .set("label", row.name)
                        .set("selected", row.id == input.linkedAssetId));
    data.set("assets", std::move(assets));
  }
  if (kind == "asset") {
    web::ViewData classes = web::ViewData::list();
    // The empty value is a real choice: submitAccount then leaves assetClass out of the draft.
    for (const auto& [value, label] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"", "Unspecified"},
             {"property", "Property"},
             {"vehicle", "Vehicle"},
             {"valuable", "Valuable"},
             {"other", "Other"}})
      classes.push(web::ViewData()
                       .set("value", value)
                       .set("label", label)
                       .set("selected", input.assetClass == value));
    data.set("assetClasses", std::move(classes));
  }
}

} // namespace

// The validator names fields as the record does, and two of those names differ from the form's.
// Other fields share one name, so "apr" gives "account-apr". A new field whose names differ needs
// a case here, or its message misses its input.
std::string accountFieldId(std::string_view field) {
  if (field == "openingBalance") return "account-balance";
  if (field == "institutionName") return "account-institution";
  return "account-" + std::string(field);
}

web::Html accountFormPanel(const AccountsContext& context, const AccountFormPanel& panel) {
  const AccountFormInput& input = panel.input;
  const bool editing = !input.editing.empty();
  const bool details = input.step == AccountFormStep::Details;
  web::ViewData data;
  web::ViewData carried = web::ViewData::list();
  carried.push(hidden("panel", "form"));
  // postedAccountInput looks for exactly "details"; any other text brings back the first step.
  carried.push(hidden("step", details ? "details" : "kindCurrency"));
  if (editing) carried.push(hidden("editing", input.editing));
  // These flags are carried only when set, since a missing one reads back as false.
  if (input.presetKind) carried.push(hidden("presetKind", "1"));
  if (input.failed) carried.push(hidden("failed", "1"));

  std::string title = editing   ? "Edit account"
                      : details ? "New account · 2 of 2"
                                : "New account · 1 of 2";
  data.set("title", title)
      .set("editing", editing)
      .set("details", details)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("errors", errorData(panel.errors))
      .set("generalError", panel.errors.general())
      .set("failed", input.failed);
  if (!panel.focus.empty()) data.set("focus", panel.focus);

  if (editing) {
    // The row may be missing, for instance when the id is not among the context's rows. The form
    // is then still drawn, but without the delete and archive links.
    const AccountRow* row = context.row(input.editing);
    if (row && !context.canEdit(*row)) {
      // The locked view returns before either step runs, so it has to hand over the carried list
      // here itself.
      data.set("locked", true).set("carried", std::move(carried));
      return context.page.services.templates.render(kTemplate, data);
    }
    if (row) {
      data.set("deleteQuery", dialogQuery("delete", row->id));
      // Archiving is offered only for an active account that is not cash, while deleting is open
      // to any account that may be edited.
      if (row->active && !row->isCash) data.set("archiveQuery", dialogQuery("archive", row->id));
    }
  }
  if (details)
    detailsStep(context, input, data, carried);
  else
    kindCurrencyStep(context, input, data, carried);
  // Must follow the step, which still adds to the list; the move leaves nothing usable in it
  // afterwards.
  data.set("carried", std::move(carried));
  return context.page.services.templates.render(kTemplate, data);
}

} // namespace quorrel::accounts
