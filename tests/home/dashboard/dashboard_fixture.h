// A household read from JSON text, with its currency converter, for the dashboard tests.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/dashboard_figures.h"
#include "client/home/display/currency_conversion.h"

#include <memory>
#include <string_view>

namespace quorrel::dashboard::testing {

// Parses the JSON text once into finance data and takes the converter's currencies and rates from
// that same document, so the figures a test asks for rest on one source.
struct Household {
  explicit Household(std::string_view text)
      : data(operations::toFinanceData(std::make_shared<json::Document>(json::parse(text)),
                                       "local")),
        converter(display::householdMoneyOf(*data.document())) {}

  // The hour is fixed at 9, so results vary with the arguments alone and one household can be
  // asked repeatedly.
  DashboardFigures figures(std::string_view today, std::string_view selectedMonth,
                           display::DisplayCurrencyMode mode = display::DisplayCurrencyMode::Home,
                           display::Masking masking = display::Masking::Off) const {
    return dashboardFigures({data,
                             converter,
                             {std::string(selectedMonth), mode, masking},
                             {std::string(today), 9},
                             {}});
  }

  // Must stay declared before converter: members are initialised in this order, and the converter
  // reads data.document().
  operations::FinanceData data;
  display::CurrencyConverter converter;
};

} // namespace quorrel::dashboard::testing
