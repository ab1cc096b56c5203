// Filling the entry sheet's templates.
#include "client/money/entry/entry_view.h"

#include "client/core/currencies.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/home/display/locale_numbers.h"
#include "client/home/display/money_format.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/entry/currency_mode.h"
#include "client/money/entry/entry_household.h"
#include "client/money/entry/figures/entry_figures.h"
#include "client/money/entry/transaction_draft.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <cmath>

namespace quorrel::entry {
namespace {

// Turns household data, sheet state and typed input into the view data of four templates: the
// transaction, transfer, details and reconcile panels. Nothing is saved here; the panels show
// input and errors as they are handed in and read the household to fill choices, amounts and
// hints. The hidden fields written with each panel are what the next POST rebuilds its state from.
// The details and reconcile panels also build queries that open the next panel, and the `pool` or
// `untracked` id in them later decides which operation a save runs.
constexpr double kSmallestUntracked = 0.005;

web::ViewData hiddenField(std::string_view name, std::string_view value) {
  return web::ViewData().set("name", name).set("value", value);
}

// The state the form carries back with every post; the date is a field of its own.
web::ViewData hiddenFields(const SheetState& state, std::string_view form) {
  // Empty values are left out altogether, so a flag that is off is simply absent from the next
  // post. The panels pass an empty `form` while the mode toggle is shown, which keeps a fixed form
  // name out of the hidden fields.
  web::ViewData list = web::ViewData::list();
  auto add = [&](std::string_view name, std::string_view value) {
    if (!value.empty()) list.push(hiddenField(name, value));
  };
  add("sheet", state.sheet ? "1" : "");
  add("mode", sheetModeName(state.mode));
  add("form", form);
  add("id", state.id);
  add("pool", state.pool);
  add("untracked", state.untracked);
  add("account", state.account);
  add("lock", state.lockAccount ? "1" : "");
  add("categoryLock", state.categoryLock);
  add("label", state.label);
  add("since", state.since);
  // Carries the memory of a refused save, which makes the next refresh check the input again.
  add("failed", state.failed ? "1" : "");
  return list;
}

// Keys each message by its field name, so a template finds the error of a field under that same
// name.
web::ViewData errorData(const FormErrors& errors) {
  web::ViewData data;
  for (const auto& [field, message] : errors.fields())
    data.set(field, message);
  return data;
}

// Marks the choice whose value equals `selected`. If none matches, for example on an empty form,
// no choice is marked.
web::ViewData choiceList(const std::vector<Choice>& choices, std::string_view selected) {
  web::ViewData list = web::ViewData::list();
  for (const Choice& choice : choices)
    list.push(web::ViewData()
                  .set("value", choice.value)
                  .set("label", choice.label)
                  .set("selected", choice.value == selected));
  return list;
}

// Gives a category the name people read. A free-text category with the text "pet supplies" becomes
// "Other: pet supplies", and one without text is plain "Other".
std::string categoryName(std::string_view category) {
  if (isOtherCategory(category)) {
    const std::string text = customCategoryText(category);
    return text.empty() ? std::string("Other") : "Other: " + text;
  }
  return capitalizeLabel(category);
}

web::ViewData dialogData(const EntryHousehold& household, const CategoryDialog& dialog,
                         bool incomeForMain) {
  // The dialog opened from a split part is always for spending, whatever the entry's type, and
  // this matches the rule postTransaction applies when it creates the category.
  const bool income = dialog.target == "main" && incomeForMain;
  std::vector<Choice> groups;
  if (const json::Value* map = json::objectMember(household.settings, "categoryGroups"))
    for (const auto& member : map->GetObject()) {
      const std::string name(json::asStringView(member.name));
      groups.push_back({name, capitalizeLabel(name)});
    }
  // Sorted by the label shown, since the order of the members in the settings means nothing to the
  // user.
  std::sort(groups.begin(), groups.end(),
            [](const Choice& left, const Choice& right) { return left.label < right.label; });
  web::ViewData data;
  // An unopened dialog has no target yet and is prepared for the entry's main category.
  data.set("open", dialog.open)
      .set("for", dialog.target.empty() ? std::string("main") : dialog.target)
      .set("title", income ? "New income category" : "New spend category")
      .set("example", income ? "Freelance" : "Gym")
      .set("name", dialog.input.name)
      .set("groups", choiceList(groups, dialog.input.group))
      .set("newGroupChosen", dialog.input.group == kNewGroupChoice)
      .set("newGroup", dialog.input.newGroup);
  if (const std::string* error = dialog.errors.of("name")) data.set("nameError", *error);
  if (const std::string* error = dialog.errors.of("newGroup")) data.set("newGroupError", *error);
  return data;
}

// Explains the foreign amount or, once both amounts can be read, shows the rate they give. With
// 110 in home currency USD and 100 in EUR the text is "Rate: 1 EUR = 1.10 USD", written with the
// locale's own decimal mark.
std::string foreignHint(const TransactionInput& input, const CurrencyMode& mode,
                        const EntryHousehold& household) {
  const display::TypedNumber home = display::readTypedNumber(input.amount, household.locale);
  const display::TypedNumber foreign =
      display::readTypedNumber(input.foreignAmount, household.locale);
  // Requiring both values to be above zero prevents a division by zero and keeps half-typed input
  // on the explanatory text.
  if (home.readable() && foreign.readable() && home.value > 0 && foreign.value > 0)
    return "Rate: 1 " + mode.foreignCurrency + " = " +
           display::LocaleNumbers(household.locale).fixed(home.value / foreign.value, 2) + " " +
           household.home;
  if (mode.mode == AmountMode::Withdrawal)
    return "What your " + mode.foreignCurrency + " account was debited.";
  return "Optional: what your " + mode.foreignCurrency + " account was " +
         (input.type == "income" ? "credited" : "debited") +
         ". Enter both amounts to record the rate you got.";
}

// The order of the checks matters: editing a locked interest entry says "Save changes", not "Log
// interest".
std::string submitLabel(const TransactionInput& input, const FormPurpose& purpose) {
  if (purpose.editing) return "Save changes";
  if (!purpose.categoryLock.empty()) return "Log interest";
  return input.type == "income" ? "Add income" : "Add payment";
}

} // namespace

// Builds the id shared by the inputs and the focus setting: field `amount` is "txn-amount" in the
// transaction form and "transfer-amount" in the transfer form. The prefix keeps the two forms' ids
// apart.
std::string fieldInputId(bool transfer, std::string_view field) {
  return std::string(transfer ? "transfer-" : "txn-") + std::string(field);
}

// Decides first what kind of form this is (editing, locked, withdrawal, split) and then adds only
// the sections that kind needs. A section left unset in the data is how the template learns to
// leave it out.
web::Html transactionPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                           const TransactionPanel& panel) {
  const TransactionInput& input = panel.input;
  const SheetState& state = panel.state;
  const bool editing = panel.purpose.editing != nullptr;
  const bool locked = !panel.purpose.categoryLock.empty();
  const bool withdrawal = input.type == "withdrawal";
  const bool interest = locked && isInterestCategory(panel.purpose.categoryLock);
  const display::MoneyFormat money(household.locale);
  // The chosen account and the type decide which currencies the form asks for, so changing either
  // one needs a refresh to redraw the amount fields. An unknown account id gives a null account
  // here.
  const CurrencyMode mode = currencyMode(household, input.type, household.account(input.accountId));

  web::ViewData data;
  std::string title = "Add transaction";
  std::string contextLine;
  if (editing) title = "Edit transaction";
  if (interest && !editing) {
    title = "Log interest charge";
    contextLine = "Interest charged on this account";
  }
  // Comes last so that itemizing wins over the edit and interest titles set before it.
  if (!state.untracked.empty()) {
    title = "Itemize reconciliation";
    contextLine = "Itemizing untracked cash";
  }
  // Switching to the transfer form makes sense just for a plain new entry. A label, an untracked
  // amount or a locked category means the form was opened for one purpose.
  const bool modeToggle =
      state.mode == SheetMode::New && state.label.empty() && state.untracked.empty() && !locked;
  web::ViewData hidden = hiddenFields(state, modeToggle ? "" : "transaction");
  // Tells the next post which type this panel was drawn for. postTransaction compares it with the
  // type chosen and clears the old type's values when they differ.
  hidden.push(hiddenField("shownType", input.type));
  // Lets the next post notice that the user has switched to the transfer form, in which case these
  // fields are not processed as a transaction.
  hidden.push(hiddenField("shownForm", "transaction"));
  data.set("hidden", std::move(hidden))
      .set("title", title)
      .set("sheet", state.sheet)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("removeIconHtml", web::iconSvg("x"))
      .set("modeToggle", modeToggle)
      .set("failed", state.failed)
      .set("errors", errorData(panel.errors))
      .set("generalError", panel.errors.general())
      .set("type", input.type)
      .set("decimalMark", std::string(1, display::decimalMarkOf(household.locale)));
  if (!panel.focus.empty()) data.set("focus", panel.focus);
  if (!contextLine.empty()) data.set("contextLine", contextLine);
  if (!state.label.empty()) data.set("intentLabel", state.label);

  // A withdrawal keeps its type, and a locked category fixes the type too, so neither offers the
  // payment and income choice.
  const bool typeToggle = !withdrawal && !locked;
  data.set("typeToggle", typeToggle);
  if (typeToggle) {
    web::ViewData types = web::ViewData::list();
    for (const auto& [value, label] :
         {std::pair<std::string_view, std::string_view>{"payment", "Payment"},
          {"income", "Income"}})
      types.push(web::ViewData()
                     .set("value", value)
                     .set("label", label)
                     .set("checked", input.type == value));
    data.set("types", std::move(types));
  }

  // The current account id goes into the lookup as well, and each choice shows its balance in the
  // account's own currency.
  web::ViewData accounts = web::ViewData::list();
  for (const AccountChoice& choice :
       entryAccountChoices(household, input.accountId, panel.balances))
    accounts.push(web::ViewData()
                      .set("id", choice.id)
                      .set("name", choice.name)
                      .set("balance", money.format(choice.balance, choice.currency))
                      .set("selected", choice.id == input.accountId));
  data.set("accounts", std::move(accounts))
      .set("lockAccount", panel.purpose.lockAccount)
      .set("accountId", input.accountId)
      .set("amount", input.amount)
      .set("amountCurrency", mode.amountCurrency)
      .set("homeRequired", mode.homeAmountRequired)
      .set("date", input.date);
  // The second amount field appears only when currencyMode names a foreign currency for this
  // account and type.
  if (!mode.foreignCurrency.empty())
    data.set("foreign", web::ViewData()
                            .set("code", mode.foreignCurrency)
                            .set("value", input.foreignAmount)
                            .set("hint", foreignHint(input, mode, household)));

  // A posted split flag is not enough. If a split is no longer offered, perhaps after a change of
  // type, the form falls back to the single category field.
  const bool split = input.split && splitOffered(input, household, panel.purpose);
  const std::vector<Choice> categories = categoryChoices(household, input.type);
  // The single category is left out where it would have no meaning: withdrawals, locked categories
  // and entries whose parts each have their own.
  if (!withdrawal && !locked && !split) {
    web::ViewData category;
    category.set("otherMode", input.category == kOtherChoice)
        .set("description", input.description)
        .set("otherPlaceholder", input.type == "income"
                                     ? "Describe this source, e.g. tutoring"
                                     : "Describe this category, e.g. pet supplies")
        .set("categories", choiceList(categories, input.category))
        .set("newCategoryTitle",
             input.type == "income" ? "New income category" : "New spend category")
        .set("addCategoryLabel",
             input.type == "income" ? "Add income category" : "Add spend category");
    data.set("categoryField", std::move(category));
    // Joins a free-text category with its description, because groups are looked up by the full
    // category and not by the bare "other" choice.
    const std::string composed = composedCategory(input.category, input.description);
    const std::vector<Choice> groups =
        input.category.empty() ? std::vector<Choice>() : groupChoices(household, composed);
    // Asks for a group only when the category is in several. With one group it is shown as a
    // label, and with none nothing appears.
    if (groups.size() >= 2) {
      // Checks that the group picked earlier still fits the category. If the groups are "food" and
      // "home" but the input still says "travel" from the category before, "food" is preselected.
      const bool kept = std::any_of(groups.begin(), groups.end(), [&](const Choice& group) {
        return group.value == input.group;
      });
      data.set("groupPicker",
               web::ViewData()
                   .set("groups", choiceList(groups, kept ? input.group : groups.front().value))
                   .set("groupHelp", "This category is in " + std::to_string(groups.size()) +
                                         " groups. Pick the one this belongs to."));
    } else if (groups.size() == 1) {
      data.set("groupPill", groups.front().label);
    }
  }

  data.set("splitOffered", splitOffered(input, household, panel.purpose)).set("split", split);
  if (split) {
    // Parts are spending, so they get the payment categories directly.
    const std::vector<Choice> spending = categoryChoices(household, "payment");
    const json::Value* groupMap = json::member(household.settings, "categoryGroups");
    web::ViewData parts = web::ViewData::list();
    // The index starts at 0 and is the number that "removePart:" and the category dialog send
    // back; the number shown to the user is one higher. The part with index 0 is therefore
    // labelled 1.
    for (std::size_t index = 0; index < input.parts.size(); ++index) {
      const SplitPartInput& part = input.parts[index];
      // Stays empty while the part has no category or the settings hold no groups, and the
      // template then receives an empty value instead of a label.
      std::string pill;
      if (groupMap && !part.category.empty())
        pill = capitalizeLabel(
            firstGroupOf(*groupMap, composedCategory(part.category, part.description)));
      parts.push(
          web::ViewData()
              .set("index", std::to_string(index))
              .set("number", std::to_string(index + 1))
              .set("categories", choiceList(spending, part.category))
              .set("otherMode", part.category == kOtherChoice)
              .set("description", part.description)
              .set("amount", part.amount)
              .set("removeIconHtml", web::iconSvg("x"))
              .set("pill", pill.empty() ? web::ViewData() : web::ViewData().set("text", pill)));
    }
    // `remaining` is below zero when the parts exceed the total, so the sign is turned for "Over
    // by": -5 is shown as 5. Otherwise the value is held at zero or above, so a tiny negative rest
    // from rounding does not appear as a negative amount.
    const SplitBalance balance = splitBalance(input, household);
    data.set("parts", std::move(parts))
        .set("over", balance.over)
        .set("summary", balance.over
                            ? "Over by " + money.format(-balance.remaining, balance.currency)
                            : "Remaining: " +
                                  money.format(std::max(balance.remaining, 0.0), balance.currency));
  }

  // Only a stored entry can have attachments; the type check comes first because Empty may be
  // called on an array alone.
  const bool hasAttachments = editing && json::arrayMember(*panel.purpose.editing, "attachments") &&
                              !json::arrayMember(*panel.purpose.editing, "attachments")->Empty();
  const bool filled =
      !input.payee.empty() || !input.note.empty() || !input.tags.empty() || hasAttachments;
  // The details section opens by itself when it holds something or when one of its fields has an
  // error, as a message inside a closed section would go unseen.
  data.set("detailsOpen", filled || panel.errors.of("payee") || panel.errors.of("note"))
      .set("detailsFilled", filled)
      .set("note", input.note);
  // An entry with a locked category has no payee field. For the rest, the wording follows the
  // type, and the suggestions come from the figures counted over all entries.
  if (!locked) {
    web::ViewData suggestions = web::ViewData::list();
    for (const PayeeSuggestion& payee : panel.payees)
      suggestions.push(web::ViewData().set("text", payee.payee));
    const bool income = input.type == "income";
    data.set("payeeField",
             web::ViewData()
                 .set("label", income ? "Source" : "Payee")
                 .set("placeholder", income ? "Where did it come from?" : "Who was it?")
                 .set("value", input.payee)
                 .set("suggestions", std::move(suggestions)));
  }
  if (!withdrawal) {
    web::ViewData tags = web::ViewData::list();
    for (const std::string& tag : input.tags)
      tags.push(web::ViewData().set("text", tag));
    data.set("tagsField", true)
        .set("tags", std::move(tags))
        .set("tagPlaceholder", input.tags.empty() ? "Add a tag…" : "Add another…");
  }
  // Only a stored entry can be deleted. The category dialog is prepared with every panel, closed
  // or open, so it can be shown without asking for another panel.
  data.set("canDelete", editing)
      .set("submitLabel", submitLabel(input, panel.purpose))
      .set("categoryDialog", dialogData(household, panel.dialog, input.type == "income"));
  return templates.render("money/entry/transaction_panel.html", data);
}

} // namespace quorrel::entry

