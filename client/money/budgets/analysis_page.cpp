// Filling /analysis from the budget figures: the household read once per change, then the chosen
// tab or a category's detail.
#include "client/money/budgets/analysis_page.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/money/budgets/analysis_view.h"
#include "client/web/app_client.h"
#include "client/web/template_renderer.h"

#include <string>

namespace quorrel::budgets {
namespace {

// Turns the query into an AnalysisContext, which carries the figures, the money format, the
// display rate and the chosen month, and passes it to the builder of one view: a category's detail
// if one is named, otherwise the chosen tab. An unknown tab or malformed month falls back to a
// default. The tab builders share the helpers for month names and addresses, so labels and links
// come out alike.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// The first match wins when a name is repeated. A missing field and an empty one look the same,
// and the result points into fields.
std::string_view field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

} // namespace

// Today counts as gone: on March 15 this is 15 / 31, about 0.48. Future months give 1, just as
// past ones do.
double AnalysisContext::shareGone() const {
  if (number != current) return 1;
  const int day = std::stoi(today.substr(8, 2));
  return static_cast<double>(day) / daysInMonth(number / 12, number % 12 + 1);
}

// The double modulo keeps the index within 0 to 11 for negative numbers: -1 becomes 11, December.
std::string monthName(int number) {
  return kMonthNames[((number % 12) + 12) % 12];
}

std::string shortMonthName(int number) {
  return monthName(number).substr(0, 3);
}

// Turns 2025-03-05 into Mar 5. Text without a valid month or shorter than ten characters comes
// back unchanged, which also keeps substr(8, 2) within bounds.
std::string monthDay(std::string_view date) {
  const std::optional<int> month = monthKeyNumber(date.substr(0, 7));
  if (!month || date.size() < 10) return std::string(date);
  const std::string_view day = date.substr(8, 2);
  return shortMonthName(*month) + " " + std::string(day.front() == '0' ? day.substr(1) : day);
}

// The values in more are appended as they are, so callers must encode them first.
std::string analysisAddress(std::string_view tab, std::string_view month, std::string_view more) {
  std::string href = "/analysis?";
  if (tab != "month") href += "tab=" + std::string(tab) + "&";
  href += "month=" + std::string(month);
  if (!more.empty()) href += "&" + std::string(more);
  return href;
}

web::PageResult analysisPage(const web::PageRequest& request) {
  const web::Parameters& query = request.request.parameters;
  std::string tab(field(query, "tab"));
  if (tab != "flow" && tab != "trends") tab = "month";
  const std::string today = localToday();
  std::string month(field(query, "month"));
  // Has to come before the context is built, which dereferences monthKeyNumber(month) without a
  // test.
  if (!isValidMonth(month)) month = monthOf(today);

  const operations::FinanceData data = request.services.household.data();
  // Must be held until the page is rendered: settings refers into these figures, and locale and
  // home are views of its strings.
  const std::shared_ptr<const HouseholdFigures> figures = householdFigures(data);
  const json::Value& settings = figures->data.settings();
  const std::string_view locale = json::stringMember(settings, "locale");
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  const std::string homeCode(home.empty() ? "USD" : home);
  // In the home currency when no rate to the display currency is known.
  const display::DisplayCurrencyMode mode = request.services.display.displayCurrency();
  // A missing rate switches the currency code and the factor together, so unconverted amounts
  // don't carry the display currency's code.
  const std::optional<double> scale = figures->converter.homeToDisplay(1, today, mode);
  const AnalysisContext context{
      *figures,
      // Masked amounts stay masked here too.
      display::MoneyFormat(locale.empty() ? "en-US" : locale, request.services.display.masking()),
      homeCode, scale ? std::string(figures->converter.displayCurrency(mode)) : homeCode,
      scale.value_or(1), month, *monthKeyNumber(month), today, *monthKeyNumber(today.substr(0, 7))};
  const int number = context.number;

  web::ViewData view;
  view.set("monthLabel", monthName(number) + " " + std::to_string(number / 12));
  view.set("previous", analysisAddress(tab, monthKeyOf(number - 1)));
  view.set("next", analysisAddress(tab, monthKeyOf(number + 1)));
  web::ViewData tabs = web::ViewData::list();
  for (auto [id, label] : {std::pair{"month", "This month"}, std::pair{"flow", "Income & Net"},
                           std::pair{"trends", "Trends"}}) {
    web::ViewData item;
    item.set("href", analysisAddress(id, month));
    item.set("label", label);
    item.set("current", tab == id);
    tabs.push(std::move(item));
  }
  view.set("tabs", std::move(tabs));
  view.set("empty", !context.ledger().firstMonth().has_value());
  // A named category takes precedence over the tab, which then becomes the target of the back
  // link. A trend other than 12 means 6 months.
  if (const std::string_view category = field(query, "category"); !category.empty()) {
    const int trendMonths = field(query, "trend") == "12" ? 12 : 6;
    web::ViewData detail = categoryDetail(context, category, trendMonths);
    detail.set("back", analysisAddress(tab, month));
    view.set("detail", std::move(detail));
  } else if (tab == "month")
    view.set("month", monthTab(context));
  else if (tab == "flow")
    view.set("flow", flowTab(context, field(query, "window"), field(query, "by") == "group"));
  else
    view.set("trends", trendsTab(context, field(query, "view")));
  web::PageResult result;
  result.content = request.services.templates.render("money/budgets/analysis_page.html", view);
  return result;
}

void registerAnalysis(web::AppClient& client) {
  client.setPage("/analysis", analysisPage);
}

} // namespace quorrel::budgets
