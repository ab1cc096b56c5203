// The net-worth trend of the analysis page: net worth, money on hand or what is owed on every
// day something changed, and the verdict on where the line is heading.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::budgets {

// `net`: every active account and the investments; `liquid`: the accounts that are neither
// cards, loans nor assets, investments left out; `liabilities`: cards and loans, negated so the
// line shows what is owed; `cash`: the physical cash accounts.
enum class WorthView { Net, Liquid, Liabilities, Cash };
// "net", "liquid", "liabilities"; anything else reads as net.
WorthView worthViewNamed(std::string_view name);
std::string_view worthViewName(WorthView view);

struct WorthPoint {
  std::string date; // YYYY-MM-DD
  double value = 0; // in the home currency
};

struct WorthTrend {
  bool hasAccounts = false; // the view has any account to follow
  std::vector<WorthPoint> points;
};

// Over the twelve months ending at `month` (YYYY-MM): a point on the last day before them, one on
// every day inside them when an entry, transfer, counted bill or asset value changed something,
// and one on each month's last day (today for a month not over yet).
WorthTrend worthTrend(const operations::FinanceData& data,
                      const display::CurrencyConverter& converter, WorthView view,
                      std::string_view month, std::string_view today);

// Every view from one walk over the household, indexed by WorthView.
std::array<WorthTrend, 4> worthTrends(const operations::FinanceData& data,
                                      const display::CurrencyConverter& converter,
                                      std::string_view month, std::string_view today);

enum class VerdictTone { Neutral, Good, Warning };
struct WorthVerdict {
  std::string text;
  VerdictTone tone = VerdictTone::Neutral;
  double change = 0; // the last point minus the first
  bool steady = true;
};

// With fewer than two points or a change smaller than 1 in size the line is holding steady.
// Debt going down reads well; the other lines read well going up.
WorthVerdict worthVerdict(WorthView view, const std::vector<WorthPoint>& points);

} // namespace quorrel::budgets
