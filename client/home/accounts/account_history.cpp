// Drawing the history view of an account.
#include "client/home/accounts/account_history.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/home/accounts/account_charts.h"
#include "client/home/accounts/account_icons.h"
#include "client/home/accounts/accounts_context.h"
#include "client/home/accounts/figures/account_activity.h"
#include "client/home/accounts/figures/account_caption.h"
#include "client/home/accounts/figures/account_entries.h"
#include "client/home/accounts/figures/account_facts.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/balance_history.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/accounts/figures/locale_date_text.h"
#include "client/home/accounts/payoff_panel.h"
#include "client/home/accounts/sheet_links.h"
#include "client/home/display/locale_numbers.h"
#include "client/home/display/typed_amounts.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Turns one account into the data of the history template and renders it. accountHistory derives
// the account's entries once and passes them to both chartView and activityView, so the graph and
// the list rest on the same records; the other helpers read the row and its JSON record. The
// address parameters choose the chart range, the number of activity items, the date in the value
// form and the payoff inputs. Actions are only described here, as a sheet name with a query or
// title for the page to open. Facts and statements are left out of the data when they come back
// empty.
constexpr std::string_view kTemplate = "home/accounts/account_history.html";
// The number of activity items when the address has no usable `shown`; each "more" link then asks
// for kMoreActivity on top of the current limit.
constexpr std::size_t kFirstActivity = 60;
constexpr std::size_t kMoreActivity = 200;
constexpr std::size_t kMostActions = 4;
constexpr std::size_t kChartTableRows = 12;

// The first pair with the name wins when a name is repeated. An absent parameter and a blank one
// both give an empty string, so callers can't tell them apart.
std::string parameter(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// Takes a percentage, not a fraction, and drops the zeros that two fixed decimals leave behind:
// 19.99 stays "19.99", 5.50 becomes "5.5" and 20.00 becomes "20", each with the locale's own
// decimal mark.
std::string percentText(double percent, std::string_view locale) {
  std::string text = display::LocaleNumbers(locale).fixed(percent, 2);
  const char mark = display::decimalMarkOf(locale);
  // Zeros are stripped only when a decimal mark is present; without this check a text such as
  // "100" would shrink to "1".
  if (text.find(mark) != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == mark) text.pop_back();
  }
  return text;
}

// No parts give an empty string, which accountHistory takes as a sign to leave the facts line out.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts)
    text += (text.empty() ? "" : " · ") + part;
  return text;
}

// The facts under the balance: a card's limit, rate and statement day; a loan's rate, term,
// payment, start and the asset it backs; an asset's equity after its loans.
std::string factsLine(const AccountsContext& context, const AccountRow& row) {
  const json::Value& account = *row.account;
  const auto money = [&](double amount) { return context.format.format(amount, row.currency); };
  std::vector<std::string> facts;
  const std::optional<double> apr = json::numberMember(account, "apr");
  // Rates are stored as fractions, so 0.1999 reads "19.99% APR". The lambda dereferences apr
  // unchecked: call it only after testing that apr has a value.
  const auto aprText = [&] { return percentText(*apr * 100, context.locale()) + "% APR"; };
  if (row.kind == "card") {
    // The credit limit is dereferenced without a check of its own, so this branch relies on
    // limitUsedPercent giving a value only for an account that has a numeric creditLimit.
    if (const std::optional<int> used = limitUsedPercent(account, row.nativeBalance))
      facts.push_back(money(*json::numberMember(account, "creditLimit")) + " limit · " +
                      std::to_string(*used) + "% used");
    if (apr && *apr > 0) facts.push_back(aprText());
    if (const std::optional<double> day = json::numberMember(account, "statementDay"))
      facts.push_back("statement closes day " + std::to_string(static_cast<int>(*day)));
  } else if (row.kind == "loan") {
    // A rate of zero is left out, the same as a missing one.
    if (apr && *apr > 0) facts.push_back(aprText());
    if (const std::optional<double> term = json::numberMember(account, "termMonths"))
      facts.push_back(std::to_string(static_cast<int>(*term)) + " mo term");
    if (const std::optional<double> payment = json::numberMember(account, "minimumPayment"))
      facts.push_back(money(*payment) + "/mo");
    const std::string since =
        localeDateText(json::stringMember(account, "originatedOn"), "yMMMd", context.locale());
    if (!since.empty()) facts.push_back("since " + since);
    // The lookup gives null for an empty id as well as for an unknown one, so a loan without a
    // linked asset, or with one that is gone, simply adds no fact.
    if (const AccountRow* asset = context.row(json::stringMember(account, "linkedAssetId")))
      facts.push_back("backs " + std::string(asset->name));
  } else if (row.kind == "asset") {
    // Equity is worked out in the home currency, from row.balance rather than nativeBalance,
    // because loans in several currencies may back one asset. A value of 300,000 with 180,000 owed
    // shows 120,000 equity. With nothing owed the line is dropped, since equity would only repeat
    // the value.
    const double owed = owedOnLinkedLoans(row.id, context.rows);
    if (owed > 0)
      facts.push_back(context.format.format(row.balance - owed, context.home()) +
                      " equity · after " + context.format.format(owed, context.home()) + " owed");
  }
  return joined(facts);
}

