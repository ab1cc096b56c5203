// The import panel, step by step: what the flow's state shows and which fields it offers.
#include "client/money/import/import_panel_view.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_display.h"
#include "client/home/display/money_format.h"
#include "client/money/import/csv_statement.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/import_profiles.h"
#include "client/money/import/review_actions.h"
#include "client/money/import/review_panels.h"
#include "client/money/import/row_decisions.h"
#include "client/money/import/statement_accounts.h"
#include "client/web/app_client.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>

namespace quorrel::statement {
namespace {

// Turns the current state of one import flow into view data and renders it through a single
// template, which shows whichever step's keys were set. The flow and its session are read, not
// changed, so a redraw from the same state and household data gives the same panel. Control passes
// down one function: upload returns first, then map, then confirm, and review is what remains. The
// account chooser is built ahead of that split because map and review share it. The row counts are
// also taken once, so the confirm and review steps agree on the commit label and on whether there
// is anything to commit.
constexpr std::string_view kPanelTemplate = "money/import/import_panel.html";

// Marks the option whose code equals `selected`. A code that is not in the currency table marks
// none, so the list then carries no selection of its own.
web::ViewData currencyOptions(std::string_view selected) {
  web::ViewData list = web::ViewData::list();
  for (const Currency& currency : currencyTable())
    list.push(web::ViewData()
                  .set("code", currency.code)
                  .set("name", currency.name)
                  .set("selected", currency.code == selected));
  return list;
}

// Builds one row's category choices from the household's income or spend list, depending on the
// row's type. The order of steps matters: collect, add the row's own category if absent, add
// "other", sort, and only then append the entry for adding a category, so that it stays last
// whatever the locale's sort order is.
web::ViewData categoryOptions(const json::Value& settings, const ReviewRow& row,
                              std::string_view locale) {
  std::vector<std::string> names;
  const json::Value* list =
      json::arrayMember(settings, row.type == "income" ? "incomeCategories" : "categories");
  if (list)
    for (const json::Value& name : list->GetArray()) {
      const std::string_view text = json::asStringView(name);
      // ATM names are left out because a row is marked as ATM through its own flag, not through
      // this list. Names that count as "other" are dropped here because a single "other" is added
      // below; keeping them would list it twice.
      if (!text.empty() && !isAtmCategory(text) && !isOtherCategory(text)) names.emplace_back(text);
    }
  // The row may hold a category that is missing from the settings list. Adding it keeps the
  // current choice visible and selected; without this the select would show some other category
  // than the one the row has.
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
  // "__add__" is a marker value and not a category, so code that reads the posted field has to
  // treat it apart from real names.
  options.push(
      web::ViewData()
          .set("value", "__add__")
          .set("label", row.type == "income" ? "Add income category…" : "Add spend category…")
          .set("selected", false));
  return options;
}

} // namespace

// Each step fills its own part of `view` and returns its own render. `review` is a callback rather
// than a value because only the confirm step needs the household for review; the other steps draw
// without calling it.
web::Html drawImportPanel(const web::PageRequest& page, const ImportFlow& flow,
                          const std::function<const ReviewHousehold&()>& review) {
  // `settings` and `account` below refer into this data, so it has to stay alive as a local until
  // the template has been rendered.
  const operations::FinanceData data = page.services.household.data();
  const json::Value& settings = data.settings();
  std::string locale(json::stringMember(settings, "locale"));
  if (locale.empty()) locale = "en-US";
  const display::MoneyFormat money(locale);
  const json::Value* account = accountById(data.accounts(), flow.accountId);
  const std::string accountName = account ? std::string(json::stringMember(*account, "name")) : "";
  // Null until a file has been read into the flow. The upload step does not look at it, and later
  // steps test it before use.
  const ImportSession* session = flow.session ? &*flow.session : nullptr;

  web::ViewData view;
  // The title names the account only if the flow is fixed to one and that account was found with a
  // name. A fixed id that no longer matches an account falls back to the general title instead of
  // ending in a blank.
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
  // This return comes before anything that needs a file, so the upload step draws without a
  // session and without a subtitle.
  if (flow.step == FlowStep::Upload) {
    view.set("upload", true)
        .set("fileIconHtml", web::iconSvg("file-plus"))
        .set("focus", "import-file");
    return page.services.templates.render(kPanelTemplate, view);
  }
  view.set("subtitle", session ? session->file.name : std::string());

  // A focus asked for by the flow wins. Otherwise the map step starts at the first open question:
  // the account if none is chosen or fixed, else the date column. Other steps get no focus from
  // here.
  if (!flow.focus.empty())
    view.set("focus", flow.focus);
  else if (flow.step == FlowStep::Map)
    view.set("focus", flow.accountId.empty() && flow.fixedAccount.empty() ? "import-accountId"
                                                                          : "map-dateColumn");
  // Confirm is left out: by then the account is settled and is shown by name, not as a choice.
  if (flow.step == FlowStep::Map || flow.step == FlowStep::Review) {
    web::ViewData chooser;
    chooser.set("fixed", !flow.fixedAccount.empty()).set("accountId", flow.accountId);
    web::ViewData kinds = web::ViewData::list();
    for (const auto& [value, label] : kStatementAccountKinds)
      kinds.push(web::ViewData()
                     .set("value", value)
                     .set("label", label)
                     .set("selected", value == flow.kind));
    chooser.set("kinds", std::move(kinds));
    web::ViewData accounts = web::ViewData::list();
    for (const json::Value& item : data.accounts().GetArray()) {
      if (!takesStatements(item)) continue;
      const std::string_view id = json::stringMember(item, "id");
      // The list is narrowed to the chosen kind, but the account already selected is kept even if
      // its kind differs. Dropping it would leave the select showing a different account from the
      // one the flow holds. An empty kind means no narrowing.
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
    // "__new__" stands in the account id field while the person is creating an account, so it must
    // not be treated as the id of a stored one.
    if (flow.accountId == "__new__") {
      web::ViewData types = web::ViewData::list();
      for (const auto& [value, label] : kStatementAccountKinds)
        types.push(web::ViewData()
                       .set("value", value)
                       .set("label", label)
                       .set("selected", value == flow.kind));
      // The suggested currency starts from the general statement currency and is replaced by what
      // the file says, if it says anything: the selected statement's currency for OFX, the
      // mapping's currency for CSV. The index is checked against the statement list before it is
      // used, and an empty currency leaves the starting value in place.
      std::string currency = statementCurrency(data, flow.accountId);
      if (session && session->isOfx() && session->statement < session->file.ofx.statements.size() &&
          !session->file.ofx.statements[session->statement].currency.empty())
        currency = session->file.ofx.statements[session->statement].currency;
      else if (session && !session->isOfx() && !session->mapping.currency.empty())
        currency = session->mapping.currency;
      chooser.set("newAccount", web::ViewData()
                                    .set("types", std::move(types))
                                    .set("currencies", currencyOptions(currency)));
      // Set after the general focus choice above, so the new account's name field takes precedence
      // even over a focus the flow asked for.
      view.set("focus", "import-new-name");
    }
    // A file layout seen before can point to the account it was last saved with. This is offered
    // only while mapping and only if the account is still open to choice.
    if (session && session->recognized && flow.fixedAccount.empty() && flow.step == FlowStep::Map) {
      const json::Value* profile = findProfile(settings, session->fingerprint);
      const json::Value* last =
          profile ? accountById(data.accounts(), json::stringMember(*profile, "accountId"))
                  : nullptr;
      // `last` is null if no profile matches or its account is gone, and then nothing is
      // recommended. The hint is also left out when that account is already the chosen one.
      if (last && json::stringMember(*last, "id") != flow.accountId)
        chooser.set("recognized", true)
            .set("recommendedId", json::stringMember(*last, "id"))
            .set("recommendedName", json::stringMember(*last, "name"));
    }
    // One OFX file can hold several statements, and the flow works on one at a time. With a single
    // statement there is nothing to choose, so the list is omitted.
    if (session && session->isOfx() && session->statementCount() > 1) {
      web::ViewData items = web::ViewData::list();
      for (std::size_t index = 0; index < session->statementCount(); ++index) {
        const OfxStatement& statement = session->file.ofx.statements[index];
        // Labels count from 1 while the posted value counts from 0: the entry labelled "Statement
        // 1" sends index 0.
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

  // A map step without a session skips this block and ends at the bare render further down.
  if (flow.step == FlowStep::Map && session) {
    const ColumnMapping& mapping = session->mapping;
    const CsvContent& csv = session->file.csv;
    // `value` points into the session's mapping and the views refer to string literals, so a Field
    // is cheap to build but must not outlive the session.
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
    // The layout decides which amount fields exist. A single signed column is required; in the
    // split layout the withdraw and deposit columns are both offered as optional, since neither
    // alone describes the amounts.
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
      // Columns without a header text are left out because a mapping refers to a column by its
      // header. An unset field has an empty value, which therefore matches no option.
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
    // The form carries a name for the delimiter instead of the character itself, which matters for
    // the tab. The stored character is still what decides the selection.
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
    // Guards against a file that ends at its header. With headerRow 0 and one record, 1 > 1 is
    // false and the span is empty; with two records, 2 > 1 holds and the data rows are asked for.
    const auto dataRows =
        csv.records.size() > csv.headerRow + 1 ? csv.dataRows() : std::span<const CsvRecord>();
    for (std::size_t index = 0; index < std::min<std::size_t>(2, dataRows.size()); ++index) {
      std::string raw;
      // The separator is added only once `raw` holds text, so empty cells at the start leave no
      // mark: the cells "", "Shop" and "5" become "Shop | 5".
      for (const std::string& cell : dataRows[index].cells)
        raw += (raw.empty() ? "" : " | ") + cell;
      // Each sample is read alone, through the same reader and the current mapping, so the preview
      // shows what the present choices make of that row. One row in gives either a resolved row to
      // show or a reason why it could not be read, and a bad first row does not hide the second.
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
    // The test is whether a count is present, not whether it is above zero; the flow sets it when
    // the warning is to be shown.
    if (flow.remapEdits)
      view.set("remap", web::ViewData().set("edits", plural(*flow.remapEdits, "edit") +
                                                         " to categories, transfers, and ATM marks "
                                                         "will be reset."));
    return page.services.templates.render(kPanelTemplate, view);
  }

  // Past this point the session's rows are needed. Without them only the frame is drawn, with the
  // account chooser if the step is review.
  if (!session) return page.services.templates.render(kPanelTemplate, view);
  const std::vector<ReviewRow>& rows = session->rows;
  // These counts overlap and are not parts of a total: a row can be a duplicate and an ATM
  // withdrawal at once and adds to both. The bool flags are added as 0 or 1.
  std::size_t included = 0, duplicates = 0, possible = 0, atm = 0, transfers = 0, other = 0,
              assigned = 0, pending = 0, uncategorized = 0, lookAlikesSkipped = 0, counterparts = 0,
              notInAccount = 0;
  const std::string accountCurrency = statementCurrency(data, flow.accountId);
  for (const ReviewRow& row : rows) {
    included += row.include;
    duplicates += row.duplicate;
    possible += row.probableDuplicate;
    atm += row.isAtm;
    transfers += row.isTransfer || row.counterpartTransfer;
    other += row.unknownCurrency;
    assigned += row.reviewed;
    // Counts only the counterpart rows that are left out. If the person includes one after all, it
    // is no longer reported as skipped; the look-alikes on the next line follow the same rule.
    counterparts += row.counterpartTransfer && !row.include;
    lookAlikesSkipped += row.probableDuplicate && !row.include;
    // These three describe what will be imported, so excluded rows do not add to them. ATM and
    // transfer rows are exempt from the category and currency counts because they are handled
    // through their own details.
    if (row.include) {
      pending += row.pending;
      uncategorized += !row.isAtm && !row.isTransfer && isOtherCategory(row.category);
      notInAccount += !row.isAtm && !row.isTransfer && row.currency != accountCurrency;
    }
  }
  // Must be true only when the statement has a balance: the confirm step dereferences that balance
  // on the strength of this flag alone.
  const bool reconciles = balanceReconciles(session->read.balance, account);
  // With no rows included, the import can still be worth making for the balance alone, and the
  // label says so. With neither, it reads as an import of zero transactions and the commit flag
  // below is false.
  const std::string commitLabel = included == 0 && reconciles
                                      ? std::string("Reconcile balance")
                                      : "Import " + plural(included, "transaction");

  if (flow.step == FlowStep::Confirm) {
    // The plan supplies the counts because planning can turn rows into something else, such as a
    // transfer that replaces an existing transaction. The notes mix its figures with the row
    // counts taken above.
    const ImportPlan plan = planImport(rows, review(), flow.accountId, session->read.balance);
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
    // Transfers known from the other side come from two places: rows already excluded in review
    // and those the plan finds itself. With 2 and 1 the note speaks of 3.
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
  // Leaves out zero counts so the line stays short: 12 included rows, 3 duplicates and nothing
  // else give "12 to import · 3 duplicates".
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
  // "Assigned" here means the row's `reviewed` flag, which also decides which of the two lists a
  // row appears in, so the counts match the lists.
  reviewView.set("chips", chips)
      .set("unassignedCount", std::to_string(rows.size() - assigned))
      .set("assignedCount", std::to_string(assigned))
      .set("unassignedPressed", flow.showAssigned ? "false" : "true")
      .set("assignedPressed", flow.showAssigned ? "true" : "false")
      .set("confirmLabel", commitLabel)
      .set("canConfirm", included > 0 || reconciles);
  // The order of the cases matters: without an account there is nothing to compare the balance
  // with, so that is asked for first. The last branch can rely on both a balance and an account. A
  // file without a balance gets no line.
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
  // Shared by the main list and the finish panel, so a row looks and behaves the same in both.
  auto rowItem = [&](const ReviewRow& row) {
    std::string status = "New", tone = "new";
    // An included row reads "New" even if it was flagged as a duplicate, because the person's
    // decision outweighs the flag. Among excluded rows the transfer case is tested first, so a row
    // that is both counterpart and duplicate reads "Transfer".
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
    // The notes depend on the flags and not on `include`, so the reason for a flag stays visible
    // after the person overrides it. If the other account cannot be found, the text falls back to
    // a general wording.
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
    // The index is the row's own and not its place in the list shown, which shifts with the filter
    // and paging. The amount is formatted in the row's currency, which may differ from the
    // account's. A suggestion is no longer marked once the row is reviewed.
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
    // ATM and transfer rows show their details in place of a category. A plain counterpart row
    // gets neither details nor a category select, since its money is already recorded elsewhere.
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
    // Rows beyond the limit are still counted, to know how many wait. With 120 matching rows, a
    // limit of 50 and a page size of 50, 50 are drawn, 70 wait, and the offer below is for 50
    // more.
    if (shown >= flow.shown) {
      ++waiting;
      continue;
    }
    ++shown;
    list.push(rowItem(row));
  }
  reviewView.set("rows", std::move(list));
  if (waiting) reviewView.set("more", std::to_string(std::min(waiting, kReviewRowsPerPage)));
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
  // An open finish step with no rows counts as closed, so no empty panel appears. The panels
  // exclude one another: smart assign comes before settings, and settings before finish.
  const bool finishing = flow.finishing && !flow.finishRows.empty();
  if (flow.smartAssignOpen)
    reviewView.set("smart", smartAssignPanel(flow, context));
  else if (flow.settingsOpen)
    reviewView.set("settingsPanel", settingsPanel(flow, context));
  else if (finishing) {
    web::ViewData items = web::ViewData::list();
    std::size_t still = 0;
    for (std::size_t index : flow.finishRows) {
      // The finish list holds positions in the session's rows, so one that lies past the end is
      // skipped rather than read.
      if (index >= rows.size()) continue;
      items.push(rowItem(rows[index]));
      // A listed row stays in the panel after its details are filled in; only this count falls.
      // Excluded rows do not add to it, as they need no details to be left out.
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
  // Column mapping applies to CSV, so an OFX session offers no way back to it.
  reviewView.set("panelOpen", flow.smartAssignOpen || flow.settingsOpen || finishing)
      .set("canMap", !session->isOfx());
  // The two dialogs are independent of the panel choice above and can be drawn along with an open
  // panel. Each opens for a single row or for a group of rows.
  if (flow.newAccountRow || flow.newAccountGroup)
    reviewView.set("rowNewAccount", newAccountDialog(flow, context));
  if (flow.newCategoryRow || flow.newCategoryGroup)
    reviewView.set("newCategory", newCategoryDialog(flow, context));
  view.set("review", std::move(reviewView));
  return page.services.templates.render(kPanelTemplate, view);
}

} // namespace quorrel::statement