namespace quorrel::entry {
namespace {

// A transfer or entry can name an account that the household no longer has, and a fixed text then
// takes the place of the name.
std::string accountName(const EntryHousehold& household, std::string_view id) {
  const json::Value* account = household.account(id);
  return account ? std::string(json::stringMember(*account, "name"))
                 : std::string("Unknown account");
}

// `excluded` leaves one account out of the list; empty text excludes none. An account paid off
// through this form is dropped from the source list this way, as it cannot pay itself.
web::ViewData accountList(const std::vector<const json::Value*>& accounts,
                          std::string_view selected, std::string_view excluded) {
  web::ViewData list = web::ViewData::list();
  for (const json::Value* account : accounts) {
    const std::string_view id = json::stringMember(*account, "id");
    if (!excluded.empty() && id == excluded) continue;
    list.push(web::ViewData()
                  .set("id", id)
                  .set("name", json::stringMember(*account, "name"))
                  .set("selected", id == selected));
  }
  return list;
}

// Builds the rows under the stand-alone form. Note, fee and received amount are set only when the
// transfer has them, so the template can skip the missing ones.
web::ViewData recentTransferRows(const EntryHousehold& household) {
  const display::MoneyFormat money(household.locale);
  web::ViewData rows = web::ViewData::list();
  const std::vector<const json::Value*> transfers = recentTransfers(household);
  for (const json::Value* transfer : transfers) {
    const std::string currency = currencyOf(*transfer, household);
    web::ViewData row;
    row.set("id", json::stringMember(*transfer, "id"))
        .set("from", accountName(household, json::stringMember(*transfer, "fromAccountId")))
        .set("to", accountName(household, json::stringMember(*transfer, "toAccountId")))
        .set("date", json::stringMember(*transfer, "date"))
        .set("amount", money.format(json::numberMember(*transfer, "amount").value_or(0), currency))
        .set("removeIconHtml", web::iconSvg("x"));
    if (const std::string_view note = json::stringMember(*transfer, "note"); !note.empty())
      row.set("note", note);
    // A fee of zero counts as no fee. Without a currency of its own the fee is shown in the
    // transfer's currency.
    if (const auto fee = json::numberMember(*transfer, "fee"); fee && *fee > 0) {
      const std::string_view feeCurrency = json::stringMember(*transfer, "feeCurrency");
      row.set("fee",
              money.format(*fee, feeCurrency.empty() ? std::string_view(currency) : feeCurrency));
    }
    // The amount received is worth showing only when it is in another currency; within one
    // currency it would merely repeat the amount.
    const std::string_view toCurrency = json::stringMember(*transfer, "toCurrency");
    if (const auto received = json::numberMember(*transfer, "toAmount");
        received && !toCurrency.empty() && toCurrency != currency)
      row.set("received", money.format(*received, toCurrency));
    rows.push(std::move(row));
  }
  // Counts from `transfers`, since `rows` has already been moved from.
  return web::ViewData().set("rows", std::move(rows)).set("hasRows", !transfers.empty());
}

// The kind of entry as the calendar names it.
std::string_view eventKind(const json::Value& entry) {
  // The category is tested before the type, because an untracked entry also has a type and would
  // otherwise be called income or a payment. Any payment whose method is not "cash" is named a
  // card payment.
  const std::string_view type = json::stringMember(entry, "type");
  if (isUntrackedCategory(json::stringMember(entry, "category"))) return "Reconciliation";
  if (type == "withdrawal") return "Withdrawal";
  if (type == "income") return "Income";
  return json::stringMember(entry, "method") == "cash" ? "Cash payment" : "Card payment";
}

// One line of the details panel; `positive` marks money coming in so that it can be styled
// differently.
web::ViewData row(std::string_view label, std::string_view value, bool positive = false) {
  return web::ViewData().set("label", label).set("value", value).set("positive", positive);
}

} // namespace

web::Html transferPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                        const TransferPanel& panel) {
  const TransferInput& input = panel.input;
  const std::vector<const json::Value*> accounts = transferAccounts(household);
  // Converts to true when the state's account is one that is being paid down. The form then
  // becomes "Log payment": the destination is locked to that account and the account is missing
  // from the sources.
  const PayingDown loan = payingDown(household, panel.state.account);
  const TransferRate rate = transferRate(input, household);
  // As in the transaction form, the toggle is for a plain new entry; a label or a payment on a
  // loan fixes the form.
  const bool modeToggle = panel.state.mode == SheetMode::New && panel.state.label.empty() && !loan;

  web::ViewData data;
  web::ViewData hidden = hiddenFields(panel.state, modeToggle ? "" : "transfer");
  // The counterpart of the field in transactionPanel, so a switch back to the transaction form is
  // noticed too.
  hidden.push(hiddenField("shownForm", "transfer"));
  data.set("hidden", std::move(hidden))
      .set("title", loan ? "Log payment" : "Log transfer")
      .set("sheet", panel.state.sheet)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("modeToggle", modeToggle)
      .set("failed", panel.state.failed)
      .set("tooFew", accounts.size() < 2)
      .set("errors", errorData(panel.errors))
      .set("generalError", panel.errors.general())
      .set("fromAccounts",
           accountList(accounts, input.fromAccountId, loan ? panel.state.account : ""))
      .set("toAccounts", accountList(accounts, input.toAccountId, ""))
      .set("lockDestination", static_cast<bool>(loan))
      .set("toAccountId", input.toAccountId)
      .set("amountLabel", rate.crossCurrency ? "Source amount" : "Amount")
      .set("sourceCurrency", rate.sourceCurrency)
      .set("destinationCurrency", rate.destinationCurrency)
      .set("crossCurrency", rate.crossCurrency)
      .set("amount", input.amount)
      .set("toAmount", input.toAmount)
      .set("date", input.date)
      .set("note", input.note)
      .set("fee", input.fee)
      .set("feeDestination", input.feeSide == FeeSide::Destination)
      .set("feeCurrency",
           input.feeSide == FeeSide::Destination ? rate.destinationCurrency : rate.sourceCurrency)
      .set("submitLabel", loan ? "Log payment" : "Log transfer");
  if (loan) data.set("payingDown", json::stringMember(*loan.loan, "name"));
  // Shown only when a rate could be worked out. A rate of 1.1 from dollars to euros reads "1.1000
  // $ / 1 €": units of source currency for one unit of destination currency.
  if (rate.rate)
    data.set("rate", display::LocaleNumbers(household.locale).fixed(*rate.rate, 4) + " " +
                         describeCurrency(rate.sourceCurrency).symbol + " / 1 " +
                         describeCurrency(rate.destinationCurrency).symbol);
  if (!panel.focus.empty()) data.set("focus", panel.focus);
  if (panel.standAlone) data.set("recent", recentTransferRows(household));
  return templates.render("money/entry/transfer_panel.html", data);
}