struct Action {
  std::string label;
  std::string sheet;
  std::string query; // for the built sheets
  std::string title; // for the sheets still to come
  bool danger = false;
};

// Puts the pairs that every new transaction needs first, then the caller's own. The views in
// `extra` are read only while queryOf builds the string, so they need to outlive this call and no
// longer.
Action transactionSheet(std::string label,
                        std::vector<std::pair<std::string_view, std::string_view>> extra) {
  std::vector<std::pair<std::string_view, std::string_view>> pairs = {{"sheet", "1"},
                                                                      {"mode", "new"}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return {std::move(label), "transaction", queryOf(pairs), {}};
}

// Fills title and leaves query empty; actionData then sends only the title to the template.
Action comingSheet(std::string label, std::string sheet, std::string title) {
  return {std::move(label), std::move(sheet), {}, std::move(title)};
}

// The order of the add calls matters: when there are too many actions, actionsView keeps the first
// three as buttons and folds the rest, so the most used ones must come first. Archived brokerages,
// loans and cards fail the `active` tests and drop to the last branch, where only Edit can remain.
std::vector<Action> actionsFor(const AccountsContext& context, const AccountRow& row) {
  const bool edit = context.canEdit(row);
  const bool active = row.active;
  const std::string_view id = row.id;
  const std::string payLabel = "Pay " + std::string(row.name);
  const Action addEntry = transactionSheet("Add transaction", {{"account", id}, {"lock", "1"}});
  const Action transfer = transactionSheet("Transfer", {{"form", "transfer"}});
  const Action reconcile{"Reconcile", "account", dialogQuery("reconcile", id), {}};
  // The import sheet opened here imports into this account, without asking which.
  const Action importStatement{"Import", "import", queryOf({{"sheet", "1"}, {"account", id}}),
                               "Import statement"};
  const Action editAccount{
      "Edit", "account", queryOf({{"sheet", "1"}, {"form", "edit"}, {"id", id}}), {}};
  const Action interest = transactionSheet(
      "Log interest", {{"account", id}, {"lock", "1"}, {"categoryLock", "interest"}});
  const Action pay = transactionSheet(row.kind == "card" ? "Pay card" : "Log payment",
                                      {{"form", "transfer"}, {"account", id}, {"label", payLabel}});

  std::vector<Action> actions;
  // An action whose condition is false is skipped entirely rather than shown disabled, so it
  // doesn't count towards the folding limit either.
  const auto add = [&](const Action& action, bool shown = true) {
    if (shown) actions.push_back(action);
  };
  if (row.kind == "brokerage" && active) {
    add(comingSheet("Buy", "trade", "Buy a position"));
    add(comingSheet("Sell", "trade", "Sell a position"));
    add(transfer);
    add(comingSheet("Log income", "trade", "Log brokerage income"));
    add(comingSheet("Log fee", "trade", "Log a brokerage fee"));
    add(reconcile, edit);
    add(importStatement);
    add(editAccount, edit);
  } else if (row.kind == "loan" && active) {
    add(pay);
    add(interest);
    add(reconcile, edit);
    add(importStatement);
    add(editAccount, edit);
  } else if (row.kind == "card" && active) {
    add(transactionSheet("Log purchase",
                         {{"account", id}, {"lock", "1"}, {"label", "Charges on this card"}}));
    add(pay);
    add(interest);
    // The reminder is offered only while no active bill is tied to this card, which keeps a second
    // one from being suggested.
    add(comingSheet("Payment reminder", "bill", "Payment reminder"),
        !hasActiveBill(context.data.bills(), id));
    add(reconcile, edit);
    add(importStatement);
    add(editAccount, edit);
  } else if (row.kind == "asset") {
    // An asset has no transactions to add; its values are recorded through the form that
    // valuesView feeds.
    add(editAccount, edit);
  } else if (row.isCash) {
    add(addEntry, active);
    add(transfer, active);
    // Cash uses its own "cash" dialog in place of "reconcile", and gets neither Edit nor Import.
    add({"Reconcile", "account", dialogQuery("cash", id), {}});
  } else {
    add(addEntry, active);
    // The transfer form lists open accounts only: an archived one cannot take part.
    add(transfer, active);
    add(importStatement, active);
    add(editAccount, edit);
    add(reconcile, edit && active);
  }
  return actions;
}

// Query and title are set only when they hold text, so the template can test for their presence.
web::ViewData actionData(const Action& action) {
  web::ViewData data;
  data.set("label", action.label).set("sheet", action.sheet);
  if (!action.query.empty()) data.set("query", action.query);
  if (!action.title.empty()) data.set("title", action.title);
  return data;
}

// Up to four actions are all shown. From five on, three stay visible and the others go to the
// menu: seven actions give three buttons and four menu entries. Reserving the fourth place for the
// menu button means that a menu never holds just one action.
web::ViewData actionsView(const std::vector<Action>& actions) {
  web::ViewData shown = web::ViewData::list();
  web::ViewData menu = web::ViewData::list();
  const bool folds = actions.size() > kMostActions;
  for (std::size_t index = 0; index < actions.size(); ++index)
    (folds && index >= kMostActions - 1 ? menu : shown).push(actionData(actions[index]));
  web::ViewData view;
  view.set("shown", std::move(shown)).set("any", !actions.empty());
  if (folds) view.set("menu", std::move(menu)).set("folds", true);
  return view;
}

std::string dateLabel(std::string_view date, bool full, std::string_view locale) {
  return localeDateText(date, full ? "yMMMd" : "MMMd", locale);
}

// Returns early with an "empty" text in two cases: the account has no points at all, or none fall
// in the chosen range. The title, range links and notice are set before either return, so the
// reader can still switch to a wider range.
web::ViewData chartView(const AccountsContext& context, const AccountRow& row,
                        const AccountEntries& entries, const web::Parameters& parameters) {
  const bool valued = row.kind == "asset" || row.kind == "brokerage";
  const ChartRange range = chartRangeNamed(parameter(parameters, "range"));
  std::vector<BalancePoint> points;
  std::string notice;
  std::string currency(row.currency);
  // A brokerage is drawn from its valued holdings in the home currency, so `currency` has to
  // change along with the points; the other kinds keep the account's own currency.
  if (row.kind == "brokerage") {
    const ValueSeries series =
        brokerageValue(context.data, entries, context.investments(), context.today);
    points = series.points;
    currency = context.home();
    // The notice explains a chart that is too short to draw a line: with fewer than two points the
    // reader is told from which date prices exist.
    if (series.startsOn && points.size() < 2)
      notice = "Value over time starts on " +
               localeDateText(*series.startsOn, "yMMMd", context.locale()) +
               ", the earliest price we have for these positions. Older prices are not available "
               "from your broker.";
  } else {
    points = balancePoints(entries, context.data.settings());
  }
  const std::string title = valued ? "Value over time" : "Balance over time";
  web::ViewData view;
  view.set("title", title).set("accountId", row.id);
  web::ViewData ranges = web::ViewData::list();
  // Each link carries only the account and the range, so choosing a range resets `shown`, the
  // value date and any payoff inputs in the address.
  for (std::string_view name : kChartRangeNames)
    ranges.push(web::ViewData()
                    .set("name", name)
                    .set("href", "/accounts?" + queryOf({{"account", row.id}, {"range", name}}))
                    .set("current", chartRangeName(range) == name));
  view.set("ranges", std::move(ranges));
  if (!notice.empty()) view.set("notice", notice);

  if (points.empty()) {
    if (row.kind == "asset")
      view.set("empty", "No value recorded yet. Record one below to start the chart.");
    else if (row.kind == "brokerage")
      view.set("empty",
               "No holdings or activity yet. Add positions and dated prices to see value over "
               "time.");
    else
      view.set("empty", "No activity yet: the balance has stayed at " +
                            context.format.format(row.nativeBalance, row.currency) + ".");
    return view;
  }
  // Everything below works on the points of the range alone, so the lowest and highest figures in
  // the summary describe what is drawn, not the whole history.
  const std::vector<BalancePoint> shown = pointsInRange(points, range, context.today);
  if (shown.empty()) {
    view.set("empty", "Nothing recorded in this range.");
    return view;
  }
  // Axis dates carry the year only when the points span more than a year; the summary and the
  // table always show it.
  const bool full = spansMoreThanAYear(shown);
  const std::string& locale = context.locale();
  const auto money = [&](double value) { return context.format.format(value, currency); };
  // These lambdas hold references to locals of this function, so the labels may be used by
  // balanceChartSvg during the call below but must not be kept beyond it.
  const BalanceChartLabels labels{
      [&](double value) {
        return context.format.format(value, currency, display::MoneyStyle::AlwaysCompact);
      },
      [&](std::string_view date) { return dateLabel(date, full, locale); }};
  // Dereferencing low and high, and calling front and back, needs at least one point; the return
  // above for an empty range guarantees it.
  const auto [low, high] = std::minmax_element(
      shown.begin(), shown.end(),
      [](const BalancePoint& left, const BalancePoint& right) { return left.value < right.value; });
  const std::string summary =
      title + ", " + std::string(chartRangeName(range)) + ": " + money(shown.front().value) +
      " on " + dateLabel(shown.front().date, true, locale) + " to " + money(shown.back().value) +
      " on " + dateLabel(shown.back().date, true, locale) + "; lowest " + money(low->value) +
      ", highest " + money(high->value) + ".";
  web::ViewData table = web::ViewData::list();
  // The table gives the same figures as text, thinned by samplePoints so that a long history
  // doesn't turn into hundreds of rows.
  for (const BalancePoint& point : samplePoints(shown, kChartTableRows))
    table.push(web::ViewData()
                   .set("date", dateLabel(point.date, true, locale))
                   .set("value", money(point.value)));
  view.set("chartHtml", balanceChartSvg(shown, labels, summary))
      .set("summary", summary)
      .set("table", std::move(table));
  return view;
}

// An archived asset gets no form fields, but its recorded values are still listed, without the
// option to remove them.
web::ViewData valuesView(const AccountsContext& context, const AccountRow& row,
                         const web::Parameters& parameters) {
  web::ViewData view;
  view.set("accountId", row.id).set("currency", row.currency);
  if (!row.active) {
    view.set("archived", true);
  } else {
    std::string date = parameter(parameters, "valueDate");
    // A missing or malformed valueDate falls back to today, so the form starts with a date it can
    // use.
    if (!isValidDate(date)) date = context.today;
    view.set("date", date).set("today", context.today).set("canEdit", context.canEdit(row));
  }
  std::vector<std::pair<std::string, double>> points;
  if (const json::Value* history = json::arrayMember(*row.account, "valueHistory"))
    for (const json::Value& point : history->GetArray())
      points.emplace_back(json::stringMember(point, "date"),
                          json::numberMember(point, "value").value_or(0));
  // Comparing the dates as text puts the newest first, which works because year, month and day run
  // from largest to smallest unit with fixed widths. The stable sort keeps values of the same date
  // in their recorded order.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& left, const auto& right) { return left.first > right.first; });
  web::ViewData list = web::ViewData::list();
  for (const auto& [date, value] : points)
    list.push(web::ViewData()
                  .set("date", date)
                  .set("dateText", localeDateText(date, "yMMMd", context.locale()))
                  .set("value", context.format.format(value, row.currency))
                  .set("typed", display::typedAmountText(value, row.currency, context.locale()))
                  .set("canRemove", row.active && context.canEdit(row) && points.size() > 1)
                  .set("removeLabel", "Remove the value of " + date));
  view.set("points", std::move(list)).set("hasPoints", !points.empty());
  return view;
}

// A transfer outlives the account at its other end, so a failed lookup gets a readable name
// instead of a blank.
std::string counterpartName(const AccountsContext& context, std::string_view id) {
  const AccountRow* other = context.row(id);
  return other ? std::string(other->name) : std::string("a removed account");
}

std::string billName(const AccountsContext& context, std::string_view occurrenceId) {
  // Counted occurrences are named "recurring-{bill id}-{date}".
  constexpr std::string_view kPrefix = "recurring-";
  // The 11 characters are the dash and a ten-character date at the end. The size test also
  // protects the subtraction below, which is unsigned and would wrap around for a shorter id.
  if (!occurrenceId.starts_with(kPrefix) || occurrenceId.size() < kPrefix.size() + 11) return {};
  // The bill id is found by cutting a fixed length from both ends, so it may contain dashes
  // itself. "recurring-b42-2025-03-01" has 24 characters; 24 - 10 - 11 leaves 3, giving "b42".
  const std::string_view billId =
      occurrenceId.substr(kPrefix.size(), occurrenceId.size() - kPrefix.size() - 11);
  // A bill that has since been deleted gives an empty name, and activityItem then falls back to
  // the note or category.
  for (const json::Value& bill : context.data.bills().GetArray())
    if (json::stringMember(bill, "id") == billId)
      return std::string(json::stringMember(bill, "name"));
  return {};
}

// Builds one line of the list. The title is the first of these that has text: payee (or bill name
// for a recurring item), note, then category. The detail holds what the title hasn't used: payee
// "Corner Shop", category "groceries" and note "milk" give "Corner Shop" over "Groceries · milk",
// while without the payee the title is "milk" and the detail "Groceries".
web::ViewData activityItem(const AccountsContext& context, const AccountRow& row,
                           const ActivityItem& item) {
  const json::Value& record = *item.record;
  web::ViewData data;
  // The sign of the effect on this account decides, not the type of the record. Amounts under half
  // a cent aren't marked as income, as they would round to 0.00 at two decimals.
  const bool income = item.effect > 0;
  data.set("amount",
           context.format.format(item.effect, row.currency, display::MoneyStyle::SignedFull))
      .set("income", income && std::fabs(item.effect) >= 0.005);
  const std::string_view category = json::stringMember(record, "category");
  const std::string note = context.format.tradeNote(json::stringMember(record, "note"));
  if (item.kind == ActivityKind::Transfer) {
    // Money coming in is named after the account it left, money going out after the account it
    // reached.
    const std::string other = counterpartName(
        context, json::stringMember(record, item.incoming ? "fromAccountId" : "toAccountId"));
    data.set("title", (item.incoming ? "From " : "To ") + other).set("badge", "Transfer");
    if (!note.empty()) data.set("detail", note);
    // Transfers return here, so they get no category in the detail and no query for the details
    // sheet.
    return data;
  }
  std::string title(json::stringMember(record, "payee"));
  if (item.kind == ActivityKind::Recurring) {
    // The payee is replaced even when no bill is found; the empty title then passes to the
    // fallbacks below.
    title = billName(context, json::stringMember(record, "id"));
    data.set("badge", "Recurring");
  }
  if (title.empty()) title = note;
  if (title.empty())
    title = json::stringMember(record, "type") == "withdrawal" ? "Cash withdrawal"
                                                               : categoryLabel(category);
  // Compares against the label, not the raw category, because the title may have been set from
  // that same label just above.
  std::string detail = title == categoryLabel(category) ? std::string() : categoryLabel(category);
  if (!note.empty() && note != title) detail += (detail.empty() ? "" : " · ") + note;
  if (json::isTrue(record, "pending")) detail += " · Pending";
  data.set("title", title);
  if (!detail.empty()) data.set("detail", detail);
  // Only plain entries link to the details sheet; a recurring occurrence is counted from its bill
  // and has an id made up for the purpose.
  if (item.kind == ActivityKind::Entry)
    data.set(
        "query",
        queryOf({{"sheet", "1"}, {"mode", "details"}, {"id", json::stringMember(record, "id")}}));
  return data;
}

// from_chars leaves count untouched when it can't read a number, so blank text, "abc", "-5" and a
// number too large for the type all give 60. "250x" gives 250, and "0" is raised to 1 by the
// clamp, whose upper end bounds the work one address can ask for.
std::size_t shownCount(const web::Parameters& parameters) {
  const std::string text = parameter(parameters, "shown");
  std::size_t count = kFirstActivity;
  std::from_chars(text.data(), text.data() + text.size(), count);
  return std::clamp<std::size_t>(count, 1, 100000);
}

// Groups the items under day headings in one pass. A new group starts whenever the date differs
// from the item before, so items of one day must already stand next to each other in the activity.
web::ViewData activityView(const AccountsContext& context, const AccountRow& row,
                           const AccountEntries& entries, const web::Parameters& parameters) {
  const std::vector<ActivityItem> activity = accountActivity(entries, context.data.settings());
  const std::size_t limit = shownCount(parameters);
  const std::string year = context.today.substr(0, 4);
  web::ViewData days = web::ViewData::list();
  web::ViewData day;
  web::ViewData items = web::ViewData::list();
  std::string_view currentDate;
  // Needed besides currentDate: a first item with an empty date would equal the initial empty
  // currentDate and get no heading without this flag.
  bool open = false;
  // Moves the finished day into the list and then assigns fresh objects, since the moved-from ones
  // can't be relied on to be empty. Without an open day it does nothing, which covers the first
  // item and an empty activity.
  const auto closeDay = [&] {
    if (!open) return;
    day.set("items", std::move(items));
    days.push(std::move(day));
    day = web::ViewData();
    items = web::ViewData::list();
  };
  const std::size_t count = std::min(limit, activity.size());
  for (std::size_t index = 0; index < count; ++index) {
    const ActivityItem& item = activity[index];
    if (!open || item.date != currentDate) {
      closeDay();
      open = true;
      currentDate = item.date;
      // Dates of the current year leave the year out of the heading; others include it.
      const std::string label = item.date.starts_with(year)
                                    ? localeDateText(item.date, "EEEEMMMMd", context.locale())
                                    : localeDateText(item.date, "yMMMMEEEEd", context.locale());
      day.set("date", label.empty() ? std::string("No date") : label);
    }
    items.push(activityItem(context, row, item));
  }
  // The loop closes a day only when the next one begins, so the last day has to be added here.
  closeDay();
  web::ViewData view;
  view.set("days", std::move(days)).set("hasItems", !activity.empty());
  // With 250 items and a limit of 60, the link asks for shown=260 and 190 are reported as left.
  if (activity.size() > limit)
    view.set("moreHref", "/accounts?" + queryOf({{"account", row.id},
                                                 {"shown", std::to_string(limit + kMoreActivity)}}))
        .set("moreLeft", std::to_string(activity.size() - limit));
  view.set("emptyHint", row.kind == "brokerage"
                            ? "Buy a position, record income, or log a transfer."
                            : "Attribute a transaction to this account, or log a transfer.");
  return view;
}

// Gives an empty list for assets and for accounts never reconciled, and accountHistory leaves the
// section out in that case.
web::ViewData statementsView(const AccountsContext& context, const AccountRow& row) {
  web::ViewData list = web::ViewData::list();
  const json::Value* history = json::arrayMember(*row.account, "reconcileHistory");
  if (row.kind == "asset" || !history || history->Empty()) return list;
  // Sorts pointers so that the household's JSON stays in its stored order and no values are
  // copied. They point into row.account and are used only within this call.
  std::vector<const json::Value*> points;
  for (const json::Value& point : history->GetArray())
    points.push_back(&point);
  std::stable_sort(points.begin(), points.end(),
                   [](const json::Value* left, const json::Value* right) {
                     return json::stringMember(*left, "date") > json::stringMember(*right, "date");
                   });
  for (const json::Value* point : points)
    list.push(
        web::ViewData()
            .set("date",
                 localeDateText(json::stringMember(*point, "date"), "yMMMd", context.locale()))
            .set("balance", context.format.format(json::numberMember(*point, "balance").value_or(0),
                                                  row.currency)));
  return list;
}

} // namespace

