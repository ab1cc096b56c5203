// Drawing the review's row details and its panels.
#include "client/money/import/review_panels.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_display.h"
#include "client/money/import/row_decisions.h"

#include <algorithm>
#include <cstdio>
#include <unicode/unistr.h>

namespace quorrel::statement {
namespace {

// The result points into the accounts value and is good only while that is unchanged. An empty id
// gives null at once, so a row with no account chosen can't match an account whose id is blank.
const json::Value* accountById(const json::Value& accounts, std::string_view id) {
  if (id.empty() || !accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

// A missing account and an account without a currency both take the fallback.
std::string currencyOf(const json::Value* account, std::string_view fallback) {
  const std::string_view currency = account ? json::stringMember(*account, "currency") : "";
  return std::string(currency.empty() ? fallback : currency);
}

// A typed amount as a person would write it again: no trailing zeros, empty for none.
std::string amountText(double amount) {
  // Written as a negated comparison so that NaN gives an empty text as well as zero and negative
  // amounts. 12.50 comes out as "12.5" and 1200 as "1200".
  if (!(amount > 0)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", amount);
  return text;
}

std::string fourDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// Builds the choices of an account list. The excluded account is the one the statement belongs to,
// since money can't be moved from an account to itself.
web::ViewData accountOptions(const json::Value& accounts, std::string_view selected, bool cashOnly,
                             std::string_view excluded) {
  web::ViewData list = web::ViewData::list();
  if (!accounts.IsArray()) return list;
  for (const json::Value& account : accounts.GetArray()) {
    const std::string_view id = json::stringMember(account, "id");
    const std::string_view kind = json::stringMember(account, "kind");
    // An inactive account is listed only when it is the one already selected, so the list can
    // still show the present choice. Accounts of kind "asset" are left out even then.
    if (id == excluded || (!isActiveAccount(account) && id != selected) || kind == "asset")
      continue;
    // This also drops a selected account that is not a cash account, so such a list shows no
    // selection.
    if (cashOnly && !isCashAccount(account)) continue;
    list.push(web::ViewData()
                  .set("id", id)
                  .set("name", json::stringMember(account, "name"))
                  .set("currency", json::stringMember(account, "currency"))
                  .set("selected", id == selected));
  }
  return list;
}

// Offers the sorted picker categories, with the label capitalized for display but the value left
// as stored, because the value is what gets posted and compared.
web::ViewData categoryList(const json::Value& settings, std::string_view type,
                           std::string_view locale, std::string_view selected) {
  web::ViewData list = web::ViewData::list();
  std::vector<std::string> names = pickerCategories(settings, type, locale);
  // A selected category that is no longer in the settings is added at the end; without it the list
  // would show another entry and posting the form would change the choice. The "other" category is
  // not brought back this way.
  if (!selected.empty() && !isOtherCategory(selected) &&
      std::find(names.begin(), names.end(), selected) == names.end())
    names.emplace_back(selected);
  for (const std::string& name : names)
    list.push(web::ViewData()
                  .set("value", name)
                  .set("label", capitalizeLabel(name))
                  .set("selected", name == selected));
  return list;
}

// Lowercases through ICU so that letters outside ASCII are matched too: "CAFÉ" and "café" give the
// same key, which a byte by byte conversion would not do.
std::string lowered(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toLower()
      .toUTF8String(out);
  return out;
}

} // namespace

// Any type but "income" means the spending list. ATM and "other" categories are left out, so a
// caller that wants to offer them has to add them itself, as settingsPanel does for ATM. Settings
// without the list give an empty result.
std::vector<std::string> pickerCategories(const json::Value& settings, std::string_view type,
                                          std::string_view locale) {
  std::vector<std::string> names;
  const json::Value* list =
      json::arrayMember(settings, type == "income" ? "incomeCategories" : "categories");
  if (list)
    for (const json::Value& name : list->GetArray()) {
      const std::string_view text = json::asStringView(name);
      // Names are compared exactly, so repeated entries are offered once while two that differ in
      // case both stay.
      if (!text.empty() && !isAtmCategory(text) && !isOtherCategory(text) &&
          std::find(names.begin(), names.end(), text) == names.end())
        names.emplace_back(text);
    }
  sortCategoriesForDisplay(names, locale);
  return names;
}

// Works out which questions a transfer or ATM row still has to answer. The other account is always
// asked for, the received amount only between two currencies, and the fee when cash or two
// currencies are involved. Other rows give an empty view. When a row carries both marks, the ATM
// wording and account are used.
web::ViewData rowDetails(const ReviewRow& row, const ReviewContext& context) {
  web::ViewData view;
  if (!row.isAtm && !row.isTransfer) return view;
  // The source is the statement's own account, whichever way the money moved. When it is not
  // found, the row's currency stands in for the account's.
  const json::Value* source = accountById(context.accounts, context.accountId);
  const std::string sourceCurrency = currencyOf(source, row.currency);
  const std::string otherId = row.isAtm ? row.toAccountId : row.transferAccountId;
  const json::Value* other = accountById(context.accounts, otherId);
  // Until another account is chosen its currency is taken to be the source's, so the row doesn't
  // count as crossing currencies and no received amount is asked for yet.
  const std::string otherCurrency = other ? currencyOf(other, sourceCurrency) : sourceCurrency;
  const bool cross = other && otherCurrency != sourceCurrency;
  // An ATM row counts as cash before its account is known, so its fee is asked for from the start.
  const bool cash = row.isAtm || (other && isCashAccount(*other));
  const MissingDetails missing = missingDetails(row, context.accounts, context.accountId);
  // The sign decides the wording: -50 reads "Transfer to" and 50 reads "Transfer from".
  const bool moneyOut = row.source.amount < 0;
  const std::string index = std::to_string(row.index);

  view.set("index", index)
      .set("otherLabel", row.isAtm  ? "Cash landed in"
                         : moneyOut ? "Transfer to"
                                    : "Transfer from")
      .set("otherPlaceholder", row.isAtm ? "Choose a cash account" : "Choose an account")
      .set("accounts", accountOptions(context.accounts, otherId, row.isAtm, context.accountId))
      .set("missingAccount", missing.account)
      .set("undoIntent", (row.isAtm ? "atmUndo:" : "transferUndo:") + index)
      .set("undoLabel", row.isAtm ? "Not an ATM withdrawal" : "Not a transfer");
  if (cross) {
    view.set("askReceived", true)
        .set("receivedLabel",
             std::string(row.isAtm ? "Cash received" : "Received") + " in " + otherCurrency)
        .set("received", amountText(row.toAmount))
        .set("missingReceived", missing.received);
    // Without a positive rate the view gets no "rate" member. For a transfer from a USD row to a
    // EUR account, a rate of 0.92 is shown as "0.9200 USD/EUR"; an ATM row shows the number alone.
    if (const double rate = rowRate(row); rate > 0)
      view.set("rate", row.isAtm ? fourDecimals(rate)
                                 : fourDecimals(rate) + " " + row.currency + "/" + otherCurrency);
  }
  if (cash || cross) {
    // The side matters only between two currencies; otherwise both names hold the same currency
    // and either branch gives the right label.
    const std::string feeCurrency = row.feeSide == FeeSide::Source ? sourceCurrency : otherCurrency;
    web::ViewData sides = web::ViewData::list();
    // cross can only be true when the other account was found, which is why it can be dereferenced
    // here. Within one currency the list of sides stays empty and hasFeeSides is false.
    if (cross) {
      const std::string sourceName(source ? json::stringMember(*source, "name") : "this account");
      const std::string otherName(json::stringMember(*other, "name"));
      sides.push(web::ViewData()
                     .set("value", "destination")
                     .set("label", "Charged on " + otherName + " (" + otherCurrency + ")")
                     .set("selected", row.feeSide == FeeSide::Destination));
      sides.push(web::ViewData()
                     .set("value", "source")
                     .set("label", "Charged on " + sourceName + " (" + sourceCurrency + ")")
                     .set("selected", row.feeSide == FeeSide::Source));
    }
    view.set("askFee", true)
        .set("feeLabel", "Fee amount in " + feeCurrency)
        .set("fee", amountText(row.fee))
        .set("noFee", row.noFee)
        .set("feeSides", std::move(sides))
        .set("hasFeeSides", cross)
        .set("missingFee", missing.fee);
  }
  // Set for every transfer and ATM row, including those whose received or fee question was not
  // drawn.
  view.set("missingAny", missing.any());
  return view;
}

// Draws each group under its position in flow.groups. readPostedGroupChoices finds the posted
// fields by that same number, so the order must not change in between.
web::ViewData smartAssignPanel(const ImportFlow& flow, const ReviewContext& context) {
  web::ViewData view;
  web::ViewData groups = web::ViewData::list();
  for (std::size_t index = 0; index < flow.groups.size(); ++index) {
    const PayeeGroup& group = flow.groups[index];
    // A group without a matching choice is drawn with default values rather than read past the end
    // of the list.
    const GroupChoice choice =
        index < flow.groupChoices.size() ? flow.groupChoices[index] : GroupChoice();
    const bool transfer = choice.mode == GroupMode::Transfer;
    groups.push(web::ViewData()
                    .set("index", std::to_string(index))
                    .set("label", group.label)
                    .set("count", std::to_string(group.rows.size()) + " rows")
                    .set("transfer", transfer)
                    .set("category", choice.category)
                    .set("categories", categoryList(context.settings, group.type, context.locale,
                                                    choice.category))
                    .set("placeholder", group.type == "income" ? "— Move from —" : "— Move to —")
                    .set("addLabel",
                         group.type == "income" ? "Add income category…" : "Add spend category…")
                    .set("accounts", accountOptions(context.accounts, choice.account, false,
                                                    context.accountId)));
  }
  // The flag lets the page say that nothing repeats instead of drawing an empty list.
  view.set("hasGroups", !flow.groups.empty()).set("groups", std::move(groups));
  return view;
}

// Shows the working rules from the flow, including edits that have been read back but not yet
// stored. Drawing leaves the rules unchanged.
web::ViewData settingsPanel(const ImportFlow& flow, const ReviewContext& context) {
  web::ViewData view;
  web::ViewData rules = web::ViewData::list();
  if (flow.rules.IsArray()) {
    std::size_t index = 0;
    for (const json::Value& rule : flow.rules.GetArray()) {
      // "index" counts from zero because the posted field names use it; "number" is taken after
      // the increment and counts from one for display. The first rule has index 0 and number 1.
      const std::string at = std::to_string(index++);
      const std::string_view field = json::stringMember(rule, "field");
      const std::string_view op = json::stringMember(rule, "op");
      // setCategory goes before category when a rule has both. readPostedRules writes the choice
      // to category and removes setCategory, so the next drawing shows what was chosen.
      std::string category(json::stringMember(rule, "setCategory"));
      if (category.empty()) category = std::string(json::stringMember(rule, "category"));
      // Every category a rule can set: spending, income, and the ATM mark.
      std::vector<std::string> names =
          pickerCategories(context.settings, "payment", context.locale);
      // A name found in both the spending and income lists is offered once.
      for (std::string& name : pickerCategories(context.settings, "income", context.locale))
        if (std::find(names.begin(), names.end(), name) == names.end())
          names.push_back(std::move(name));
      // pickerCategories leaves ATM categories out, so the mark has to be added by hand. It gets
      // its own label below because it is an abbreviation.
      names.emplace_back("atm");
      // A category the settings no longer list is still offered, so closing the panel doesn't
      // replace it in a rule nobody edited.
      if (!category.empty() && std::find(names.begin(), names.end(), category) == names.end())
        names.push_back(category);
      // Sorting waits until all the additions are in, so they take their place among the other
      // names.
      sortCategoriesForDisplay(names, context.locale);
      web::ViewData options = web::ViewData::list();
      for (const std::string& name : names)
        options.push(web::ViewData()
                         .set("value", name)
                         .set("label", name == "atm" ? std::string("ATM") : capitalizeLabel(name))
                         .set("selected", name == category));
      // There is no flag for "contains": it is the case where both "equals" and "regex" are false.
      rules.push(web::ViewData()
                     .set("index", at)
                     .set("number", std::to_string(index))
                     .set("payee", field == "payee")
                     .set("equals", op == "equals")
                     .set("regex", op == "regex")
                     .set("value", json::stringMember(rule, "value"))
                     .set("categories", std::move(options)));
    }
  }
  // Columns can be mapped only for a CSV statement; an OFX file, or no session, turns the option
  // off.
  view.set("rules", std::move(rules)).set("canMap", flow.session && !flow.session->isOfx());
  return view;
}

// Fills the dialog from what was already typed, and otherwise from the row or group that asked for
// the account. Typed values go first so that drawing the dialog again after an error or a change
// of type doesn't undo them.
web::ViewData newAccountDialog(const ImportFlow& flow, const ReviewContext& context) {
  auto typed = [&](std::string_view name) -> std::string {
    const auto found = flow.newAccountFields.find(name);
    return found == flow.newAccountFields.end() ? std::string() : found->second;
  };
  const std::string home(json::stringMember(context.settings, "homeCurrency").empty()
                             ? std::string_view("USD")
                             : json::stringMember(context.settings, "homeCurrency"));
  const std::string foreign(json::stringMember(context.settings, "foreignCurrency"));
  std::string currency = typed("rowNewCurrency");
  // With nothing typed, the currency is that of the row that asked, or of the first row in the
  // group that asked. Each index is checked before use, because the flow keeps it apart from the
  // rows and groups it refers to.
  if (currency.empty() && flow.session) {
    const std::vector<ReviewRow>& rows = flow.session->rows;
    if (flow.newAccountRow && *flow.newAccountRow < rows.size())
      currency = rows[*flow.newAccountRow].currency;
    else if (flow.newAccountGroup && *flow.newAccountGroup < flow.groups.size() &&
             !flow.groups[*flow.newAccountGroup].rows.empty() &&
             flow.groups[*flow.newAccountGroup].rows.front() < rows.size())
      currency = rows[flow.groups[*flow.newAccountGroup].rows.front()].currency;
  }
  // The last resort is the home currency, which is itself USD when the settings name none.
  if (currency.empty()) currency = home;
  std::string kind = typed("rowNewKind");
  const bool atmRow = flow.newAccountRow && flow.session &&
                      *flow.newAccountRow < flow.session->rows.size() &&
                      flow.session->rows[*flow.newAccountRow].isAtm;
  // An ATM row suggests a cash account, but only without a foreign currency, since the list below
  // doesn't offer "cash" when there is one.
  if (kind.empty() && atmRow && foreign.empty()) kind = "cash";

  web::ViewData types = web::ViewData::list();
  for (const auto& [value, label] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"bank", "Bank"},
           {"savings", "Savings"},
           {"cash", "Cash"},
           {"brokerage", "Brokerage"},
           {"card", "Credit card"},
           {"loan", "Loan"},
           {"other", "Other"}}) {
    // With a foreign currency set, cash can't be chosen as the type of a new account.
    if (value == "cash" && !foreign.empty()) continue;
    types.push(
        web::ViewData().set("value", value).set("label", label).set("selected", value == kind));
  }
  web::ViewData currencies = web::ViewData::list();
  for (const Currency& item : currencyTable()) {
    // With a foreign currency set, only the two tracked currencies are offered: home USD and
    // foreign EUR give just those two. Without one, the whole table is listed.
    if (!foreign.empty() && item.code != home && item.code != foreign) continue;
    currencies.push(web::ViewData()
                        .set("code", item.code)
                        .set("name", item.name)
                        .set("selected", item.code == currency));
  }
  // The institutions already named on the household's accounts, once each whatever their case.
  std::vector<std::string> institutions;
  // The lowercased keys are kept apart from the names shown, so the first spelling met is the one
  // offered: "North" followed by "NORTH" lists only "North".
  std::vector<std::string> seen;
  if (context.accounts.IsArray())
    for (const json::Value& account : context.accounts.GetArray()) {
      const std::string_view name = json::stringMember(account, "institutionName");
      if (name.empty()) continue;
      std::string key = lowered(name);
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      seen.push_back(std::move(key));
      institutions.emplace_back(name);
    }
  sortCategoriesForDisplay(institutions, context.locale);
  // "__add__" is the entry for typing a name that is not in the list. It matches no institution,
  // so none is selected, and addInstitution asks the page for the text field.
  const std::string institution = typed("rowNewInstitution");
  web::ViewData institutionList = web::ViewData::list();
  for (const std::string& name : institutions)
    institutionList.push(web::ViewData().set("name", name).set("selected", name == institution));
  web::ViewData view;
  view.set("types", std::move(types))
      .set("currencies", std::move(currencies))
      .set("cash", kind == "cash")
      .set("currency", currency)
      .set("name", typed("rowNewName"))
      .set("note", typed("rowNewNote"))
      .set("institutions", std::move(institutionList))
      .set("addInstitution", institution == "__add__")
      .set("institutionText", typed("rowNewInstitutionText"));
  // Explains the shortened currency list, so it appears under the same condition that shortens it.
  if (!foreign.empty())
    view.set("foreignLine", "You track " + home + " and " + foreign +
                                ". Change your currencies in Settings to use another.");
  return view;
}

// Like newAccountDialog, this gives back what was typed, so a refused name or group can be
// corrected in place beside its error.
web::ViewData newCategoryDialog(const ImportFlow& flow, const ReviewContext& context) {
  auto typed = [&](std::string_view name) -> std::string {
    const auto found = flow.newCategoryFields.find(name);
    return found == flow.newCategoryFields.end() ? std::string() : found->second;
  };
  const std::string group = typed("catGroup");
  std::vector<std::string> names;
  // Group names are the keys of the settings object, so each is a possible value as it stands.
  // Without that object the list is empty and a group can still be typed.
  if (const json::Value* map = json::objectMember(context.settings, "categoryGroups"))
    for (const auto& member : map->GetObject())
      names.emplace_back(json::asStringView(member.name));
  sortCategoriesForDisplay(names, context.locale);
  web::ViewData groups = web::ViewData::list();
  // "__new__" is the choice to type a group of its own. It is not added to this list, and
  // newGroupChosen reports it separately.
  for (const std::string& name : names)
    groups.push(web::ViewData()
                    .set("value", name)
                    .set("label", capitalizeLabel(name))
                    .set("selected", name == group));
  web::ViewData view;
  view.set("title", flow.newCategoryIncome ? "New income category" : "New spend category")
      .set("example", flow.newCategoryIncome ? "Freelance" : "Gym")
      .set("name", typed("catName"))
      .set("groups", std::move(groups))
      .set("newGroupChosen", group == "__new__")
      .set("newGroup", typed("catNewGroup"))
      .set("nameError", flow.newCategoryNameError)
      .set("newGroupError", flow.newCategoryGroupError);
  return view;
}

} // namespace quorrel::statement