// Builds a read-only list of label and value rows, adding the optional ones only when the entry
// has them, so the panel shows no blank lines.
web::Html detailsPanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                       const SheetState& state, const json::Value& entry) {
  const display::MoneyFormat money(household.locale);
  const std::string currency = currencyOf(entry, household);
  const std::string_view type = json::stringMember(entry, "type");
  web::ViewData rows = web::ViewData::list();
  rows.push(row("Type", eventKind(entry)));
  if (json::isTrue(entry, "pending")) rows.push(row("Status", "Pending"));
  rows.push(row("Date", json::stringMember(entry, "date")));
  // Withdrawals count as positive along with income and get a plus sign; other types show the bare
  // amount.
  const bool positive = type == "income" || type == "withdrawal";
  const std::string amount =
      money.format(json::numberMember(entry, "amount").value_or(0), currency);
  rows.push(row("Amount", positive ? "+" + amount : amount, positive));
  // Needs both a stored foreign amount and a foreign currency in the household, as the amount
  // could not be labelled without the latter.
  if (const auto foreign = json::numberMember(entry, "foreignAmount");
      foreign && !household.foreign.empty())
    rows.push(
        row("Foreign amount", money.format(*foreign, household.foreign) + " @ " +
                                  display::LocaleNumbers(household.locale)
                                      .fixed(json::numberMember(entry, "rate").value_or(0), 2)));
  rows.push(row("Category", categoryName(json::stringMember(entry, "category"))));
  const json::Value* splits = json::arrayMember(entry, "splits");
  const std::string_view group = json::stringMember(entry, "group");
  // A split entry has no single group to show, so its parts are listed in the row below instead.
  if ((!splits || splits->Empty()) && !group.empty())
    rows.push(row("Group", capitalizeLabel(group)));
  if (splits && !splits->Empty()) {
    std::string parts;
    // Joins the parts into one line, such as "Groceries 30.00, Gym 20.00", each amount in the
    // entry's own currency.
    for (const json::Value& part : splits->GetArray()) {
      if (!parts.empty()) parts += ", ";
      parts += categoryName(json::stringMember(part, "category")) + " " +
               money.format(json::numberMember(part, "amount").value_or(0), currency);
    }
    rows.push(row("Split", parts));
  }
  const std::string_view accountId = json::stringMember(entry, "accountId");
  const json::Value* account = household.account(accountId);
  // Shown whenever the entry names an account, even one that cannot be found; accountName then
  // supplies the replacement text.
  if (!accountId.empty()) rows.push(row("Account", accountName(household, accountId)));
  if (const std::string_view payee = json::stringMember(entry, "payee"); !payee.empty())
    rows.push(row(type == "income" ? "Source" : "Payee", payee));
  if (const std::string_view note = json::stringMember(entry, "note"); !note.empty())
    rows.push(row("Note", note));
  if (const json::Value* tags = json::arrayMember(entry, "tags"); tags && !tags->Empty()) {
    std::string joined;
    for (const json::Value& tag : tags->GetArray())
      joined += (joined.empty() ? "" : ", ") + std::string(json::asStringView(tag));
    rows.push(row("Tags", joined));
  }

  web::ViewData data;
  web::ViewData hidden = hiddenFields(state, "transaction");
  data.set("hidden", std::move(hidden))
      .set("sheet", state.sheet)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("pending", json::isTrue(entry, "pending"))
      .set("rows", std::move(rows));
  // An entry of an archived account offers no edit link but a line saying how to get one. An
  // account that cannot be found does not count as archived.
  if (account && !isActiveAccount(*account)) {
    data.set("archivedLine", std::string(json::stringMember(*account, "name")) +
                                 " is archived — restore it to edit this entry.");
  } else {
    SheetState edit;
    edit.sheet = true;
    edit.mode = SheetMode::Edit;
    edit.id = std::string(json::stringMember(entry, "id"));
    // Keeps an untracked entry that was opened raw in the plain form; without it entryPoint would
    // turn the edit into the reconcile dialog.
    edit.raw = state.raw;
    data.set("editQuery", sheetQuery(edit));
  }
  return templates.render("money/entry/details_panel.html", data);
}

