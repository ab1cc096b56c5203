// The "Income & Net" tab: money in (income and received incoming bills) against money out, the
// month's headline, where income came from, fees and interest, and the last 12 months' net.
#include "client/core/bills/occurrences.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/budgets/analysis_view.h"
#include "client/money/budgets/bar_chart.h"
#include "client/money/budgets/figures/cash_flow.h"
#include "client/money/budgets/figures/income_review.h"
#include "client/money/budgets/flow_diagram.h"
#include "client/money/budgets/month_columns.h"

#include <cmath>
#include <map>

namespace quorrel::budgets {
namespace {

// Months are plain integers here, year * 12 plus the month counted from 0, so ranges and offsets
// are simple arithmetic. flowTab adds two sources of income, the ledger's own and the bills
// receivedBetween finds, and uses the sum for the headline, the source shares and the net columns.
// cashFlowCard works out its own range from the chosen window, collects its own received bills and
// passes both to cashFlow, whose links endsOf turns into columns of the diagram.
constexpr int kNetMonths = 12;

// Covers whole months, from the first day of first to the last day of last. Each occurrence is
// converted by its own currency and date, so one total can mix rates of different days.
ReceivedIncome receivedBetween(const AnalysisContext& context, int first, int last) {
  const display::CurrencyConverter& converter = context.figures.converter;
  const bills::MonthFigures figures = bills::rangeFigures(
      context.data().bills(), context.data().billPayments(), converter, monthKeyOf(first) + "-01",
      bills::lastDayOf(monthKeyOf(last)), context.today);
  return receivedIncome(figures.occurrences, [&](const bills::Occurrence& occurrence) {
    return bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
  });
}

double receivedIn(const ReceivedIncome& received, int month) {
  const auto found = received.byMonth.find(month);
  return found == received.byMonth.end() ? 0 : found->second;
}

// The ends of a link list in the order of the money they carry.
std::vector<FlowNodeLabel> endsOf(const std::vector<FlowLink>& links, bool from, bool capitalize) {
  // Adding up by name first gives an end one node however many links touch it. With from set,
  // links A to X of 30, A to Y of 40 and B to X of 50 give A 70 and B 50.
  std::map<std::string, double> totals;
  for (const FlowLink& link : links)
    totals[from ? link.from : link.to] += link.amount;
  std::vector<std::pair<std::string, double>> sorted(totals.begin(), totals.end());
  // The map yields names in sorted order and the stable sort keeps it between equal totals, so
  // ties don't change places.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<FlowNodeLabel> nodes;
  // Only the label is capitalized; the id stays as in the link, because the bands name their ends
  // by that text.
  for (const auto& [id, total] : sorted)
    nodes.push_back({id, capitalize ? capitalizeLabel(id) : id});
  return nodes;
}

// The ids are the values of the window parameter. Apart from ytd, each must be a number, because
// std::stoi reads it as a count of months.
constexpr std::pair<const char*, const char*> kWindows[] = {
    {"1", "1 month"}, {"3", "3 months"}, {"6", "6 months"}, {"12", "12 months"}, {"ytd", "YTD"}};

web::ViewData cashFlowCard(const AnalysisContext& context, std::string_view window,
                           bool throughGroups) {
  std::string chosen = "1";
  for (const auto& [id, label] : kWindows)
    if (window == id) chosen = id;
  const int last = context.number;
  // The page's month is part of the window, hence the + 1. For March 2025, number 24302, a window
  // of 3 starts at 24302 - 3 + 1 = 24300, January; ytd takes off 24302 % 12 = 2 and lands there
  // too.
  const int first = chosen == "ytd" ? last - last % 12 : last - std::stoi(chosen) + 1;
  const json::Value* groups = json::objectMember(context.data().settings(), "categoryGroups");
  const bool hasGroups = groups && groups->MemberCount() > 0;
  // Dropped when the household has no groups, so the links, the input to cashFlow and the last
  // column agree.
  throughGroups = throughGroups && hasGroups;

  const display::CurrencyConverter& converter = context.figures.converter;
  const bills::MonthFigures bills = bills::rangeFigures(
      context.data().bills(), context.data().billPayments(), converter, monthKeyOf(first) + "-01",
      bills::lastDayOf(monthKeyOf(last)), context.today);
  // Keeps income that counts as paid, unless its payment carries a transactionId. An occurrence
  // without a payment record passes as well.
  std::vector<bills::Occurrence> received;
  for (const bills::Occurrence& occurrence : bills.occurrences)
    if (occurrence.income && occurrence.countsPaid &&
        !(occurrence.payment && !json::stringMember(*occurrence.payment, "transactionId").empty()))
      received.push_back(occurrence);
  CashFlowInput input;
  input.firstMonth = first;
  input.lastMonth = last;
  input.grouping = throughGroups ? FlowGrouping::ThroughGroups : FlowGrouping::ByCategory;
  input.received = &received;
  input.homeValue = [&](const bills::Occurrence& occurrence) {
    return bills::homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
  };
  const CashFlow flow = cashFlow(context.ledger(), context.data(), converter, input);

  web::ViewData card;
  web::ViewData windows = web::ViewData::list();
  // Window links carry the current grouping and grouping links the current window, so changing one
  // choice keeps the other.
  const std::string grouping = throughGroups ? "&by=group" : "";
  for (const auto& [id, label] : kWindows) {
    web::ViewData item;
    item.set("label", label);
    item.set("href",
             analysisAddress("flow", context.month, std::string("window=") + id + grouping));
    item.set("current", chosen == id);
    windows.push(std::move(item));
  }
  card.set("windows", std::move(windows));
  if (hasGroups) {
    web::ViewData groupings = web::ViewData::list();
    for (const bool groupsOn : {false, true}) {
      web::ViewData item;
      item.set("label", groupsOn ? "By group" : "By category");
      item.set("href", analysisAddress("flow", context.month,
                                       "window=" + chosen + (groupsOn ? "&by=group" : "")));
      item.set("current", groupsOn == throughGroups);
      groupings.push(std::move(item));
    }
    card.set("groupings", std::move(groupings));
  }
  // The switches are already set, so an empty window still lets the reader pick another. Income or
  // spending alone is enough to draw.
  if (flow.income <= 0 && flow.spending <= 0) {
    card.set("empty", true);
    return card;
  }
  std::vector<std::vector<FlowNodeLabel>> columns;
  columns.push_back(endsOf(flow.incomeLinks, true, true));
  std::vector<FlowNodeLabel> accounts;
  for (const std::string& account : flow.accounts)
    accounts.push_back({account, account});
  columns.push_back(std::move(accounts));
  std::vector<FlowNodeLabel> outs = endsOf(flow.spendingLinks, false, true);
  // Added after the sort, so it stays last even when it is the largest.
  if (flow.unspent > 0) outs.push_back({"Unspent", "Unspent"});
  columns.push_back(std::move(outs));
  if (throughGroups) columns.push_back(endsOf(flow.groupLinks, false, true));
  std::vector<FlowBand> bands;
  for (const std::vector<FlowLink>* links :
       {&flow.incomeLinks, &flow.spendingLinks, &flow.unspentLinks, &flow.groupLinks})
    for (const FlowLink& link : *links)
      bands.push_back({link.from, link.to, link.amount, context.money(link.amount)});
  card.set("diagram", flowDiagramSvg(columns, bands, "Cash flow from income to spending"));
  card.set("income", context.money(flow.income));
  card.set("spending", context.money(flow.spending));
  card.set("unspent", context.money(flow.unspent));
  return card;
}

} // namespace

web::ViewData flowTab(const AnalysisContext& context, std::string_view window, bool throughGroups) {
  const Ledger& ledger = context.ledger();
  const int number = context.number;
  const ReceivedIncome year = receivedBetween(context, number - kNetMonths + 1, number);
  // Fetched apart from year because byCategory has to cover this month alone, not all twelve.
  const ReceivedIncome month = receivedBetween(context, number, number);
  const double received = receivedIn(year, number);
  // The columns below add the same two parts for each month, so the last column equals the net
  // shown here.
  const double moneyIn = ledger.incomeInMonth(number) + received;
  const double spent = ledger.spendInMonth(number);
  const FlowHeadline headline = flowHeadline(moneyIn, spent, monthName(number));

  web::ViewData view;
  view.set("headline", headline.headline);
  view.set("detail", headline.detail);
  view.set("moneyIn", context.money(moneyIn));
  view.set("spent", context.money(spent));
  view.set("net", context.money(moneyIn - spent));
  // Within half a cent counts as even, so leftovers of adding doubles don't colour a net that
  // reads as zero.
  view.set("netTone", moneyIn - spent > 0.005    ? "inflow"
                      : moneyIn - spent < -0.005 ? "outflow"
                                                 : "muted");
  if (received > 0) view.set("received", context.money(received));

  std::vector<Bar> sources;
  // Shares are rounded one by one, so they may not add up to 100: 1500 of 4000 is 37.5, shown as
  // 38%. With no money in, the share is 0 instead of a division by zero.
  for (const auto& [category, amount] : incomeSources(ledger, number, month.byCategory))
    sources.push_back({capitalizeLabel(category),
                       context.money(amount) + " · " +
                           std::to_string(std::lround(moneyIn > 0 ? amount / moneyIn * 100 : 0)) +
                           "%",
                       amount, BarTone::Income});
  if (!sources.empty()) view.set("sourcesChart", barChartSvg(sources, "Income sources"));
  view.set("noSources", sources.empty());

  const FeesAndInterest paid = feesAndInterest(context.data(), context.figures.converter, number);
  view.set("fees", context.money(paid.fees.month));
  view.set("feesYear", context.money(paid.fees.yearToDate));
  view.set("interest", context.money(paid.interest.month));
  view.set("interestYear", context.money(paid.interest.yearToDate));

  std::vector<Column> columns;
  // Oldest month first. For number 24302, each runs from 24291, April 2024, to 24302, the same
  // span year was fetched for.
  for (int back = kNetMonths - 1; back >= 0; --back) {
    const int each = number - back;
    const double net =
        ledger.incomeInMonth(each) + receivedIn(year, each) - ledger.spendInMonth(each);
    columns.push_back({shortMonthName(each), context.money(net), net});
  }
  view.set("chart", columnChartSvg(columns, "Net cash flow, last 12 months"));
  view.set("cashFlow", cashFlowCard(context, window, throughGroups));
  return view;
}

} // namespace quorrel::budgets
