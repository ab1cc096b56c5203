// The hero figure from the address, else from the settings.
#include "client/home/dashboard/figures/hero_metric.h"

#include "client/core/json_access.h"

namespace quorrel::dashboard {

// Names the key figures and picks the one to open with, trying the query first, then the settings,
// then spent. Names match exactly, so "Cash" in the query falls through to the settings.
std::string_view keyFigureName(KeyFigureId id) {
  switch (id) {
  case KeyFigureId::Cash:
    return "cash";
  case KeyFigureId::Spent:
    return "spent";
  case KeyFigureId::Worth:
    break;
  }
  return "worth";
}

KeyFigureId heroMetric(std::optional<std::string_view> heroQuery, const json::Value& settings) {
  // An absent query compares unequal to each name, so it needs no check of its own.
  if (heroQuery == "cash") return KeyFigureId::Cash;
  if (heroQuery == "worth") return KeyFigureId::Worth;
  if (heroQuery == "spent") return KeyFigureId::Spent;
  const std::string_view setting = json::stringMember(settings, "dashboardHeroMetric");
  if (setting == "worth") return KeyFigureId::Worth;
  if (setting == "cash") return KeyFigureId::Cash;
  return KeyFigureId::Spent;
}

} // namespace quorrel::dashboard
