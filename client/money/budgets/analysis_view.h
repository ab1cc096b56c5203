// What the tabs of /analysis share: the household's figures for the request, how money is
// written, month names and the page's addresses.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/home/display/money_format.h"
#include "client/money/budgets/figures/household_figures.h"
#include "client/web/view_data.h"

#include <string>
#include <string_view>

namespace quorrel::budgets {

struct AnalysisContext {
  const HouseholdFigures& figures;
  display::MoneyFormat format;
  std::string home; // the home currency
  // Figures are kept in the home currency and shown in the display currency at today's rate
  // (`shown`, `scale` display units per home unit), as the Budgets tab shows them.
  std::string shown;
  double scale = 1;
  std::string month; // YYYY-MM, the selected month
  int number = 0;    // its month number
  std::string today; // YYYY-MM-DD
  int current = 0;   // today's month number

  const Ledger& ledger() const { return figures.ledger; }
  const operations::FinanceData& data() const { return figures.data; }
  std::string money(double amount) const { return format.format(amount * scale, shown); }
  std::string compact(double amount) const {
    return format.format(amount * scale, shown, display::MoneyStyle::Compact);
  }
  // Day of month ÷ days in month for the current month, 1 for any other.
  double shareGone() const;
};

// "December"; "Dec" when short.
std::string monthName(int number);
std::string shortMonthName(int number);
// "Dec 15" for a date.
std::string monthDay(std::string_view date);

// /analysis with the tab (absent for `month`), the month and any further query text.
std::string analysisAddress(std::string_view tab, std::string_view month,
                            std::string_view more = "");

web::ViewData monthTab(const AnalysisContext& context);
// `window`: 1, 3, 6 or 12 months ending at the month, or `ytd`; the diagram's spending passes
// through category groups when `throughGroups` and groups are defined.
web::ViewData flowTab(const AnalysisContext& context, std::string_view window, bool throughGroups);
web::ViewData trendsTab(const AnalysisContext& context, std::string_view view);
web::ViewData categoryDetail(const AnalysisContext& context, std::string_view category,
                             int trendMonths);

} // namespace quorrel::budgets
