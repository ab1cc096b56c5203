// The readers over the fixture files, each showing one thing real banks do, and over hostile
// files that must neither crash nor hang them.
#include "client/money/import/column_mapping.h"
#include "client/money/import/csv_table.h"
#include "client/money/import/import_session.h"
#include "client/money/import/statement_file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace quorrel::statement {
namespace {

// Binary mode keeps line ends, byte order marks and Windows-1252 bytes as they are on disk. A file
// that cannot be opened is reported as a failure and read as empty text.
std::string fixture(const std::string& name) {
  std::ifstream file(std::string(QUORREL_IMPORT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), {}};
}

// The document is static because a reference to it is returned: it must outlive the call. Empty
// settings mean that no saved profile can steer how a file is read.
const json::Value& noSettings() {
  static const json::Document settings = json::parse("{}");
  return settings;
}

// The session of a file as the review would see it; the file must open.
ImportSession read(const std::string& name, std::size_t statement = 0) {
  auto opened = openStatementFile(fixture(name), name);
  // A refusal is recorded as a failure and an empty session returned. An ASSERT cannot be used
  // here, since it needs a function that returns void.
  if (auto* refusal = std::get_if<FileRefusal>(&opened)) {
    ADD_FAILURE() << name << ": " << refusal->message;
    return {};
  }
  ImportSession session =
      startSession(std::get<StatementFile>(std::move(opened)), noSettings(), "USD");
  // The statement is chosen before the rows are built, because buildRows fills session.read for
  // the one selected. It counts from 0.
  session.statement = statement;
  buildRows(session, "en-US");
  return session;
}

// What one fixture file must give: its format and encoding, the readable rows in file order, the
// number of unreadable ones, and the closing balance where the file has one.
struct FixtureCase {
  const char* file;
  FileFormat format;
  std::string_view encoding;
  std::vector<std::pair<std::string, double>> rows; // description, amount
  std::size_t unreadable;
  std::optional<std::pair<double, std::string>> balance;
};

TEST(StatementFixtures, ReadAsTheBankMeantThem) {
  const std::vector<FixtureCase> cases = {
      {"sgml_unclosed.ofx",
       FileFormat::Ofx,
       "utf-8",
       {{"Bread & Butter Bakery", -42.17},
        {"Lakeside Payroll", 2500},
        {"ATM WITHDRAWAL 4411 MAIN ST", -60}},
       0,
       std::make_pair(3120.55, std::string("2024-02-29"))},
      {"xml_entities.ofx",
       FileFormat::Ofx,
       "utf-8",
       {{"Caf\u00e9 <Zentral>", -12.9},
        {"\"Tom's\" Books & Maps", -7.5},
        {"Refund \u2014 Hofmann\u2019s", 150}},
       0,
       std::make_pair(980.1, std::string("2024-01-31"))},
      {"card.qfx",
       FileFormat::Ofx,
       "windows-1252",
       {{"SQ *HILLTOP COFFEE", -64.3}, {"SQ *HILLTOP COFFEE", -64.3}, {"PAYMENT THANK YOU", 300}},
       0,
       std::make_pair(-428.6, std::string("2024-04-09"))},
      {"charset_1252.ofx",
       FileFormat::Ofx,
       "windows-1252",
       {{"Caf\u00e9 M\u00fcller \u20ac Bar", -23.4}},
       0,
       std::nullopt},
      // Month 20, two decimal marks and a missing FITID are counted, a decimal comma read.
      {"unreadable_values.ofx",
       FileFormat::Ofx,
       "utf-8",
       {{"Decimal comma", -12.5}},
       3,
       std::nullopt},
      {"semicolon_decimal_comma.csv",
       FileFormat::Csv,
       "utf-8",
       {{"B\u00e4ckerei Sonnenschein", -4.8}, {"Miete Januar", -1234.56}, {"Gehalt", 2500}},
       0,
       std::make_pair(2510.64, std::string("2024-01-15"))},
      {"split_debit_credit.csv",
       FileFormat::Csv,
       "utf-8",
       {{"Corner Market", -25.1},
        {"Paycheck", 1500},
        {"Power & Light", -80},
        {"Transfer from savings", 40}},
       1,
       std::make_pair(2434.9, std::string("2024-01-09"))},
      {"quoted_breaks_bom.csv",
       FileFormat::Csv,
       "utf-8",
       {{"Hardware store\naisle 5, \"garden\"", -19.99}, {"Plain row", -3.5}},
       0,
       std::nullopt},
      {"windows_1252.csv",
       FileFormat::Csv,
       "windows-1252",
       {{"Caf\u00e9 Ren\u00e9", -6.2}, {"\u20ac transfer fee", -1}},
       0,
       std::nullopt},
      // 2023-02-30, month 13, "12.3.4", "abc" and an amount of 0.
      {"impossible_dates.csv", FileFormat::Csv, "utf-8", {{"Fine row", -7}}, 5, std::nullopt},
  };
  for (const FixtureCase& item : cases) {
    // Names the file in each failure below, as the assertions are the same for every case.
    SCOPED_TRACE(item.file);
    const ImportSession session = read(item.file);
    EXPECT_EQ(session.file.format, item.format);
    // The encoding sits in the part of the file that belongs to its format, so the session is
    // asked first which of the two was read.
    const TextEncoding encoding =
        session.isOfx() ? session.file.ofx.encoding : session.file.csv.encoding;
    EXPECT_EQ(encodingName(encoding), item.encoding);
    // This must be an ASSERT: with fewer rows than expected the loop below would index past the
    // end.
    ASSERT_EQ(session.read.rows.size(), item.rows.size());
    for (std::size_t index = 0; index < item.rows.size(); ++index) {
      EXPECT_EQ(session.read.rows[index].description, item.rows[index].first);
      // Amounts are compared exactly, so a reader has to arrive at the same double as the literal,
      // not merely one close to it.
      EXPECT_EQ(session.read.rows[index].amount, item.rows[index].second);
    }
    EXPECT_EQ(session.read.unreadable.size(), item.unreadable);
    // Both sides must agree on whether there is a balance before the check below reads its value.
    ASSERT_EQ(session.read.balance.has_value(), item.balance.has_value());
    if (item.balance) {
      EXPECT_EQ(session.read.balance->amount, item.balance->first);
      EXPECT_EQ(session.read.balance->date, item.balance->second);
    }
  }
}

// No mapping is given to these sessions, so delimiter, decimal mark, date order and columns come
// from the file's own content.
TEST(StatementFixtures, LayoutFoundInTheFile) {
  const ImportSession semicolon = read("semicolon_decimal_comma.csv");
  EXPECT_EQ(semicolon.mapping.delimiter, ';');
  EXPECT_EQ(semicolon.mapping.decimalMark, DecimalMark::Comma);
  EXPECT_EQ(semicolon.mapping.dateFormat, DateFormat::DayMonthYear);
  // Dates are kept with the year first, whatever order the file writes them in.
  EXPECT_EQ(semicolon.read.rows[0].date, "2024-01-03");

  const ImportSession split = read("split_debit_credit.csv");
  EXPECT_EQ(split.mapping.layout, AmountLayout::Split);
  EXPECT_EQ(split.mapping.dateColumn, "Posted Date");
  EXPECT_EQ(split.mapping.descriptionColumn, "Details");
  EXPECT_EQ(split.mapping.debitColumn, "Withdrawal");
  EXPECT_EQ(split.mapping.creditColumn, "Deposit");
  EXPECT_EQ(split.mapping.balanceColumn, "Balance");
  // The fingerprint is the header cells in lower case, joined by bars. Saved profiles are looked
  // up by it, so a change to its form would stop old ones from matching.
  EXPECT_EQ(split.fingerprint, "posted date|details|withdrawal|deposit|balance");
}

TEST(StatementFixtures, UnreadableRowsSayWhereAndWhy) {
  const ImportSession session = read("impossible_dates.csv");
  ASSERT_EQ(session.read.unreadable.size(), 5u);
  EXPECT_EQ(session.read.unreadable[0].line, 2u);
  EXPECT_EQ(session.read.unreadable[0].reason, "unreadable date \"2023-02-30\"");
  // The unreadable rows keep the order of the file, so index 2 is the third one. The reason quotes
  // the cell as it was written.
  EXPECT_EQ(session.read.unreadable[2].reason, "unreadable amount \"12.3.4\"");
  EXPECT_EQ(session.read.unreadable[4].reason, "amount of 0");
}

TEST(StatementFixtures, SeveralStatementsStayApart) {
  // Each call opens the file anew and selects another statement. The rows and the balance must
  // come from the same one: 812.4 for the first and 5001.84 for the second.
  const ImportSession first = read("two_statements.ofx", 0);
  ASSERT_EQ(first.statementCount(), 2u);
  EXPECT_EQ(first.file.ofx.statements[0].accountId, "1111");
  EXPECT_EQ(first.read.rows.size(), 2u);
  EXPECT_EQ(first.read.balance->amount, 812.4);
  const ImportSession second = read("two_statements.ofx", 1);
  ASSERT_EQ(second.read.rows.size(), 1u);
  EXPECT_EQ(second.read.rows[0].description, "Interest paid");
  EXPECT_EQ(second.read.balance->amount, 5001.84);
}

TEST(StatementFiles, RefusedWithTheirMessage) {
  // The last case is one byte over the limit. Its message still says 50.0 MB, since the size is
  // rounded to one decimal.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "No transactions were found in that file."},
      {"  \n\n", "No transactions were found in that file."},
      {"Date,Description,Amount\n", "That file has a header but no data rows."},
      {"OFXHEADER:100\n<OFX></OFX>", "No transactions were found in that file."},
      {std::string(kFileBytesLimit + 1, 'a'), "That file is 50.0 MB, over the 50 MB limit."},
  };
  for (const auto& [bytes, message] : cases) {
    auto opened = openStatementFile(bytes, "statement.csv");
    ASSERT_TRUE(std::holds_alternative<FileRefusal>(opened)) << message;
    EXPECT_EQ(std::get<FileRefusal>(opened).message, message);
  }
}

