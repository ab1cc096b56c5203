// Gathering live bills into blocks and columns.
#include "client/money/bills/figures/bill_blocks.h"

#include "client/core/bills/occurrence_counting.h"
#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_groups.h"
#include "client/money/bills/figures/month_figures.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace quorrel::bills {
namespace {

// Sorts active, still live bills into blocks by category group or, failing that, by schedule, then
// deals the blocks into two columns. billBlocks fills two ordered maps, one keyed by group name
// and one by a schedule's position in this array, so changing the order here changes the order of
// the blocks. Once the rows are complete, finish totals each block and the block is given its
// column. Rows point into the caller's bills instead of copying them.
constexpr std::array<Frequency, 7> kScheduleOrder = {
    Frequency::OneTime,   Frequency::Weekly,     Frequency::Biweekly, Frequency::Monthly,
    Frequency::Quarterly, Frequency::Semiannual, Frequency::Yearly};

// Maps account ids to names as views, not copies, so the accounts must outlive both the map and
// the rows that take a name from it. When an id occurs twice, emplace keeps the first name.
std::unordered_map<std::string_view, std::string_view> accountNames(const json::Value& accounts) {
  std::unordered_map<std::string_view, std::string_view> names;
  if (!accounts.IsArray()) return names;
  for (const json::Value& account : accounts.GetArray())
    names.emplace(json::stringMember(account, "id"), json::stringMember(account, "name"));
  return names;
}

// Has to run once per block, after its last row is added: it adds to thisMonth, so a second run
// would double the sum. A row with two dates at a home value of 50 adds 100.
void finish(BillBlock& block) {
  bool in = false, out = false;
  for (const BlockRow& row : block.rows) {
    (json::stringMember(*row.bill, "direction") == "in" ? in : out) = true;
    block.thisMonth += static_cast<double>(row.datesThisMonth.size()) * row.homeAmount;
  }
  block.kind = in && out ? BlockKind::Mixed : in ? BlockKind::Income : BlockKind::Expense;
  // A stable partition keeps list order within both the rows that have dates this month and those
  // that have none.
  std::stable_partition(block.rows.begin(), block.rows.end(),
                        [](const BlockRow& row) { return !row.datesThisMonth.empty(); });
}

} // namespace

std::string_view blockKindName(BlockKind kind) {
  switch (kind) {
  case BlockKind::Income:
    return "income";
  case BlockKind::Expense:
    return "expense";
  case BlockKind::Mixed:
    break;
  }
  return "mixed";
}

std::string lineItemsText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " line item" : " line items");
}

BillBlocks billBlocks(const json::Value& bills, const json::Value& accounts,
                      const json::Value& settings, const display::CurrencyConverter& converter,
                      std::string_view month) {
  BillBlocks laid;
  if (!bills.IsArray() || !isValidMonth(month)) return laid;
  const std::string first = firstDayOf(month);
  const std::string last = lastDayOf(month);
  const json::Value* groupsMember = json::objectMember(settings, "categoryGroups");
  const json::Value& groups = groupsMember ? *groupsMember : json::emptyObject();
  const auto names = accountNames(accounts);

  std::map<std::string, BillBlock> byGroup;
  std::map<int, BillBlock> bySchedule;
  for (const json::Value& bill : bills.GetArray()) {
    if (!bill.IsObject() || !isActive(bill)) continue;
    // Set ahead of the live test, so a household whose active bills have all ended still counts as
    // having bills.
    laid.anyBills = true;
    if (!stillLive(bill, first)) continue;
    BlockRow row;
    row.bill = &bill;
    if (const auto found = names.find(json::stringMember(bill, "accountId")); found != names.end())
      row.accountName = found->second;
    row.datesThisMonth = occurrences(bill, first, last);
    // One rate, that of the month's first day, values the row, and finish multiplies the result by
    // the number of dates.
    row.homeAmount = homeValue(converter, json::numberMember(bill, "amount").value_or(0),
                               json::stringMember(bill, "currency"), first);
    const std::string group = groupForEntry(groups, json::stringMember(bill, "category"),
                                            json::stringMember(bill, "group"));
    // A group takes precedence over the schedule, so a bill lands in exactly one block.
    if (!group.empty()) {
      BillBlock& block = byGroup[group];
      block.name = group;
      block.byGroup = true;
      block.rows.push_back(std::move(row));
      continue;
    }
    const Frequency schedule = frequencyOf(bill);
    const auto position = std::find(kScheduleOrder.begin(), kScheduleOrder.end(), schedule);
    BillBlock& block = bySchedule[static_cast<int>(position - kScheduleOrder.begin())];
    block.name = groupLabel(schedule);
    block.schedule = schedule;
    block.rows.push_back(std::move(row));
  }
  // Map order gives the block order: group names in string order first, then schedules by
  // position.
  for (auto& [name, block] : byGroup)
    laid.blocks.push_back(std::move(block));
  for (auto& [order, block] : bySchedule)
    laid.blocks.push_back(std::move(block));

  std::array<std::size_t, 2> lines = {0, 0};
  for (std::size_t index = 0; index < laid.blocks.size(); ++index) {
    finish(laid.blocks[index]);
    // With blocks of 3, 1 and 1 rows, the first puts 4 lines in column 0, and the next two put 2
    // lines each in column 1. At 4 to 4, a further block goes to column 0.
    const std::size_t column = lines[1] < lines[0] ? 1 : 0;
    laid.columns[column].push_back(index);
    lines[column] += 1 + laid.blocks[index].rows.size();
  }
  return laid;
}

} // namespace quorrel::bills
