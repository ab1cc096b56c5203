// A CSV statement's rows built from its data records through a column mapping.
#pragma once

#include "client/money/import/column_mapping.h"
#include "client/money/import/statement_rows.h"

#include <span>
#include <string>

namespace quorrel::statement {

// For each record: the date in the mapping's format, the description trimmed, the amount from
// the amount column (negated with `invertSign`), or in the split layout the credit minus the
// size of the debit with a blank side counting as 0. A record without a readable date, with an
// amount that is blank, unreadable or exactly 0, is skipped and listed as unreadable. The payee
// when its cell is not blank, `pending` when the status cell says "pending" or "hold", the
// running balance when it reads. The statement balance is the balance of the latest row that is
// not pending (on equal dates the later row).
StatementRead buildCsvRows(std::span<const CsvRecord> dataRows,
                           std::span<const std::string> headers, const ColumnMapping& mapping);

} // namespace quorrel::statement