TEST(StatementFiles, RowsOverTheLimitAreRefused) {
  // Exactly the limit is still accepted and one more row is refused. The locale puts the comma
  // into 25,001.
  std::vector<ParsedRow> rows(kRowsLimit, ParsedRow{"2024-01-01", "x", -1});
  EXPECT_FALSE(rowsOverLimit(rows, "en-US"));
  rows.push_back(rows.back());
  EXPECT_EQ(rowsOverLimit(rows, "en-US").value_or(""),
            "This file has 25,001 transactions, over the 25,000 limit for one import. Split it "
            "into smaller files and import them separately.");
  // The size is limited apart from the row count: two rows of 11,000,000 characters make about
  // 22,000,000 bytes, and divided by 1,048,576 that is 21.0 MB.
  std::vector<ParsedRow> wide(2, ParsedRow{"2024-01-01", std::string(11'000'000, 'x'), -1});
  EXPECT_EQ(rowsOverLimit(wide, "en-US").value_or(""),
            "That import is 21.0 MB, over the 20 MB limit. Split it into smaller files.");
}

TEST(CsvReader, DelimiterFoundAndQuotesKept) {
  // The comma in 2,5 is a decimal mark and appears in one line, while both lines have two
  // semicolons.
  EXPECT_EQ(detectDelimiter("a;b;c\n1;2,5;3\n"), ';');
  EXPECT_EQ(detectDelimiter("a\tb\n1\t2\n"), '\t');
  EXPECT_EQ(detectDelimiter("a,b\n1,2\n"), ',');
  // Without any delimiter to find, the comma is the fallback.
  EXPECT_EQ(detectDelimiter("one column\n"), ',');
  // The quoted cell holds a comma and doubled quotes, which are read as single ones. The third
  // record has a line break inside quotes and no line end after it.
  const std::vector<CsvRecord> records = readCsv("a,\"b,\"\"c\"\"\"\r\n,\n\"x\ny\",z", ',');
  ASSERT_EQ(records.size(), 2u); // the blank record is dropped, the last one kept
  EXPECT_EQ(records[0].cells, (std::vector<std::string>{"a", "b,\"c\""}));
  EXPECT_EQ(records[1].cells, (std::vector<std::string>{"x\ny", "z"}));
  EXPECT_EQ(records[1].line, 3u);
}

