// Which key figure the dashboard opens with.
#pragma once

#include "client/core/json.h"
#include "client/home/dashboard/figures/key_figure_id.h"

#include <optional>
#include <string_view>

namespace quorrel::dashboard {

// The `hero` query value when it names a figure ("cash", "worth", "spent"); otherwise the
// settings' `dashboardHeroMetric`: "worth" and "cash" name theirs, anything else (including
// "month" and nothing) gives spent.
KeyFigureId heroMetric(std::optional<std::string_view> heroQuery, const json::Value& settings);

} // namespace quorrel::dashboard
