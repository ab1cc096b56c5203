// "Category detail": a category's month against its typical, its spending trend over six or
// twelve months, and the month's payments in it.
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/money/budgets/analysis_view.h"
#include "client/money/budgets/figures/typical_month.h"
#include "client/money/budgets/month_columns.h"
#include "client/web/url_encoding.h"

#include <cmath>

namespace quorrel::budgets {
namespace {

// The month's spending entries with a part in the category, as the ledger counts them.
web::ViewData payments(const AnalysisContext& context, std::string_view category, int& count) {
  const display::CurrencyConverter& converter = context.figures.converter;
  web::ViewData list = web::ViewData::list();
  count = 0;
  const json::Value& entries = context.data().transactions();
  if (!entries.IsArray()) return list;
  for (const json::Value& record : entries.GetArray()) {
    const dashboard::EntryFields fields = dashboard::readEntryFields(record);
    if (!fields.date.starts_with(context.month) || !dashboard::isSpending(fields)) continue;
    const double home =
        converter.toHome({fields.amount, fields.currency, fields.rate, fields.date}).amount;
    // Converts the entry once and scales its parts by the same ratio. If 50 converts to 55 the
    // ratio is 1.1, and a part of 20 shows as 22. A zero amount, or a conversion that is not
    // finite, gives 0 and avoids a division by zero or a meaningless figure.
    const double ratio = fields.amount > 0 && std::isfinite(home) ? home / fields.amount : 0;
    for (const EntryPart& part : entryParts(record)) {
      // The part's category is reduced to its base before comparing, so `category` must already be
      // a base category. An entry with two matching parts gives two rows and counts twice.
      if (baseCategory(part.category) != category) continue;
      std::string title(json::stringMember(record, "payee"));
      // Falls back from payee to note to the category's label, so a row always has some title text
      // to work from.
      if (title.empty()) title = json::stringMember(record, "note");
      if (title.empty()) title = capitalizeLabel(category);
      web::ViewData item;
      item.set("date", monthDay(fields.date));
      item.set("title", title);
      item.set("amount", context.money(part.amount * ratio));
      list.push(std::move(item));
      ++count;
    }
  }
  return list;
}

} // namespace

// Requires `trendMonths` above 0, since it divides the plain average.
web::ViewData categoryDetail(const AnalysisContext& context, std::string_view category,
                             int trendMonths) {
  const Ledger& ledger = context.ledger();
  const int number = context.number;
  const double share = context.shareGone();
  const double spent = ledger.categorySpend(category, number);
  // The typical month is scaled to the part of the month that is gone: a typical 300 with a share
  // of 0.4 is compared as 120.
  const double typical = typicalMonth(ledger, category, number) * share;
  const double difference = spent - typical;
  web::ViewData view;
  view.set("category", capitalizeLabel(category));
  view.set("spent", context.money(spent));
  view.set("typicalLabel", share < 1 ? "Typical so far" : "Typical");
  view.set("typical", context.money(typical));
  // The sign is written separately and the amount is formatted from its absolute value, so a
  // negative difference does not get two signs.
  view.set("difference", (difference > 0   ? "+"
                          : difference < 0 ? "−"
                                           : "") +
                             context.money(std::fabs(difference)));
  // Differences of up to half a unit either way stay muted, so a difference of 0.3 still shows a
  // plus sign but no warning tone.
  view.set("tone", difference > 0.5 ? "outflow" : difference < -0.5 ? "inflow" : "muted");
  double before = 0;
  // Averages the months before the selected one, leaving that month out. Months without spending
  // still count in the divisor: 300 spent in one of six months gives 50.
  for (int back = 1; back <= trendMonths; ++back)
    before += ledger.categorySpend(category, number - back);
  view.set("plainAverage", context.money(before / trendMonths));
  if (share < 1) view.set("partial", std::to_string(std::lround(share * 100)));

  web::ViewData windows = web::ViewData::list();
  for (const int months : {6, 12}) {
    web::ViewData item;
    item.set("label", std::to_string(months) + " months");
    // The address carries `trend` only for twelve months; the six-month link leaves it out.
    item.set("href", analysisAddress("month", context.month,
                                     "category=" + web::percentEncode(category) +
                                         (months == 12 ? "&trend=12" : "")));
    item.set("current", months == trendMonths);
    windows.push(std::move(item));
  }
  view.set("windows", std::move(windows));
  std::vector<Column> columns;
  bool anySpend = false;
  // Runs from oldest to newest and ends with the selected month, unlike the average above. With
  // six months the columns cover number - 5 to number, while the average covers number - 6 to
  // number - 1.
  for (int back = trendMonths - 1; back >= 0; --back) {
    const double value = ledger.categorySpend(category, number - back);
    // Tests for any nonzero value, so a trend holding only negative months is still drawn.
    anySpend = anySpend || value != 0;
    columns.push_back({shortMonthName(number - back), context.money(value), value});
  }
  if (anySpend)
    view.set("chart", columnChartSvg(columns, "Spending trend of " + capitalizeLabel(category)));
  view.set("noTrend", !anySpend);
  int count = 0;
  // Must run before the title and the `none` flag are set, because payments() fills in `count`.
  view.set("payments", payments(context, category, count));
  view.set("title", capitalizeLabel(category) + " transactions (" + std::to_string(count) + ")");
  view.set("none", count == 0);
  return view;
}

} // namespace quorrel::budgets
