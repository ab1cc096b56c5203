// A row's last months as a small line, drawn as SVG with its figures as its text alternative.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

// `values` oldest first; `alternative` names the line and its figures for assistive technology.
web::Html sparklineSvg(const std::vector<double>& values, std::string_view alternative);

} // namespace quorrel::budgets
