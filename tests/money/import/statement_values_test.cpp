// Dates and amounts as banks print them: read exactly, or not at all.
#include "client/money/import/statement_values.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorrel::statement {
namespace {

struct DateCase {
  const char* text;
  DateFormat format;
  const char* expected; // "" for no date
};

// The format fixes the order of the parts but not the separator: slashes, dots and dashes are all
// read. One-digit days and months are padded, a two-digit year such as 24 becomes 2024, and a time
// after a space or a T is dropped. Impossible dates are refused, not moved to the next valid day.
TEST(StatementDates, ReadInTheirFormatOrNotAtAll) {
  const std::vector<DateCase> cases = {
      {"01/15/2024", DateFormat::MonthDayYear, "2024-01-15"},
      {"01/15/2024 10:30", DateFormat::MonthDayYear, "2024-01-15"},
      {"1/5/24", DateFormat::MonthDayYear, "2024-01-05"},
      {"15.01.2024", DateFormat::DayMonthYear, "2024-01-15"},
      {"15-01-2024", DateFormat::DayMonthYear, "2024-01-15"},
      {"2024-01-15", DateFormat::YearMonthDay, "2024-01-15"},
      {"2024-01-15T08:00:00Z", DateFormat::YearMonthDay, "2024-01-15"},
      {"2024-02-29", DateFormat::YearMonthDay, "2024-02-29"},
      {"2023-02-29", DateFormat::YearMonthDay, ""},  // not a leap year
      {"2023-02-30", DateFormat::YearMonthDay, ""},  // rolled over elsewhere
      {"02/31/2024", DateFormat::MonthDayYear, ""},  // 31 February
      {"13/01/2024", DateFormat::MonthDayYear, ""},  // month 13
      {"Jan/15/2024", DateFormat::MonthDayYear, ""}, // a month that is not a number
      {"01/15/024", DateFormat::MonthDayYear, ""},   // a three-digit year
      {"01/15/0000", DateFormat::MonthDayYear, ""},  // year 0
      {"01/15", DateFormat::MonthDayYear, ""},
      {"", DateFormat::MonthDayYear, ""},
  };
  for (const DateCase& item : cases) {
    const std::optional<std::string> date = parseStatementDate(item.text, item.format);
    // A missing date is compared as "", so refused and accepted texts can share one table.
    EXPECT_EQ(date.value_or(""), item.expected) << item.text;
  }
}

// The expectation is optional because 0 is a valid amount: "0.00" must give 0, while unreadable
// text must give no value.
struct AmountCase {
  const char* text;
  DecimalMark mark;
  std::optional<double> expected;
};

// A minus may stand before or after the number or the currency sign, or be written as parentheses,
// but two signs at once are refused. Grouping marks are accepted where they split off three
// digits, so 1,234.56 passes and 1,23,456.00 does not. Fifteen digits pass and sixteen do not, as
// a double keeps any 15 significant digits. The Unicode minus is a literal of its own because its
// hex escape would otherwise swallow the 4 that follows.
TEST(StatementAmounts, ReadExactlyOrNotAtAll) {
  const std::vector<AmountCase> cases = {
      {"-12.50", DecimalMark::Dot, -12.5},
      {"(12.50)", DecimalMark::Dot, -12.5},
      {"$1,234.56", DecimalMark::Dot, 1234.56},
      {"-$1,234.56", DecimalMark::Dot, -1234.56},
      {"$-5", DecimalMark::Dot, -5},
      {"12.50-", DecimalMark::Dot, -12.5},
      {"+3", DecimalMark::Dot, 3},
      {"EUR 7.10", DecimalMark::Dot, 7.1},
      {"\xE2\x88\x92"
       "4.20",
       DecimalMark::Dot, -4.2}, // a Unicode minus keeps its sign
      {"-1.234,56", DecimalMark::Comma, -1234.56},
      {"12,50", DecimalMark::Comma, 12.5},
      {"1 234,56 \xE2\x82\xAC", DecimalMark::Comma, 1234.56},
      {"1'234.50", DecimalMark::Dot, 1234.5},
      {".5", DecimalMark::Dot, 0.5},
      {"0.00", DecimalMark::Dot, 0},
      // A decimal comma under the dot, a decimal dot under the comma: never read as grouping.
      {"12,50", DecimalMark::Dot, std::nullopt},
      {"-1.234,56", DecimalMark::Dot, std::nullopt},
      {"12.50", DecimalMark::Comma, std::nullopt},
      {"1,23,456.00", DecimalMark::Dot, std::nullopt},
      {"12.3.4", DecimalMark::Dot, std::nullopt},
      {"abc", DecimalMark::Dot, std::nullopt},
      {"12abc", DecimalMark::Dot, std::nullopt},
      {"--5", DecimalMark::Dot, std::nullopt},
      {"-(5)", DecimalMark::Dot, std::nullopt},
      {"1e5", DecimalMark::Dot, std::nullopt},
      {"", DecimalMark::Dot, std::nullopt},
      {"  ", DecimalMark::Dot, std::nullopt},
      {"1234567890123456", DecimalMark::Dot, std::nullopt}, // more digits than a double holds
      {"999999999999999", DecimalMark::Dot, 999999999999999.0},
      {"99999999999999999999999999999999999999", DecimalMark::Dot, std::nullopt},
  };
  for (const AmountCase& item : cases) {
    const std::optional<double> amount = parseStatementAmount(item.text, item.mark);
    // The optionals are compared exactly, without a tolerance, so 7.10 must come out as the same
    // double as the literal 7.1.
    EXPECT_EQ(amount, item.expected) << item.text;
  }
}

TEST(StatementDates, FormatFoundFromTheFile) {
  auto detect = [](std::vector<std::string_view> samples) { return detectDateFormat(samples); };
  EXPECT_EQ(detect({"2024-01-02", "2024-01-05"}), DateFormat::YearMonthDay);
  // One telling sample decides for the whole file. "01/02/2024" fits both orders, but 25 cannot be
  // a month, so its place shows where the day stands: first here, second in the next case.
  EXPECT_EQ(detect({"01/02/2024", "25/02/2024"}), DateFormat::DayMonthYear);
  EXPECT_EQ(detect({"01/02/2024", "02/25/2024"}), DateFormat::MonthDayYear);
  EXPECT_EQ(detect({"01.02.2024", "03.02.2024"}), DateFormat::DayMonthYear); // dots: day first
  // With no number above 12 the separator decides. The same kind of dates that are read day first
  // with dots are read month first with slashes, which is also the answer when there are no
  // samples.
  EXPECT_EQ(detect({"01/02/2024", "03/02/2024"}), DateFormat::MonthDayYear);
  EXPECT_EQ(detect({}), DateFormat::MonthDayYear);
}

TEST(StatementAmounts, DecimalMarkFoundFromTheFile) {
  auto detect = [](std::vector<std::string_view> samples, DecimalMark fallback) {
    return detectDecimalMark(samples, fallback);
  };
  // In this and the next two cases the fallback is the opposite of the expected mark, so the
  // answer must come from the samples. Two digits after the comma in "-4,80" mark decimals, and in
  // "1.245,20" the last mark is the decimal one.
  EXPECT_EQ(detect({"-4,80", "1.245,20"}, DecimalMark::Dot), DecimalMark::Comma);
  EXPECT_EQ(detect({"1,234.56", "-7.10"}, DecimalMark::Comma), DecimalMark::Dot);
  // A number has one decimal mark at most, so a dot that occurs twice must be grouping, which
  // leaves the comma for decimals.
  EXPECT_EQ(detect({"1.234.567"}, DecimalMark::Dot), DecimalMark::Comma);
  // Three digits after a lone mark tell nothing: the fallback decides.
  EXPECT_EQ(detect({"1,234", "12"}, DecimalMark::Comma), DecimalMark::Comma);
  // The same samples with the other fallback give the other answer: "1,234" could be a grouped
  // 1234 or 1.234, and "12" has no mark at all.
  EXPECT_EQ(detect({"1,234", "12"}, DecimalMark::Dot), DecimalMark::Dot);
}

} // namespace
} // namespace quorrel::statement