TEST(CsvHeader, FirstRowThatIsMostlyText) {
  const std::vector<CsvRecord> records =
      readCsv("Account statement,,\n12345,,\nDate,Description,Amount\n01/02/2024,Shop,-4\n", ',');
  // The index counts records from 0. The two lines above the header have a single filled cell each
  // and are passed over.
  EXPECT_EQ(findHeaderRow(records), 2u);
  // Transaction Date names both the date and the description: the person corrects it.
  const std::vector<std::string> headers = {"Transaction Date", "Description", "Amount"};
  const ColumnMapping mapping = guessMapping(headers, "USD");
  EXPECT_EQ(mapping.dateColumn, "Transaction Date");
  EXPECT_EQ(mapping.descriptionColumn, "Transaction Date");
  EXPECT_EQ(fileKind(headers), FileKind::Transactions);
  // The column names alone tell a list of holdings from a list of transactions.
  EXPECT_EQ(fileKind(std::vector<std::string>{"Symbol", "Quantity", "Price"}), FileKind::Positions);
  // Parentheses, grouping commas and a percent sign still count as a number, so such cells do not
  // make a data row look like a header.
  EXPECT_TRUE(looksNumeric("(1,234.50)"));
  EXPECT_TRUE(looksNumeric("-12,5%"));
  EXPECT_FALSE(looksNumeric("Amount"));
}

