// Filling the Budgets tab from the budget figures: the month's summary and bar, the filters and
// lenses, and the rows placed into flex buckets, groups, the ungrouped and tag budgets.
#include "client/money/budgets/budgets_tab.h"

#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/budgets/budget_detail_view.h"
#include "client/money/budgets/budget_editor.h"
#include "client/money/budgets/budget_overview_chart.h"
#include "client/money/budgets/budget_row_view.h"
#include "client/money/budgets/figures/budget_overview.h"
#include "client/money/budgets/figures/budget_summary.h"
#include "client/money/budgets/figures/household_figures.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/money/planning/planning_page.h"
#include "client/web/template_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace quorrel::budgets {
namespace {

// Builds the whole Budgets tab for one request. The month, sort order and display currency are
// settled first; the ledger's rows are then laid out into buckets, groups, ungrouped rows and
// tags, and the summary is worked out from that layout. Rows are rendered section by section while
// their statuses are tallied, so the filter counts can be written only after the last section.
// Amounts stay in the home currency throughout and are converted when BudgetMoney shows them.
constexpr std::string_view kRowTemplate = "money/budgets/budget_row.html";

// Summary shares are cut to the range 0 to 1, so the filled part, the overflow and the marker each
// fit on the bar.
std::string percent(double share) {
  return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100))) + "%";
}

// The first match wins, and a missing parameter looks the same as an empty one. The result points
// into the request's parameters, so it must be copied if it has to outlive them.
std::string_view field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// The month must already be valid, because the parsed number is used unchecked. Months are counted
// as year times 12 plus a month from zero: 24292 is 2024 with 4 left over, so "May 2024".
std::string monthLabel(std::string_view month) {
  static constexpr const char* kNames[] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
  const int number = *monthKeyNumber(month);
  return std::string(kNames[number % 12]) + " " + std::to_string(number / 12);
}

// The budget maps an in-place edit starts from, so a save writes each map whole with only the
// edited entry changed.
std::string budgetMaps(const json::Value& settings) {
  json::Document maps(rapidjson::kObjectType);
  auto& allocator = maps.GetAllocator();
  for (const std::string_view key :
       {"budgets", "groupBudgets", "groupLevelBudgets", "tagBudgets", "budgetRollover"}) {
    // A map missing from the settings becomes an empty object, so all five keys are present for
    // the page. The copy uses the new document's allocator, because the values must belong to the
    // document they are added to.
    json::Value copy(rapidjson::kObjectType);
    if (const json::Value* map = json::objectMember(settings, key)) copy.CopyFrom(*map, allocator);
    maps.AddMember(json::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator),
                   copy, allocator);
  }
  return json::stringify(maps);
}

// Tallies rows for the filter buttons. The status is used directly as an array index, so a new
// StatusClass value needs a larger array and a matching filter.
struct Counts {
  std::array<int, 4> byStatus{}; // in the order of StatusClass
  int all = 0;
  void add(StatusClass status) {
    ++byStatus[static_cast<std::size_t>(status)];
    ++all;
  }
};

} // namespace

