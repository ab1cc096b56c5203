// Dates and amounts as banks print them, read exactly or not at all: a value that could mean two
// things, or that names a day the calendar does not have, reads as nothing, so the row is counted
// as unreadable instead of importing a wrong date or amount.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::statement {

enum class DateFormat { MonthDayYear, DayMonthYear, YearMonthDay };
enum class DecimalMark { Dot, Comma };

// "MM/DD/YYYY", "DD/MM/YYYY", "YYYY-MM-DD"; any other text reads as MM/DD/YYYY.
std::string_view dateFormatName(DateFormat format);
DateFormat dateFormatFrom(std::string_view name);
std::string_view decimalMarkName(DecimalMark mark); // "." or ","
DecimalMark decimalMarkFrom(std::string_view name);

// The text split at runs of `/`, `.`, `-` and white space; the first three parts read in the
// format's order, later parts (a time of day) ignored, as does a time joined by `T`. The year has
// four digits or two (which get `20` in front); month and day are numbers that name a real date,
// so 31 February and month 13 give nothing. YYYY-MM-DD, or nullopt.
std::optional<std::string> parseStatementDate(std::string_view text, DateFormat format);

// An amount with its sign (`-`, `+`, U+2212, a trailing `-` or parentheses), an optional currency
// symbol or three-letter code, digits grouped by the other mark, spaces or apostrophes in groups of
// three, and at most one decimal mark. Anything else, or more than 15 significant digits (which a
// double cannot hold exactly), gives nullopt, as does blank text.
std::optional<double> parseStatementAmount(std::string_view text, DecimalMark mark);

// The format most of the sampled dates can only be: a four-digit first part gives YYYY-MM-DD, a
// first part above 12 DD/MM/YYYY, a second above 12 MM/DD/YYYY; when nothing decides, dates
// written with dots are day first and the rest month first.
DateFormat detectDateFormat(std::span<const std::string_view> samples);

// The mark the sampled amounts show: the later of two marks, or a lone mark not followed by
// exactly three digits, is the decimal mark; repeated marks are grouping. `fallback` when the
// samples do not tell.
DecimalMark detectDecimalMark(std::span<const std::string_view> samples, DecimalMark fallback);

} // namespace quorrel::statement
