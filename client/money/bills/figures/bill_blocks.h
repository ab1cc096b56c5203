// The page's blocks of scheduled entries: bills gathered by category group, or by schedule when
// their category has none, laid out in two columns.
#pragma once

#include "client/core/bills/frequency.h"
#include "client/core/json.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::bills {

struct BlockRow {
  const json::Value* bill = nullptr;
  std::string_view accountName; // empty when the bill names no known account
  std::vector<std::string> datesThisMonth;
  double homeAmount = 0; // the home value of the bill's base amount
};

enum class BlockKind { Income, Expense, Mixed };

struct BillBlock {
  std::string name;                        // the group's name, or the schedule's label
  bool byGroup = false;                    // gathered by category group, not by schedule
  Frequency schedule = Frequency::Monthly; // when not by group
  BlockKind kind = BlockKind::Expense;
  // Over its bills: occurrences in the month × the home value of the base amount.
  double thisMonth = 0;
  // Bills with an occurrence in the month first, otherwise in list order.
  std::vector<BlockRow> rows;
};

struct BillBlocks {
  // Groups by name, then the schedules: One-time, Weekly, Bi-weekly, Monthly, Quarterly, Every 6
  // months, Yearly.
  std::vector<BillBlock> blocks;
  // Indexes into `blocks`: each block goes to the column with fewer lines so far (one for the
  // block and one per bill), the first on a tie.
  std::array<std::vector<std::size_t>, 2> columns;
  bool anyBills = false; // the household has any active bill, live or not
};

// The active bills still live on the month's first day, for the month (YYYY-MM).
BillBlocks billBlocks(const json::Value& bills, const json::Value& accounts,
                      const json::Value& settings, const display::CurrencyConverter& converter,
                      std::string_view month);

// "income", "expense" or "mixed".
std::string_view blockKindName(BlockKind kind);

// "1 line item" or "{n} line items".
std::string lineItemsText(std::size_t count);

} // namespace quorrel::bills
