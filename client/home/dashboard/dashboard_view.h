// The dashboard's figures as the page template's data: tiles with their charts, the currency
// notes, upcoming bills, recent activity and the month recaps.
#pragma once

#include "client/home/dashboard/figures/dashboard_figures.h"
#include "client/web/view_data.h"

#include <optional>

namespace quorrel::dashboard {

struct SpendingSplit;

struct DashboardViewInputs {
  const DashboardFigures& figures;
  const display::CurrencyConverter& converter;
  const DisplayChoices& display;
  const SpendingSplit& split;
  std::string_view today; // YYYY-MM-DD: the rate the recap's home-currency totals convert at
  // The tile whose amount was just tapped to switch the currency: its announcement is read out.
  std::optional<KeyFigureId> switchedTile;
};

web::ViewData dashboardView(const DashboardViewInputs& inputs);

} // namespace quorrel::dashboard
