// A household read from JSON text with its currency converter, for the bills tests.
#pragma once

#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/home/display/currency_conversion.h"

#include <string_view>

namespace quorrel::bills::testing {

struct Household {
  explicit Household(std::string_view text)
      : document(json::parse(text)), converter(display::householdMoneyOf(document)) {}

  const json::Value& list(const char* name) const {
    return document.HasMember(name) ? document[name] : json::emptyArray();
  }
  const json::Value& settings() const {
    return document.HasMember("settings") ? document["settings"] : json::emptyObject();
  }

  json::Document document;
  display::CurrencyConverter converter;
};

} // namespace quorrel::bills::testing
