// Flow geometry: nodes stacked per column with gaps, bands leaving and arriving in list order,
// drawn as curved ribbons.
#include "client/money/budgets/flow_diagram.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace quorrel::budgets {
namespace {

// Turns columns of nodes and the bands between them into one SVG string, in passes that depend on
// each other. Bands are matched to nodes and their amounts summed first, because those sums set
// the node heights; then one scale is chosen for the whole drawing, nodes are placed, and ribbons
// and boxes are written. Matched bands hold pointers into the node map, so its entries must stay
// in place until drawing ends. Labels and figures are escaped before they enter the markup.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string escaped(std::string_view text) {
  return web::escaped(std::string(text)).markup();
}

struct Node {
  std::string label;
  std::size_t column = 0;
  double in = 0, out = 0;
  double x = 0, y = 0, height = 0;
  double inUsed = 0, outUsed = 0; // where the next band arrives and leaves
  // With 100 flowing in and 80 out, the node is sized for 100 and the last 20 of its right edge
  // has no band.
  double value() const { return std::max(in, out); }
};

} // namespace

web::Html flowDiagramSvg(const std::vector<std::vector<FlowNodeLabel>>& columns,
                         const std::vector<FlowBand>& bands, std::string_view title) {
  constexpr double kWidth = 760, kHeight = 340, kNode = 12, kGap = 12, kLabel = 118, kPad = 8;
  // The column number is part of the key, so the same id can stand in two columns as separate
  // nodes. Within a column a repeated id keeps its first label.
  std::map<std::string, Node> nodes;
  for (std::size_t column = 0; column < columns.size(); ++column)
    for (const FlowNodeLabel& each : columns[column])
      nodes.emplace(std::to_string(column) + ":" + each.id, Node{each.label, column});
  const auto find = [&](std::size_t column, const std::string& id) -> Node* {
    const auto found = nodes.find(std::to_string(column) + ":" + id);
    return found == nodes.end() ? nullptr : &found->second;
  };
  // Each band runs from a node in one column to one in the next.
  struct Placed {
    const FlowBand* band;
    Node* from;
    Node* to;
  };
  std::vector<Placed> placed;
  // A band takes the first pair of neighbouring columns that holds both its ends, and the break
  // keeps its amount from being counted again further right. One without such a pair is left out
  // of the drawing and the text alternative.
  for (const FlowBand& band : bands)
    for (std::size_t column = 0; column + 1 < columns.size(); ++column)
      if (Node* from = find(column, band.from))
        if (Node* to = find(column + 1, band.to)) {
          from->out += band.amount;
          to->in += band.amount;
          placed.push_back({&band, from, to});
          break;
        }

  double scale = 0;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    double total = 0;
    std::size_t count = 0;
    for (const FlowNodeLabel& each : columns[column])
      if (const Node* node = find(column, each.id); node && node->value() > 0) {
        total += node->value();
        ++count;
      }
    if (total > 0) {
      const double room = kHeight - kGap * static_cast<double>(count > 0 ? count - 1 : 0);
      const double fit = room / total;
      // The smallest fit wins, so the fullest column still has room. Three nodes totalling 1000
      // leave 340 - 24 = 316 and fit at 0.316; a single node of 1000 fits at 0.34, so 0.316 is
      // used. Zero means no column has set it yet.
      scale = scale == 0 ? fit : std::min(scale, fit);
    }
  }
  // The distance between the left edges of the first and last columns, with label room kept on
  // both sides: 760 - 236 - 12 = 512. Three columns start at 118, 374 and 630.
  const double span = kWidth - 2 * kLabel - kNode;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    double y = kPad;
    const double x = kLabel + (columns.size() < 2 ? 0
                                                  : span * static_cast<double>(column) /
                                                        static_cast<double>(columns.size() - 1));
    for (const FlowNodeLabel& each : columns[column]) {
      Node* node = find(column, each.id);
      if (!node || node->value() <= 0) continue;
      node->x = x;
      node->y = y;
      // A tiny flow still gets a visible box, while nodes without flow were skipped and take up no
      // gap.
      node->height = std::max(node->value() * scale, 1.0);
      y += node->height + kGap;
    }
  }

  std::string alternative(title);
  for (const Placed& each : placed)
    alternative += "; " + each.from->label + " to " + each.to->label + " " + each.band->amountText;
  std::string svg = "<svg class=\"flow-diagram\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kHeight + 2 * kPad) + "\" role=\"img\" aria-label=\"" +
                    escaped(alternative) + "\"><title>" + escaped(alternative) + "</title>";
  for (const Placed& each : placed) {
    const double thickness = each.band->amount * scale;
    const double x0 = each.from->x + kNode, x1 = each.to->x;
    // Each band starts where the previous one on that node stopped, so the order of the list
    // decides the stacking. These offsets must be read before the two sums below move on.
    const double y0 = each.from->y + each.from->outUsed, y1 = each.to->y + each.to->inUsed;
    each.from->outUsed += thickness;
    each.to->inUsed += thickness;
    // Both control points of each curve sit halfway across at the height of their own end, which
    // makes the ribbon leave and arrive horizontally.
    const double middle = (x0 + x1) / 2;
    const std::string d = "M" + number(x0) + "," + number(y0) + " C" + number(middle) + "," +
                          number(y0) + " " + number(middle) + "," + number(y1) + " " + number(x1) +
                          "," + number(y1) + " L" + number(x1) + "," + number(y1 + thickness) +
                          " C" + number(middle) + "," + number(y1 + thickness) + " " +
                          number(middle) + "," + number(y0 + thickness) + " " + number(x0) + "," +
                          number(y0 + thickness) + " Z";
    // Matched on the shown label, not the id, so changing that wording drops the extra class.
    const bool unspent = each.to->label == "Unspent";
    svg += "<path class=\"flow-band flow-band-" + std::to_string(each.from->column) +
           (unspent ? " flow-unspent" : "") + "\" d=\"" + d + "\"><title>" +
           escaped(each.from->label + " to " + each.to->label + " " + each.band->amountText) +
           "</title></path>";
  }
  // Boxes and labels come after the ribbons because SVG paints later elements on top.
  for (const auto& [key, node] : nodes) {
    if (node.value() <= 0) continue;
    svg += "<rect class=\"flow-node\" x=\"" + number(node.x) + "\" y=\"" + number(node.y) +
           "\" width=\"" + number(kNode) + "\" height=\"" + number(node.height) + "\"/>";
    const bool last = node.column + 1 == columns.size();
    const bool first = node.column == 0;
    const double labelX = last ? node.x + kNode + 6 : first ? node.x - 6 : node.x + kNode + 4;
    const char* anchor = first ? "end" : "start";
    svg += "<text class=\"flow-label" + std::string(!first && !last ? " flow-label-middle" : "") +
           "\" x=\"" + number(labelX) + "\" y=\"" + number(node.y + node.height / 2 + 4) +
           "\" text-anchor=\"" + anchor + "\">" + escaped(node.label) + "</text>";
  }
  svg += "</svg>";
  return web::Html(std::move(svg));
}

} // namespace quorrel::budgets