// Needs a row that exists; missingAccount covers the other case. The parts every account has are
// set in one chain, and those that depend on the kind or state follow as separate steps.
web::Html accountHistory(const AccountsContext& context, const AccountRow& row,
                         const web::Parameters& parameters) {
  const std::string name(row.name);
  const AccountEntries entries =
      accountEntries(context.data, context.book, *row.account, context.today);
  web::ViewData data;
  data.set("accountId", row.id)
      .set("name", name)
      .set("currency", row.currency)
      .set("kindLabel", kindLabel(row.kind))
      .set("kind", row.isCash ? std::string_view("cash") : row.kind)
      .set("iconHtml", accountIconSvg(row.isCash ? "cash" : row.kind))
      .set("backIconHtml", accountIconSvg("chevron-left"))
      .set("moreIconHtml", accountIconSvg("more"))
      .set("balanceLabel", row.kind == "asset" ? "Value" : "Balance")
      .set("balance", context.format.format(row.nativeBalance, row.currency))
      .set("negative", row.nativeBalance < 0 && std::fabs(row.nativeBalance) >= 0.005)
      .set("actions", actionsView(actionsFor(context, row)))
      .set("chart", chartView(context, row, entries, parameters))
      .set("activity", activityView(context, row, entries, parameters));
  if (!row.active) {
    const std::string archived =
        localeDateText(json::stringMember(*row.account, "archivedAt"), "yMMMd", context.locale());
    // An archived account without a readable date still says "Archived", just without the day.
    data.set("archivedLine", archived.empty() ? "Archived" : "Archived · " + archived);
  }
  if (const std::string facts = factsLine(context, row); !facts.empty()) data.set("facts", facts);
  if (row.kind == "asset") data.set("values", valuesView(context, row, parameters));
  web::ViewData statements = statementsView(context, row);
  // The emptiness test has to come before the move in the next line, which gives the list away.
  if (!statements.values().empty())
    data.set("statements", web::ViewData().set("rows", std::move(statements)));
  if (owesMoney(row.kind)) {
    PayoffFields fields = prefilledPayoff(context, row);
    const PayoffFields typed = payoffFieldsFrom(parameters);
    // One typed field is enough to replace the whole prefilled set, so fields the reader cleared
    // stay blank instead of filling up again beside the typed ones.
    if (!typed.apr.empty() || !typed.payment.empty() || !typed.extra.empty()) fields = typed;
    data.set("payoff", payoffPanel(context, row, fields));
  }
  return context.page.services.templates.render(kTemplate, data);
}

// Uses the same template with `missing` set, and supplies only the icon for the way back, as there
// is no row to read from.
web::Html missingAccount(const AccountsContext& context) {
  web::ViewData data;
  data.set("missing", true).set("backIconHtml", accountIconSvg("chevron-left"));
  return context.page.services.templates.render(kTemplate, data);
}

} // namespace quorrel::accounts
