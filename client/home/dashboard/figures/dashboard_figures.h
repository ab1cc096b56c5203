// Everything the home dashboard shows, computed from the shared household in one go: the
// greeting, the three key figures, the hero choice, the spending figures, the current totals,
// recent activity, upcoming bills and the currency notes.
#pragma once

#include "client/core/preferences/amount_masking.h"
#include "client/core/preferences/display_currency_mode.h"
#include "client/home/dashboard/figures/currency_notes.h"
#include "client/home/dashboard/figures/greeting.h"
#include "client/home/dashboard/figures/key_figure.h"
#include "client/home/dashboard/figures/local_moment.h"
#include "client/home/dashboard/figures/net_worth.h"
#include "client/home/dashboard/figures/recent_activity.h"
#include "client/home/dashboard/figures/spending_figures.h"
#include "client/home/dashboard/figures/upcoming_bills.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
class DisplayState;
} // namespace quorrel::display

namespace quorrel::dashboard {

// What the figures take from the display state.
struct DisplayChoices {
  std::string selectedMonth; // YYYY-MM; another text means the current month
  display::DisplayCurrencyMode mode = display::DisplayCurrencyMode::Home;
  display::Masking masking = display::Masking::Off;
};
DisplayChoices displayChoicesOf(const display::DisplayState& state);

struct DashboardInputs {
  const operations::FinanceData& data;
  // Built once per refill of the shared household, from the same household.
  const display::CurrencyConverter& converter;
  DisplayChoices display;
  LocalMoment now; // today must be a valid date
  std::optional<std::string_view> heroQuery;
};

struct DashboardFigures {
  Greeting greeting;
  std::array<KeyFigure, 3> keyFigures; // cash, spent, worth
  KeyFigureId hero = KeyFigureId::Spent;
  SpendingFigures spending;       // in the home currency
  accounts::CurrentTotals totals; // in the home currency
  RecentActivity recentActivity;
  UpcomingBills upcoming;
  std::optional<CurrencyNotes> currencyNotes;
};

DashboardFigures dashboardFigures(const DashboardInputs& inputs);

} // namespace quorrel::dashboard
