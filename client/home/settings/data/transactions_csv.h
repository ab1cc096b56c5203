// "Export transactions (CSV)": every transaction as one row of a spreadsheet file, the same text
// for the settings page and for `quorrel export csv`.
#pragma once

#include "client/core/operations/finance_data.h"

#include <string>
#include <string_view>

namespace quorrel::household_data {

// "quorrel-transactions-{date}.csv" for the UTC date of now.
std::string transactionsCsvFileName(std::string_view utcDate);

// A header line, then the transactions by date and then by when they were logged, in UTF-8 with
// lines ending in CR LF. Columns: Date, Type, Method, Category, Payee, Amount, Currency, Rate,
// Foreign amount, Account, Note, Pending, Logged at, Split. Numbers are plain decimals (never
// written with an exponent), a missing number an empty field; an entry without an account is on
// "Cash". A field holding a double quote, comma, CR or LF, or starting or ending with a blank, is
// quoted with its double quotes doubled.
std::string transactionsCsv(const operations::FinanceData& household);

// A number as a plain decimal: the shortest text that reads back as the same number, with any
// exponent written out ("0.00000015", "1000000000000000000000"). Empty when not finite.
std::string plainDecimal(double number);

} // namespace quorrel::household_data