web::Html budgetsTab(const web::PageRequest& request) {
  const operations::FinanceData data = request.services.household.data();
  const json::Value& settings = data.settings();
  const std::shared_ptr<const HouseholdFigures> figures = householdFigures(data);
  const display::CurrencyConverter& converter = figures->converter;
  const std::string today = localToday();
  std::string month(field(request.request.parameters, "month"));
  // A missing or malformed month falls back to the current one, which also lets the month number
  // below be read without a check.
  if (!isValidMonth(month)) month = monthOf(today);
  const bool listed = field(request.request.parameters, "sort") == "order";
  const std::string_view locale = json::stringMember(settings, "locale");
  const std::string_view homeText = json::stringMember(settings, "homeCurrency");
  const std::string home(homeText.empty() ? "USD" : homeText);
  const display::MoneyFormat format(locale.empty() ? "en-US" : locale);
  const web::TemplateRenderer& templates = request.services.templates;

  const Ledger& ledger = figures->ledger;
  const int number = *monthKeyNumber(month);
  const json::Value* groupsMap = json::objectMember(settings, "categoryGroups");
  // An empty object stands in for missing groups, so the functions below can take a reference and
  // need no null case.
  const json::Value& groups = groupsMap ? *groupsMap : json::emptyObject();
  const Sums bills = billsByCategory(data, converter, month, today);
  const std::vector<BudgetRow> rows = budgetRows(ledger, settings, bills, number);
  const MonthSums sums = monthSums(ledger, number, groups, data.accounts());
  const BudgetLayout layout =
      layBudgetRows(rows, settings, spendByCategoryAndGroup(ledger, number, groups), sums.byTag,
                    listed ? RowOrder::Listed : RowOrder::Status);

  // Filled for the current month alone: on the 15th of a 30-day month it is 0.5. Past and future
  // months leave it empty, as spending there has no partway point to be compared with.
  std::optional<double> share;
  if (month == monthOf(today)) {
    const std::optional<CivilDate> date = parseDate(today);
    share = static_cast<double>(date->day) / daysInMonth(date->year, date->month);
  }
  // Incoming bills already received count as money in, on top of the income the ledger holds for
  // the month.
  double received = 0;
  for (const auto& [category, amount] : receivedIncomingBills(data, converter, month, today))
    received += amount;
  const BudgetSummary summary = budgetSummary(layout, ledger.spendInMonth(number),
                                              ledger.incomeInMonth(number) + received, share);
  // Shown and typed in the display currency at today's rate; in the home currency when no rate
  // is known.
  const display::DisplayCurrencyMode mode = request.services.display.displayCurrency();
  // Converting 1 gives the factor for all amounts on the page. Currency and factor must fall back
  // together: home currency with a factor of 1, or home amounts would appear under another
  // currency's name.
  const std::optional<double> scale = converter.homeToDisplay(1, today, mode);
  const BudgetMoney budgetMoney(format, scale ? converter.displayCurrency(mode) : home,
                                scale.value_or(1));
  const auto money = [&](double amount) { return budgetMoney.show(amount); };

  web::ViewData view;
  view.set("month", month);
  view.set("monthLabel", monthLabel(month));
  view.set("previous", monthKeyOf(number - 1));
  view.set("next", monthKeyOf(number + 1));
  view.set("sortQuery", listed ? "&sort=order" : "");
  // The used share is absent when there is nothing to divide by, so the text says so in place of a
  // percentage.
  view.set("summary", money(summary.spent) + " of " + money(summary.expected) + " · " +
                          (summary.used ? std::to_string(*summary.used) + "% used"
                                        : std::string("nothing expected")));
  if (summary.pace) {
    view.set("pace", paceName(*summary.pace));
    view.set("paceTone", *summary.pace == Pace::Fast   ? "warn"
                         : *summary.pace == Pace::Easy ? "good"
                                                       : "steady");
  }
  view.set("barLabel", "Spent " + money(summary.spent) + " of " + money(summary.expected) +
                           " expected; " + money(summary.budgeted) + " budgeted");
  view.set("filled", percent(summary.filled));
  view.set("overflow", percent(summary.overflow));
  view.set("over", summary.overflow > 0);
  // Without any budgeted amount a marker would sit at the start of the bar and mean nothing, so
  // the flag hides it.
  view.set("hasMarker", summary.budgeted > 0);
  view.set("marker", percent(summary.marker));
  view.set("left", money(summary.left));
  view.set("moneyIn", money(summary.moneyIn));
  view.set("budgeted", money(summary.budgeted));

  // Serialised once and handed to the tab, the detail and the editor, so an edit in any of them
  // starts from the same maps.
  const std::string maps = budgetMaps(settings);
  if (const std::string_view detail = field(request.request.parameters, "detail");
      !detail.empty()) {
    // Any kind other than "group" is read as a category, which matches detailLink leaving the
    // parameter out for categories.
    const DetailSubject subject{field(request.request.parameters, "kind") == "group"
                                    ? DetailSubject::Kind::Group
                                    : DetailSubject::Kind::Category,
                                std::string(detail)};
    web::ViewData detailView =
        budgetDetailView(subject, {budgetMoney, ledger, settings, number, today});
    detailView.set("maps", maps);
    detailView.set("month", month);
    detailView.set("toHome", budgetMoney.toHomeText());
    view.set("detail", templates.render("money/budgets/budget_detail.html", detailView));
  }

  view.set("maps", maps);
  view.set("toHome", budgetMoney.toHomeText());
  // The editor is written to the same "detail" key as the category or group detail, so the page
  // has one place for either panel.
  if (field(request.request.parameters, "editor") == "1") {
    web::ViewData editorView = budgetEditorView({budgetMoney, data, ledger, number});
    editorView.set("maps", maps);
    editorView.set("month", month);
    editorView.set("toHome", budgetMoney.toHomeText());
    view.set("detail", templates.render("money/budgets/budget_editor.html", editorView));
  }
  // Holds references to the locals above, so it must not be kept beyond this call.
  const RowContext context{budgetMoney, ledger, settings, number, share};
  Counts counts;
  web::ViewData sections = web::ViewData::list();
  // Takes the finished markup by move and wraps it with its kind. The sections appear on the page
  // in the order of these calls.
  const auto addSection = [&](std::string_view kind, web::Html html) {
    web::ViewData section;
    section.set("kind", kind);
    section.set("rows", std::move(html));
    sections.push(std::move(section));
  };
  // The bucket's own row comes first, then its members, all joined into one section. A bucket
  // without a budget has no status to filter by, so it is rendered but not counted.
  for (const BucketTotal& bucket : layout.buckets) {
    web::Html html = templates.render(kRowTemplate, bucketRowView(bucket, context));
    if (bucket.hasBudget) counts.add(bucket.status);
    for (const PlacedRow& member : bucket.members) {
      html += templates.render(kRowTemplate, categoryRowView(member, context));
      counts.add(member.status.status);
    }
    addSection("bucket", std::move(html));
  }
  for (const GroupTotal& group : layout.groups) {
    web::Html html = templates.render(kRowTemplate, groupRowView(group, context));
    // Same rule as for buckets: the group row counts when the group has its own budget, while its
    // members are counted either way.
    if (group.hasGroupBudget) counts.add(group.status);
    for (const PlacedRow& member : group.members) {
      html += templates.render(kRowTemplate, categoryRowView(member, context));
      counts.add(member.status.status);
    }
    addSection("group", std::move(html));
  }
  // These rows have no total above them, so the section is left out altogether when it would be
  // empty. Tags below follow the same pattern.
  if (!layout.ungrouped.empty()) {
    web::Html html;
    for (const PlacedRow& row : layout.ungrouped) {
      html += templates.render(kRowTemplate, categoryRowView(row, context));
      counts.add(row.status.status);
    }
    addSection("ungrouped", std::move(html));
  }
  if (!layout.tags.empty()) {
    web::Html html;
    for (const TagBudget& tag : layout.tags) {
      html += templates.render(kRowTemplate, tagRowView(tag, context));
      counts.add(tag.status);
    }
    addSection("tags", std::move(html));
  }
  view.set("sections", std::move(sections));
  // Drawn from the rows before placement, so the chart does not depend on how the layout arranges
  // them into sections.
  const BudgetOverview overview = budgetOverview(rows);
  if (!overview.veins.empty()) {
    view.set("overview", true);
    view.set("overviewChart",
             budgetOverviewSvg(overview, summary.moneyIn, summary.spent, budgetMoney));
    view.set("veinsWithSpending", std::to_string(overview.withSpending) + " of " +
                                      std::to_string(overview.veins.size()) + " with spending");
    view.set("veinsOver", std::to_string(overview.overBudget) + " over budget");
  }

  web::ViewData filters = web::ViewData::list();
  // "All" starts pressed, in line with the full list of rows sent to the page. The pressed state
  // is text because it is written out as an attribute value.
  const auto addFilter = [&](std::string_view id, std::string_view label, int count) {
    web::ViewData filter;
    filter.set("id", id);
    filter.set("label", label);
    filter.set("count", std::to_string(count));
    filter.set("pressed", id == "all" ? "true" : "false");
    filters.push(std::move(filter));
  };
  addFilter("all", "All", counts.all);
  addFilter("over", "Over", counts.byStatus[static_cast<std::size_t>(StatusClass::Over)]);
  addFilter("near", "Near", counts.byStatus[static_cast<std::size_t>(StatusClass::Near)]);
  addFilter("under", "Under", counts.byStatus[static_cast<std::size_t>(StatusClass::Under)]);
  addFilter("unbudgeted", "Unbudgeted",
            counts.byStatus[static_cast<std::size_t>(StatusClass::Unbudgeted)]);
  view.set("filters", std::move(filters));
  const json::Value* order = json::arrayMember(settings, "categoryOrder");
  // Sorting by the household's own order is offered when such an order has been saved and is not
  // empty.
  view.set("canSort", order && !order->Empty());
  view.set("listed", listed);
  // The count alone is not enough: a group with no budget and no members adds nothing to it, yet
  // its row is on the page.
  view.set("empty", counts.all == 0 && layout.groups.empty());
  return templates.render("money/budgets/budgets_tab.html", view);
}

// Must run before the planning page is asked for this tab; the name has to match the "tab=budgets"
// in the row links.
void registerBudgetsTab(planning::PlanningPage& page) {
  page.setTab("budgets", budgetsTab);
}

} // namespace quorrel::budgets
