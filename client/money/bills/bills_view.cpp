// Filling the page's template: band, late lists, suggestions and blocks.
#include "client/money/bills/bills_view.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/frequency.h"
#include "client/core/bills/payment_index.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/routes/uri_component.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/bills/figures/bill_blocks.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/bills/figures/recurring_detection.h"
#include "client/web/icons.h"

#include <unordered_map>

namespace quorrel::bills {
namespace {

// Turns the household data and figures for one month into the values the page's template shows.
// billsPageView gathers the shared formatting values in a Context, lays the bills out in blocks,
// and adds the month's totals and late lists only when there are blocks; suggestions are added on
// their own. The helpers build nested view data from the inside out: dates within rows, rows
// within blocks, blocks within columns. The Context borrows from the inputs and the converter, so
// it is used only while the page is being filled.
struct Context {
  const PageInputs& inputs;
  const display::MoneyFormat format;
  const std::string& locale;
  const std::string& home;
  // Account id to name. Both are views into the household's JSON, so nothing is copied and the map
  // must not outlive the data.
  std::unordered_map<std::string_view, std::string_view> accountNames;
};

// Category and account name joined by a dot, as in "Rent · Checking". If the account is not found
// or has no name, the category stands alone without a trailing separator.
std::string subtitleOf(const Context& context, const json::Value& bill) {
  std::string text = categoryText(json::stringMember(bill, "category"));
  const auto account = context.accountNames.find(json::stringMember(bill, "accountId"));
  if (account != context.accountNames.end() && !account->second.empty())
    text += " · " + std::string(account->second);
  return text;
}

// The amount of an occurrence or of the bill on a date, "~" in front for an estimate without a
// recorded amount.
std::string amountLabel(const Context& context, const json::Value& bill, const json::Value* payment,
                        std::string_view date) {
  // A payment may exist without an amount, for instance when it only marks a state. It then counts
  // as not recorded: the amount comes from the bill's schedule for that date, and an estimate
  // keeps its "~".
  const bool recorded = payment && json::numberMember(*payment, "amount");
  const std::string prefix = !recorded && json::isTrue(bill, "estimate") ? "~" : "";
  return prefix + context.format.format(recorded ? occurrenceAmount(bill, payment, date)
                                                 : amountAt(bill, date),
                                        occurrenceCurrency(bill, payment));
}

std::string dayText(const Context& context, std::string_view date) {
  return dashboard::shortDayText(date, context.locale);
}

std::string occurrenceStatusText(const Occurrence& occurrence) {
  // Skipped is checked first because it overrides whatever status the occurrence has by its date
  // or payment.
  if (occurrence.skipped) return "skipped";
  return std::string(statusName(occurrence.status));
}

// Builds one of the two late lists; income chooses the wording throughout. Each occurrence must
// carry its bill, since the pointer is followed without a check.
web::ViewData lateList(const Context& context, const std::vector<LateOccurrence>& late,
                       bool income) {
  web::ViewData rows = web::ViewData::list();
  for (const LateOccurrence& each : late) {
    const Occurrence& occurrence = each.occurrence;
    const json::Value& bill = *occurrence.bill;
    const std::string_view name = json::stringMember(bill, "name");
    // One day late gives "1 day late", and three days on income gives "3 days ago".
    const std::string days = std::to_string(each.daysLate) +
                             (each.daysLate == 1 ? " day " : " days ") + (income ? "ago" : "late");
    rows.push(web::ViewData()
                  .set("income", income)
                  .set("occurrenceQuery",
                       occurrenceQuery(json::stringMember(bill, "id"), occurrence.date))
                  .set("name", name)
                  .set("subtitle", subtitleOf(context, bill))
                  .set("when", std::string(income ? "expected " : "due ") +
                                   dayText(context, occurrence.date))
                  .set("amount", amountLabel(context, bill, occurrence.payment, occurrence.date))
                  .set("late", days)
                  .set("autoPay", json::isTrue(bill, "autoPay"))
                  .set("billId", json::stringMember(bill, "id"))
                  .set("date", occurrence.date)
                  .set("checkLabel",
                       std::string(income ? "Mark received: " : "Mark paid: ") + std::string(name))
                  .set("checkHtml", web::iconSvg("check")));
  }
  return web::ViewData()
      .set("kind", income ? "expected" : "overdue")
      .set("title", income ? "Expected" : "Overdue")
      .set("rows", std::move(rows));
}

// Cuts fixed positions out of YYYY-MM-DD, so "2024-03-09" becomes "03/09/24". The date must be
// complete: substr throws when its start lies beyond the end of the text.
std::string shortNumericDate(std::string_view date) {
  // MM/DD/YY
  return std::string(date.substr(5, 2)) + "/" + std::string(date.substr(8, 2)) + "/" +
         std::string(date.substr(2, 2));
}

std::optional<web::ViewData> suggestionsView(const Context& context) {
  const std::vector<RecurringCandidate>& candidates = context.inputs.candidates;
  // No value, rather than an empty list, so the caller leaves the whole section unset.
  if (candidates.empty()) return std::nullopt;
  web::ViewData rows = web::ViewData::list();
  for (const RecurringCandidate& candidate : candidates) {
    std::string amount(candidate.approximate ? "~" : "");
    amount += context.format.format(candidate.amount, context.home);
    // Month and fingerprint are put in each row because postPage reads both: the fingerprint finds
    // the candidate again and the month redraws the same page.
    rows.push(web::ViewData()
                  .set("payee", candidate.payee)
                  .set("charges", std::to_string(candidate.count) + " charges · most recent " +
                                      shortNumericDate(candidate.lastDate))
                  .set("frequency", detectionLabel(candidate.frequency))
                  .set("amount", amount)
                  .set("month", context.inputs.month)
                  .set("fingerprint", candidate.fingerprint));
  }
  return web::ViewData().set("rows", std::move(rows));
}

// One bill's row with a mark for each of its dates in the month. The row's own amount is the
// scheduled one, while each date's label takes its recorded payment into account, so the two can
// differ.
web::ViewData blockRow(const Context& context, const BlockRow& row, const PaymentIndex& payments) {
  const json::Value& bill = *row.bill;
  const std::string_view id = json::stringMember(bill, "id");
  const std::string_view name = json::stringMember(bill, "name");
  const Frequency frequency = frequencyOf(bill);
  const std::string first = context.inputs.month + "-01";
  std::string schedule(formLabel(frequency));
  web::ViewData dates = web::ViewData::list();
  for (const std::string& date : row.datesThisMonth) {
    const json::Value* payment = payments.find(id, date);
    // Status is worked out against today, not against the month shown, so the same date can change
    // status from one day to the next.
    const Occurrence occurrence = occurrenceOf(bill, payment, date, context.inputs.today);
    const std::string status = occurrenceStatusText(occurrence);
    // The day is cut from the date without its leading zero: "2024-03-05" gives "5" and
    // "2024-03-15" gives "15".
    dates.push(
        web::ViewData()
            .set("status", status)
            .set("query", occurrenceQuery(id, date))
            .set("label", "Occurrence on " + dayText(context, date) + ": " +
                              amountLabel(context, bill, payment, date) + ", " + status)
            .set("day", date.substr(8, 2)[0] == '0' ? date.substr(9, 1) : date.substr(8, 2)));
  }
  // A one-time entry shows its due date even if that lies outside the month shown. The others show
  // their first date in the month, or the schedule name alone when they have none.
  if (frequency == Frequency::OneTime)
    schedule += " · " + dayText(context, json::stringMember(bill, "dueDate"));
  else if (!row.datesThisMonth.empty())
    schedule += " · " + dayText(context, row.datesThisMonth.front());
  // The amount can change over time, so it needs a date to be read at. A row with no date this
  // month uses the first of the month, such as "2024-03-01".
  const std::string amountDate = row.datesThisMonth.empty() ? first : row.datesThisMonth.front();
  return web::ViewData()
      .set("income", json::stringMember(bill, "direction") == "in")
      .set("quiet", row.datesThisMonth.empty())
      .set("id", id)
      .set("name", name)
      .set("subtitle", subtitleOf(context, bill))
      .set("amount", amountLabel(context, bill, nullptr, amountDate))
      .set("schedule", schedule)
      .set("hasDates", !row.datesThisMonth.empty())
      .set("dates", std::move(dates));
}

web::ViewData blocksView(const Context& context, const BillBlocks& laid) {
  // Made once for the month and shared by all rows, so each date is a lookup and not another pass
  // over the payments.
  const PaymentIndex payments(context.inputs.data.billPayments(), context.inputs.month);
  web::ViewData columns = web::ViewData::list();
  for (const std::vector<std::size_t>& column : laid.columns) {
    web::ViewData blocks = web::ViewData::list();
    // Columns hold positions in laid.blocks, not blocks. The same position is given to the
    // template as the block's index, so it is distinct across columns as long as no block is
    // placed twice.
    for (std::size_t index : column) {
      const BillBlock& block = laid.blocks[index];
      web::ViewData rows = web::ViewData::list();
      for (const BlockRow& row : block.rows)
        rows.push(blockRow(context, row, payments));
      // Only names that come from a bill's group are capitalized; other block names are used as
      // they are.
      blocks.push(web::ViewData()
                      .set("index", std::to_string(index))
                      .set("name", block.byGroup ? capitalizeLabel(block.name) : block.name)
                      .set("count", lineItemsText(block.rows.size()))
                      .set("kind", blockKindName(block.kind))
                      .set("thisMonth", context.format.format(block.thisMonth, context.home))
                      .set("rows", std::move(rows)));
    }
    columns.push(web::ViewData().set("blocks", std::move(blocks)));
  }
  return columns;
}

} // namespace

std::string categoryText(std::string_view category) {
  if (isOtherCategory(category)) {
    // An "other" category shows the user's own text when there is one, and the plain word "Other"
    // when it is empty.
    const std::string custom = customCategoryText(category);
    return custom.empty() ? "Other" : capitalizeLabel(custom);
  }
  return capitalizeLabel(category);
}

std::string occurrenceQuery(std::string_view billId, std::string_view date) {
  // The names match what the page's GET handler reads to open the editor. Both values are encoded
  // so that a character such as "&" in an id cannot split the query.
  return "sheet=1&panel=occurrence&billId=" + routes::encodeUriComponent(billId) +
         "&date=" + routes::encodeUriComponent(date);
}

web::ViewData billsPageView(const PageInputs& inputs) {
  const display::CurrencyConverter& converter = inputs.converter;
  // The locale and home currency are references into the converter, and masking is fixed in the
  // formatter here, so every amount on the page follows the same setting.
  Context context{inputs,
                  display::MoneyFormat(converter.currencies().locale, inputs.masked
                                                                          ? display::Masking::On
                                                                          : display::Masking::Off),
                  converter.currencies().locale,
                  converter.currencies().home,
                  {}};
  // emplace keeps the first entry, so if two accounts had the same id the earlier name would be
  // shown.
  for (const json::Value& account : inputs.data.accounts().GetArray())
    context.accountNames.emplace(json::stringMember(account, "id"),
                                 json::stringMember(account, "name"));

  const BillBlocks laid = billBlocks(inputs.data.bills(), inputs.data.accounts(),
                                     inputs.data.settings(), converter, inputs.month);
  web::ViewData view;
  view.set("previousMonth", addMonthsToMonth(inputs.month, -1))
      .set("nextMonth", addMonthsToMonth(inputs.month, 1))
      .set("monthLabel", dashboard::shortMonthName(inputs.month, context.locale) + " " +
                             inputs.month.substr(0, 4));
  // Two different empty states: no bills at all, which invites adding one, and bills that exist
  // but have nothing to show for this month.
  if (!laid.anyBills) {
    view.set("emptyTitle", "Nothing scheduled yet.")
        .set("emptyText",
             "Tap \"+ New scheduled entry\" above to add a salary, rent, or a subscription.");
  } else if (laid.blocks.empty()) {
    view.set("emptyTitle", "Nothing scheduled from this month on.")
        .set("emptyText", "Entries that have ended still show in the months they ran.");
  }
  // The month's figures are worked out only when there are blocks to show; otherwise the totals
  // and late lists are left unset along with the columns.
  if (!laid.blocks.empty()) {
    const MonthFigures figures = monthFigures(inputs.data.bills(), inputs.data.billPayments(),
                                              converter, inputs.month, inputs.today);
    view.set("band", web::ViewData()
                         .set("comingIn", context.format.format(figures.comingIn, context.home))
                         .set("goingOut", context.format.format(figures.goingOut, context.home)));
    web::ViewData late = web::ViewData::list();
    // Empty lists are left out altogether, and overdue payments come before expected income.
    if (!figures.overdue.empty()) late.push(lateList(context, figures.overdue, false));
    if (!figures.expected.empty()) late.push(lateList(context, figures.expected, true));
    view.set("lateLists", std::move(late));
    view.set("hasBlocks", true).set("columns", blocksView(context, laid));
  }
  // Outside the blocks condition, so detected charges are offered even on a page with nothing
  // scheduled.
  if (std::optional<web::ViewData> suggestions = suggestionsView(context))
    view.set("suggestions", std::move(*suggestions));
  return view;
}

} // namespace quorrel::bills