// Shows what is left of an untracked amount, the entries itemized from it in this round, and the
// link for adding another. Each link carries enough state for the form to find its way back here.
web::Html reconcilePanel(const web::TemplateRenderer& templates, const EntryHousehold& household,
                         const SheetState& state, const json::Value& pool) {
  const display::MoneyFormat money(household.locale);
  const std::string_view poolId = json::stringMember(pool, "id");
  const std::string_view accountId = json::stringMember(pool, "accountId");
  const double amount = json::numberMember(pool, "amount").value_or(0);
  // Amounts below half a cent count as settled, because sums of decimals can leave a tiny rest:
  // 0.004 is settled, 0.005 is still open.
  const bool open = amount >= kSmallestUntracked;

  web::ViewData itemized = web::ViewData::list();
  bool any = false;
  if (household.transactions.IsArray())
    for (const json::Value& entry : household.transactions.GetArray()) {
      const std::string_view id = json::stringMember(entry, "id");
      // The list is about the same account, without the untracked entry itself.
      if (id == poolId || json::stringMember(entry, "accountId") != accountId) continue;
      // Without a starting stamp nothing is listed. The stamps are compared as text, which gives
      // the order in time only while `createdAt` and `since` share one sortable format.
      if (state.since.empty() || json::stringMember(entry, "createdAt") < state.since) continue;
      SheetState edit;
      edit.sheet = true;
      edit.mode = SheetMode::Edit;
      edit.id = std::string(id);
      // Makes a later save run "reitemize" and a delete run "unitemize", both naming this
      // untracked entry, and brings the sheet back to this dialog afterwards.
      edit.pool = std::string(poolId);
      edit.account = std::string(accountId);
      edit.lockAccount = true;
      edit.since = state.since;
      // The payee is the better title; an entry without one is listed by its category.
      std::string title(json::stringMember(entry, "payee"));
      if (title.empty()) title = categoryName(json::stringMember(entry, "category"));
      itemized.push(web::ViewData()
                        .set("query", sheetQuery(edit))
                        .set("title", title)
                        .set("amount", money.format(json::numberMember(entry, "amount").value_or(0),
                                                    currencyOf(entry, household))));
      any = true;
    }
  SheetState add;
  add.sheet = true;
  // Marks the new entry as taken from this untracked amount: its save runs "itemize", its form is
  // titled accordingly and its account is locked.
  add.untracked = std::string(poolId);
  add.account = std::string(accountId);
  add.lockAccount = true;
  // Hands the stamp on, so that the entry about to be added shows up in the list when the dialog
  // comes back.
  add.since = state.since;

  web::ViewData data;
  data.set("hidden", hiddenFields(state, "transaction"))
      .set("sheet", state.sheet)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("account", accountName(household, accountId))
      .set("open", open)
      .set("settled", !open)
      .set("amount", money.format(amount, currencyOf(pool, household)))
      .set("kindLine", json::stringMember(pool, "type") == "income"
                           ? "Cash on hand the ledger missed"
                           : "Cash spent but never logged")
      .set("hasItemized", any)
      .set("itemized", std::move(itemized))
      .set("addQuery", sheetQuery(add));
  return templates.render("money/entry/reconcile_panel.html", data);
}

} // namespace quorrel::entry
