// A household read from JSON text, with its currency converter, for the accounts' tests.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"

#include <memory>
#include <string_view>

namespace quorrel::accounts::testing {

struct Household {
  explicit Household(std::string_view text)
      : data(operations::toFinanceData(std::make_shared<json::Document>(json::parse(text)),
                                       "local")),
        converter(display::householdMoneyOf(*data.document())) {}

  operations::FinanceData data;
  display::CurrencyConverter converter;
};

} // namespace quorrel::accounts::testing
