// Filling the bill form's and the occurrence editor's templates.
#include "client/money/bills/bill_panels.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/frequency.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/bills/figures/amount_trend.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/entry_household.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <cstdio>

namespace quorrel::bills {
namespace {

constexpr std::string_view kFormTemplate = "money/bills/bill_form.html";
constexpr std::string_view kOccurrenceTemplate = "money/bills/occurrence_editor.html";

// Keys each message by its field name, so the template finds it beside that field. The general
// message is not included; both panels set it separately.
web::ViewData errorsView(const entry::FormErrors& errors) {
  web::ViewData view;
  for (const auto& [field, message] : errors.fields())
    view.set(field, message);
  return view;
}

// Takes the currency from the account now chosen in the form, so a redraw after another account is
// picked shows that account's currency even when the stored bill has a different one. Without an
// account it falls back to the stored bill, then to the home currency.
std::string accountCurrency(const BillPanel& panel, const entry::EntryHousehold& household) {
  if (const json::Value* account = household.account(panel.input.accountId))
    return entry::currencyOf(*account, household);
  if (panel.editing) return std::string(json::stringMember(*panel.editing, "currency"));
  return household.home;
}

web::ViewData accountsView(const BillPanel& panel, const entry::EntryHousehold& household) {
  web::ViewData list = web::ViewData::list();
  if (!household.accounts.IsArray()) return list;
  for (const json::Value& account : household.accounts.GetArray()) {
    const std::string_view id = json::stringMember(account, "id");
    const bool chosen = id == panel.input.accountId;
    // Inactive and asset accounts are not offered, except the one already chosen. Without that
    // exception, editing a bill on a closed account would show no selected account, and saving
    // could move the bill to another one.
    if (!chosen &&
        (!entry::isActiveAccount(account) || json::stringMember(account, "kind") == "asset"))
      continue;
    list.push(web::ViewData()
                  .set("id", id)
                  .set("name", json::stringMember(account, "name"))
                  .set("selected", chosen));
  }
  return list;
}

web::ViewData schedulesView(std::string_view chosen) {
  web::ViewData list = web::ViewData::list();
  for (Frequency frequency : kRepeating)
    list.push(web::ViewData()
                  .set("value", frequencyValue(frequency))
                  .set("label", formLabel(frequency))
                  .set("selected", frequencyValue(frequency) == chosen));
  // The one-time choice is added by hand because its value is the form's kOneTime, which
  // BillInput::recurring() tests for.
  list.push(web::ViewData()
                .set("value", kOneTime)
                .set("label", formLabel(Frequency::OneTime))
                .set("selected", chosen == kOneTime));
  return list;
}

// A step chart of the amounts in force, oldest first.
web::Html stepChart(const std::vector<double>& values, std::string_view name) {
  // The width and height must match the viewBox written below. The inset keeps the stroke from
  // being cut off at the edges.
  constexpr double kWidth = 280, kHeight = 56, kInset = 4;
  // Both iterators are dereferenced at once, so the list must hold at least one value.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // Equal values would give a span of 0 and a division by zero. With 1 instead, the line runs flat
  // along the bottom.
  const double span = *high - *low > 0 ? *high - *low : 1;
  std::string points;
  // Each value gets an equal share of the width, however long it was in force: two values take 136
  // units each of the 272 between the insets.
  const double step = (kWidth - 2 * kInset) / static_cast<double>(values.size());
  char buffer[64];
  for (std::size_t index = 0; index < values.size(); ++index) {
    // SVG's y axis points down, so the scale is turned over. For 10, 15 and 20 the heights are 52,
    // 28 and 4, which puts the largest amount at the top.
    const double y = kHeight - kInset - (values[index] - *low) / span * (kHeight - 2 * kInset);
    // Each value adds the two ends of a level line. The next value starts at the same x with its
    // own y, so the polyline draws the upright of the step by itself.
    std::snprintf(buffer, sizeof buffer, "%.1f,%.1f %.1f,%.1f ", kInset + step * index, y,
                  kInset + step * (index + 1), y);
    points += buffer;
  }
  std::string svg = "<svg class=\"step-chart\" viewBox=\"0 0 280 56\" role=\"img\" aria-label=\"";
  // The name goes into an attribute of markup that is passed on as finished HTML, so it has to be
  // escaped here.
  svg += web::escaped(name).markup();
  svg += "\"><polyline fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" points=\"" +
         points + "\"/></svg>";
  return web::Html(std::move(svg));
}

// Describes how the stored bill's amount has changed, or gives nothing when amountTrend finds no
// trend, in which case the panel has no trend section.
std::optional<web::ViewData>
trendView(const json::Value& bill, const entry::EntryHousehold& household, std::string_view today) {
  const std::optional<AmountTrend> trend = amountTrend(bill, today);
  if (!trend) return std::nullopt;
  const bool income = json::stringMember(bill, "direction") == "in";
  std::string tone = "muted";
  // The tone follows what the change means for the household: a rising income is positive and a
  // rising cost a warning, and the reverse when the amount falls.
  if (trend->direction == TrendDirection::Up) tone = income ? "positive" : "warning";
  if (trend->direction == TrendDirection::Down) tone = income ? "warning" : "positive";
  std::vector<double> values;
  for (const json::Value& change : json::arrayMember(bill, "amountSchedule")->GetArray()) {
    // Stops at the first row dated after today, so planned changes stay out of the chart. This
    // relies on the stored rows being in date order; a past row behind a future one would be left
    // out too.
    if (json::stringMember(change, "effectiveDate") > today) break;
    values.push_back(json::numberMember(change, "amount").value_or(0));
  }
  const std::string title = income ? "Income over time" : "Cost over time";
  const display::MoneyFormat format(household.locale);
  const std::string_view currency = json::stringMember(bill, "currency");
  web::ViewData view;
  view.set("tone", tone)
      .set("title", title)
      .set("chartHtml", stepChart(values, title))
      .set("ratio", trendRatioText(trend->totalChangeRatio))
      .set("changes",
           std::to_string(trend->changeCount) + (trend->changeCount == 1 ? " change" : " changes"))
      .set("span", trendSpanText(trend->spanYears));
  // The yearly figure needs both the amount and the ratio, so it is left out when either is
  // absent.
  if (trend->perYearAbs && trend->perYearRatio)
    view.set("perYear", format.format(*trend->perYearAbs, currency) + "/yr · " +
                            trendRatioText(*trend->perYearRatio) + "/yr");
  return view;
}

} // namespace

// Gives the id of a field's input from the name its messages use: "amount" becomes "bill-amount".
std::string billInputId(std::string_view field) {
  return "bill-" + std::string(field);
}

web::Html billFormPanel(const web::TemplateRenderer& templates,
                        const entry::EntryHousehold& household,
                        const display::CurrencyConverter& converter, const BillPanel& panel,
                        std::string_view today) {
  // The fields are drawn from the input and not from the stored bill, so a refused form comes back
  // with what was typed. The stored bill supplies only its id, the trend and a fallback currency,
  // and its presence switches the title and button to editing.
  const BillInput& input = panel.input;
  const std::string currency = accountCurrency(panel, household);
  // The same test submitBill uses, so the rows are shown as active exactly when they would be
  // sent.
  const bool changesOn = input.changesOverTime && input.recurring();
  const std::string_view type = input.income ? "income" : "payment";
  const display::MoneyFormat format(household.locale);

  std::string homeValue;
  const display::TypedNumber typed = display::readTypedNumber(input.amount, household.locale);
  // The conversion is shown only for a readable amount above zero in a foreign currency. With
  // changes on, the typed amount is not the one that counts, so it is not converted. An unknown
  // home amount leaves the text empty.
  if (currency != household.home && typed.readable() && typed.value > 0 && !changesOn) {
    const display::HomeAmount home =
        converter.toHome(display::MoneyRecord{typed.value, currency, 0, today});
    if (!home.unknown()) homeValue = "≈ " + format.format(home.amount, household.home);
  }

  const bool otherMode = input.category == entry::kOtherChoice;
  web::ViewData categories = web::ViewData::list();
  bool listed = false;
  for (const entry::Choice& choice : entry::categoryChoices(household, type)) {
    listed |= choice.value == input.category;
    categories.push(web::ViewData()
                        .set("value", choice.value)
                        .set("label", choice.label)
                        .set("selected", choice.value == input.category));
  }
  // A stored category that the picker does not list is added as a selected choice. Otherwise the
  // list would show no match, and saving could replace the category unnoticed. The "other" choice
  // is left out because it has its own text field.
  if (!listed && !otherMode && !input.category.empty())
    categories.push(web::ViewData()
                        .set("value", input.category)
                        .set("label", capitalizeLabel(input.category))
                        .set("selected", true));

  // Built from the same composed category as in submitBill, so the picker offers exactly the
  // groups that the check accepts.
  const std::vector<entry::Choice> groups =
      entry::groupChoices(household, entry::composedCategory(input.category, input.description));
  web::ViewData groupList = web::ViewData::list();
  for (const entry::Choice& group : groups)
    groupList.push(web::ViewData()
                       .set("value", group.value)
                       .set("label", group.label)
                       .set("selected", group.value == input.group));

  web::ViewData changes = web::ViewData::list();
  // Each row carries its position in the list, which is the index removeAmountChange takes.
  for (std::size_t index = 0; index < input.changes.size(); ++index)
    changes.push(web::ViewData()
                     .set("index", std::to_string(index))
                     .set("date", input.changes[index].date)
                     .set("amount", input.changes[index].amount));
  std::string inEffect;
  // Uses the typed rows, so the line follows edits that are not saved yet. It is empty when no row
  // is valid.
  if (const std::optional<double> amount = amountInEffect(input, household.locale, today))
    inEffect = "In effect today: " + format.format(*amount, currency);

  // Counts which of the three options are on. A new entry starts at 1, because Auto-count is on by
  // default.
  const int optionCount =
      (changesOn ? 1 : 0) + (input.estimate ? 1 : 0) + (input.autoCount ? 1 : 0);
  const bool editing = panel.editing != nullptr;
  web::ViewData view;
  // Mustache sections take any text as true, so optional texts are set only when there is one.
  if (!panel.focus.empty()) view.set("focus", panel.focus);
  if (editing) view.set("id", json::stringMember(*panel.editing, "id"));
  if (optionCount > 0) view.set("optionCount", std::to_string(optionCount));
  // submitBill compares the start date with this value, so it has to travel with the form. If it
  // were lost, an untouched due-day bill would be saved with the made-up start date instead of its
  // due day.
  if (!input.shownStartForDueDay.empty()) view.set("dueDayStart", input.shownStartForDueDay);
  // The group picker appears from two groups up, the same limit at which submitBill demands a
  // choice. The options stay open while changes are on, so the rows and their messages are not
  // hidden in a closed section.
  view.set("failed", panel.failed)
      .set("shownIncome", input.income ? "1" : "0")
      .set("shownChanges", changesOn ? "1" : "0")
      .set("title", editing ? "Edit entry" : "New scheduled entry")
      .set("income", input.income)
      .set("name", input.name)
      .set("namePlaceholder", input.income ? "Salary, KO dividend…" : "Apartment rent")
      .set("errors", errorsView(panel.errors))
      .set("accounts", accountsView(panel, household))
      .set("schedules", schedulesView(input.schedule))
      .set("recurring", input.recurring())
      .set("startDate", input.startDate)
      .set("endDate", input.endDate)
      .set("dueDate", input.dueDate)
      .set("changesOn", changesOn)
      .set("currency", currency)
      .set("amount", input.amount)
      .set("decimalMark", std::string(1, display::decimalMarkOf(household.locale)))
      .set("homeValue", homeValue)
      .set("otherMode", otherMode)
      .set("description", input.description)
      .set("otherPlaceholder", input.income ? "Describe this source" : "Describe this category")
      .set("categories", std::move(categories))
      .set("groupPicker", groups.size() >= 2)
      .set("groups", std::move(groupList))
      .set("note", input.note)
      .set("optionsOpen", panel.optionsOpen || changesOn)
      .set("estimate", input.estimate)
      .set("autoCount", input.autoCount)
      .set("changes", std::move(changes))
      .set("removeIconHtml", web::iconSvg("x"))
      .set("closeIconHtml", web::iconSvg("x"))
      .set("inEffect", inEffect)
      .set("generalError", panel.errors.general())
      .set("editing", editing)
      .set("submitLabel", editing ? "Save changes" : "Add entry");
  // The trend reads the stored bill, so it does not move with the typed amounts, and a new entry
  // has none.
  if (editing)
    if (std::optional<web::ViewData> trend = trendView(*panel.editing, household, today))
      view.set("trend", std::move(*trend));
  return templates.render(kFormTemplate, view);
}

web::Html occurrencePanel(const web::TemplateRenderer& templates,
                          const entry::EntryHousehold& household, const OccurrencePanel& panel,
                          std::string_view today) {
  web::ViewData view;
  // Without a bill only the "gone" flag is set, and the return comes before anything reads the
  // bill.
  if (!panel.bill) return templates.render(kOccurrenceTemplate, view.set("gone", true));
  const json::Value& bill = *panel.bill;
  const bool income = json::stringMember(bill, "direction") == "in";
  const display::MoneyFormat format(household.locale);
  // The currency for the entered amount may depend on the payment record, while the scheduled
  // amount further down is shown in the bill's own currency.
  const std::string_view currency = occurrenceCurrency(bill, panel.payment);
  const std::string_view statusLine = occurrenceStatusLine(bill, panel.payment, panel.date, today);

  web::ViewData entries = web::ViewData::list();
  // Starts out true when no entry is linked, so the fallback below runs only for a link that the
  // list does not contain.
  bool linkedListed = panel.input.transactionId.empty();
  for (const json::Value* entry : linkableEntries(bill, household.transactions, panel.date)) {
    const std::string_view id = json::stringMember(*entry, "id");
    linkedListed |= id == panel.input.transactionId;
    std::string label =
        dashboard::shortDayText(json::stringMember(*entry, "date"), household.locale);
    const std::string_view payee = json::stringMember(*entry, "payee");
    // An entry without a payee is named by its category, so its label still tells it apart from
    // others of the same day.
    label += " · " + std::string(payee.empty() ? json::stringMember(*entry, "category") : payee);
    label += " · " + format.format(json::numberMember(*entry, "amount").value_or(0),
                                   entry::currencyOf(*entry, household));
    entries.push(web::ViewData()
                     .set("id", id)
                     .set("label", label)
                     .set("selected", id == panel.input.transactionId));
  }
  // The linked entry may no longer be among those offered for this date. It stays as a selected
  // choice under a neutral label, since its details are not at hand; without it, saving could drop
  // the link.
  if (!linkedListed)
    entries.push(web::ViewData()
                     .set("id", panel.input.transactionId)
                     .set("label", "The linked entry")
                     .set("selected", true));

  if (!panel.focus.empty()) view.set("focus", panel.focus);
  if (!statusLine.empty()) view.set("statusLine", statusLine);
  // The scheduled amount is the one in force on the occurrence's date, not today's, with "~" in
  // front for an estimate: an estimated 50 dollars could read "~$50.00 scheduled". The manual flag
  // is set when the bill does not count automatically, and hasRecord tells whether a payment
  // record exists for the occurrence.
  view.set("billId", json::stringMember(bill, "id"))
      .set("date", panel.date)
      .set("dateText", dashboard::shortDayText(panel.date, household.locale))
      .set("name", json::stringMember(bill, "name"))
      .set("scheduled",
           std::string(json::isTrue(bill, "estimate") ? "~" : "") +
               format.format(amountAt(bill, panel.date), json::stringMember(bill, "currency")) +
               " scheduled")
      .set("statusTone", income ? "expected" : "late")
      .set("currency", currency)
      .set("amount", panel.input.amount)
      .set("errors", errorsView(panel.errors))
      .set("manual", !json::isTrue(bill, "autoPay"))
      .set("paid", panel.input.paid)
      .set("paidDate", panel.input.paidDate)
      .set("paidDateLabel", income ? "Received on" : "Paid on")
      .set("entries", std::move(entries))
      .set("skipped", panel.input.skipped)
      .set("hasRecord", panel.payment != nullptr)
      .set("closeIconHtml", web::iconSvg("x"))
      .set("generalError", panel.errors.general());
  return templates.render(kOccurrenceTemplate, view);
}

} // namespace quorrel::bills
