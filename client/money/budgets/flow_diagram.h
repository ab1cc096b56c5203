// A flow diagram drawn as SVG: columns of nodes joined by bands as wide as the money they carry,
// with every flow's figure as the diagram's text alternative.
#pragma once

#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

struct FlowBand {
  std::string from;
  std::string to;
  double amount = 0;
  std::string amountText; // "$1,234.00"
};

struct FlowNodeLabel {
  std::string id;    // as the bands name it
  std::string label; // as shown ("Groceries")
};

// `columns` lists the nodes left to right, each column top to bottom; a band joins a node to one
// in the next column. A node is as tall as the larger of what flows in and out of it.
web::Html flowDiagramSvg(const std::vector<std::vector<FlowNodeLabel>>& columns,
                         const std::vector<FlowBand>& bands, std::string_view title);

} // namespace quorrel::budgets
