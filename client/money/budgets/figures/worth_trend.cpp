// Summing the scanned account ledgers at each month's end, filtered by what the view follows.
#include "client/money/budgets/figures/worth_trend.h"

#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/dashboard/figures/net_worth.h"

#include <cmath>
#include <utility>

namespace quorrel::budgets {
namespace {

bool follows(WorthView view, std::string_view kind) {
  switch (view) {
  case WorthView::Net:
    return true;
  case WorthView::Liquid:
    return !accounts::owesMoney(kind) && kind != "asset";
  case WorthView::Liabilities:
    return accounts::owesMoney(kind);
  case WorthView::Cash:
    return kind == "cash";
  }
  return false;
}

} // namespace

WorthView worthViewNamed(std::string_view name) {
  if (name == "liquid") return WorthView::Liquid;
  if (name == "liabilities") return WorthView::Liabilities;
  return WorthView::Net;
}

std::string_view worthViewName(WorthView view) {
  switch (view) {
  case WorthView::Liquid:
    return "liquid";
  case WorthView::Liabilities:
    return "liabilities";
  case WorthView::Cash:
    return "cash";
  case WorthView::Net:
    break;
  }
  return "net";
}

std::array<WorthTrend, 4> worthTrends(const operations::FinanceData& data,
                                      const display::CurrencyConverter& converter,
                                      std::string_view month, std::string_view today) {
  const dashboard::FigureWindow window = dashboard::figureWindow(month, today);
  const dashboard::LedgerScan scan = dashboard::scanLedger(data, converter, window);
  std::array<WorthTrend, 4> trends;
  for (const WorthView view :
       {WorthView::Net, WorthView::Liquid, WorthView::Liabilities, WorthView::Cash}) {
    WorthTrend& trend = trends[static_cast<std::size_t>(view)];
    for (const dashboard::AccountLedger& ledger : scan.accounts)
      if (follows(view, ledger.kind)) trend.hasAccounts = true;
    if (view == WorthView::Net) {
      const accounts::InvestmentValues investments(data, converter);
      const auto worth = dashboard::monthEndNetWorth(scan, investments, converter, window);
      for (std::size_t point = 0; point < worth.size(); ++point)
        trend.points.push_back({window.pointDates[point], worth[point]});
      continue;
    }
    const double sign = view == WorthView::Liabilities ? -1 : 1;
    for (std::size_t point = 0; point < dashboard::kWindowMonths; ++point) {
      const std::string& date = window.pointDates[point];
      double total = 0;
      for (const dashboard::AccountLedger& ledger : scan.accounts)
        if (follows(view, ledger.kind))
          total += ledger.balanceAt(point, window) *
                   accounts::homeFactor(ledger.currency, converter, date);
      trend.points.push_back({date, sign * total});
    }
  }
  return trends;
}

WorthTrend worthTrend(const operations::FinanceData& data,
                      const display::CurrencyConverter& converter, WorthView view,
                      std::string_view month, std::string_view today) {
  return std::move(worthTrends(data, converter, month, today)[static_cast<std::size_t>(view)]);
}

WorthVerdict worthVerdict(WorthView view, const std::vector<WorthPoint>& points) {
  const std::string name = view == WorthView::Liabilities ? "Debt"
                           : view == WorthView::Net       ? "Net worth"
                                                          : "Liquid cash";
  WorthVerdict verdict;
  if (points.size() >= 2) verdict.change = points.back().value - points.front().value;
  if (points.size() < 2 || std::fabs(verdict.change) < 1) {
    verdict.text = name + " is holding steady";
    return verdict;
  }
  verdict.steady = false;
  const bool falling = verdict.change < 0;
  if (view == WorthView::Liabilities) {
    verdict.text = falling ? "You're paying down debt" : "Debt is rising";
    verdict.tone = falling ? VerdictTone::Good : VerdictTone::Warning;
  } else {
    verdict.text = name + (falling ? " is sliding" : " is growing");
    verdict.tone = falling ? VerdictTone::Warning : VerdictTone::Good;
  }
  return verdict;
}

} // namespace quorrel::budgets