// Hostile input: each must come back (a refusal or rows), and quickly.
TEST(HostileFiles, NeitherCrashNorHang) {
  // The bytes come from a formula, so a failure can be repeated. As 7919 is odd, they run through
  // all 256 values, zero included. The largest product is about 1.58 billion, which fits a 32-bit
  // int.
  std::string junk;
  for (int index = 0; index < 200'000; ++index)
    junk += static_cast<char>((index * 7919 + 13) % 256);
  // The tags are opened 100,000 deep and never closed, which would exhaust the stack of a reader
  // that recurses for each level. One transaction follows at the bottom.
  std::string nested = "OFXHEADER:100\n";
  for (int depth = 0; depth < 100'000; ++depth)
    nested += "<A>";
  nested += "<STMTTRN><FITID>1<DTPOSTED>20240101<TRNAMT>-1";
  const std::string sgml = fixture("sgml_unclosed.ofx");
  // The second truncated file ends inside a tag, after "<TRN". The line of x stays 10 bytes under
  // the size limit so that it is read and not refused at once. A number of 5000 digits is beyond
  // the range of a double.
  std::vector<std::pair<std::string, std::string>> files = {
      {"junk.csv", junk},
      {"junk.ofx", junk},
      {"truncated.ofx", sgml.substr(0, sgml.size() / 2)},
      {"truncated.ofx", sgml.substr(0, sgml.find("<TRNAMT>") + 4)},
      {"cut.csv", "Date,Description,Amount\n01/02/2024,\"never closed,-4\n"},
      {"nested.ofx", nested},
      {"line.csv", std::string(kFileBytesLimit - 10, 'x')},
      {"huge.csv", "Date,Description,Amount\n01/02/2024,Huge," + std::string(5000, '9') + "\n"},
      {"huge.ofx", "<OFX><STMTTRN><FITID>1<DTPOSTED>20240101<TRNAMT>" + std::string(5000, '9') +
                       "</STMTTRN></OFX>"},
      {"tags.ofx", "<OFX>" + std::string(1'000'000, '<')},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    auto opened = openStatementFile(bytes, name);
    // A refusal is a fine answer here, so just the files that open go on. Their rows are built
    // too, since reading does not end with opening the file.
    if (auto* file = std::get_if<StatementFile>(&opened)) {
      ImportSession session = startSession(std::move(*file), noSettings(), "USD");
      buildRows(session, "en-US");
      // Whatever the input, a row that is kept must have an amount; one of 0 belongs with the
      // unreadable rows.
      for (const ParsedRow& row : session.read.rows)
        EXPECT_NE(row.amount, 0);
    }
  }
  // The loop accepts a refusal, so this file is opened again to ask for more: the transaction
  // under the open tags must be found.
  auto nestedOpened = openStatementFile(nested, "nested.ofx");
  ASSERT_TRUE(std::holds_alternative<StatementFile>(nestedOpened));
  EXPECT_EQ(std::get<StatementFile>(nestedOpened).ofx.statements[0].read.rows.size(), 1u);
}

} // namespace
} // namespace quorrel::statement
