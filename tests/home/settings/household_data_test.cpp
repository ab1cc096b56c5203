// The data tools on their own: the transactions CSV with awkward values, plain decimals, the
// export file's shape, and the checks a backup goes through before anything is restored.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/operation_limits.h"
#include "client/home/settings/data/backup_restore.h"
#include "client/home/settings/data/household_export.h"
#include "client/home/settings/data/transactions_csv.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace quorrel::household_data {
namespace {

// Builds a household straight from JSON text, without storage or a client. Lists that the text
// leaves out count as empty, so "{}" is a usable household. "local" is the person the data is read
// for, the same key that userState has in the export test.
operations::FinanceData householdOf(std::string_view documentText) {
  return operations::toFinanceData(
      std::make_shared<const json::Document>(json::parse(documentText)), "local");
}

// The input is out of order on purpose. Rows come out by date and then by createdAt, so the
// withdrawal logged at 08:00 on 1 March precedes the payment logged at 18:00 that day.
TEST(TransactionsCsv, AwkwardValuesAreQuotedAndRowsFollowTheLedger) {
  const operations::FinanceData household = householdOf(R"({
    "accounts": [{"id": "a1", "name": "Joint, checking"}, {"id": "a2", "name": "Card"}],
    "transactions": [
      {"type": "income", "method": "card", "date": "2026-03-02", "amount": 2500,
       "currency": "USD", "category": "salary", "payee": "Acme \"Widgets\"", "accountId": "a1",
       "createdAt": "2026-03-02T09:00:00.000Z"},
      {"type": "payment", "method": "cash", "date": "2026-03-01", "amount": 12.5,
       "currency": "USD", "category": "dining", "payee": " cash", "note": "line one\nline two",
       "pending": true, "createdAt": "2026-03-01T18:00:00.000Z"},
      {"type": "withdrawal", "method": "cash", "date": "2026-03-01", "amount": 100,
       "currency": "USD", "category": "atm", "foreignAmount": 92.5, "rate": 1.0810810810810811,
       "accountId": "gone", "note": "trailing ", "createdAt": "2026-03-01T08:00:00.000Z"},
      {"type": "payment", "method": "card", "date": "2026-03-03", "amount": 60,
       "currency": "USD", "category": "groceries", "accountId": "a2", "note": "cr\rhere",
       "splits": [{"category": "groceries", "amount": 45.5}, {"category": "home", "amount": 14.5}],
       "createdAt": "2026-03-03T10:00:00.000Z"}
    ]})");
  // A field is quoted for a comma, a quote, a line feed, a lone carriage return, or a blank at
  // either end, and inner quotes are doubled. The account is shown by name, as the bare id when no
  // account has it ("gone"), and as "Cash" for a cash payment without one. Line feeds inside a
  // note stay as they are while rows end in "\r\n". Empty values keep their commas, so each row
  // has 14 fields.
  EXPECT_EQ(transactionsCsv(household),
            "Date,Type,Method,Category,Payee,Amount,Currency,Rate,Foreign amount,Account,Note,"
            "Pending,Logged at,Split\r\n"
            "2026-03-01,ATM withdrawal,cash,atm,,100,USD,1.0810810810810811,92.5,gone,"
            "\"trailing \",,2026-03-01T08:00:00.000Z,\r\n"
            "2026-03-01,Payment,cash,dining,\" cash\",12.5,USD,,,Cash,\"line one\nline two\",yes,"
            "2026-03-01T18:00:00.000Z,\r\n"
            "2026-03-02,Income,card,salary,\"Acme \"\"Widgets\"\"\",2500,USD,,,"
            "\"Joint, checking\",,,2026-03-02T09:00:00.000Z,\r\n"
            "2026-03-03,Payment,card,groceries,,60,USD,,,Card,\"cr\rhere\",,"
            "2026-03-03T10:00:00.000Z,groceries: 45.5; home: 14.5\r\n");
}

TEST(TransactionsCsv, AnEmptyHouseholdIsTheHeaderAloneAndTheNameCarriesTheDate) {
  // The header row ends in "\r\n" too, even with no row after it.
  EXPECT_EQ(transactionsCsv(householdOf("{}")),
            "Date,Type,Method,Category,Payee,Amount,Currency,Rate,Foreign amount,Account,Note,"
            "Pending,Logged at,Split\r\n");
  EXPECT_EQ(transactionsCsvFileName("2026-12-15"), "quorrel-transactions-2026-12-15.csv");
}

TEST(TransactionsCsv, BlanksThatJavaScriptTrimsCountAtEitherEnd) {
  // A no-break space at the start, a tab at the end, an ideographic space alone.
  const operations::FinanceData household = householdOf(R"({"transactions": [
    {"date": "2026-01-01", "payee": "\u00a0Bakery", "note": "tab\t", "category": "\u3000"}]})");
  const std::string csv = transactionsCsv(household);
  // The commas on both sides show that the quotes enclose the whole field. The escapes in the
  // household above are decoded by the JSON parser, those here by C++, and both give the same
  // characters. The record has no type, method or amount, and still gets its row.
  EXPECT_NE(csv.find(",\"\u3000\",\"\u00a0Bakery\","), std::string::npos) << csv;
  EXPECT_NE(csv.find(",\"tab\t\","), std::string::npos) << csv;
}

TEST(PlainDecimal, NumbersAreWrittenWithoutExponents) {
  struct Case {
    double number;
    std::string_view text;
  };
  // JavaScript itself would write 1e21 and 1.5e-7 with an exponent, so these cases need their
  // digits moved: 1.5e21 is "15" and twenty zeros, 1.5e-7 is "0." with six zeros before "15".
  // Negative zero loses its sign, and values that are not finite become an empty text.
  const Case cases[] = {
      {3.5, "3.5"},
      {0.1, "0.1"},
      {-12.75, "-12.75"},
      {1e21, "1000000000000000000000"},
      {1.5e21, "1500000000000000000000"},
      {1.5e-7, "0.00000015"},
      {-2e-7, "-0.0000002"},
      {1e12, "1000000000000"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {std::numeric_limits<double>::infinity(), ""},
  };
  for (const Case& test : cases)
    EXPECT_EQ(plainDecimal(test.number), test.text) << test.number;
}

TEST(ExportJson, IsTheHouseholdUnderAppAndTimeAsJavaScriptIndentsIt) {
  // The line feed and the 1e21 are here because escapes and large numbers are where two JSON
  // writers most easily differ.
  const operations::FinanceData household = householdOf(
      R"({"transactions":[{"id":"t1","note":"a\nb","amount":1e21}],"accounts":[],)"
      R"("settings":{"homeCurrency":"USD","nickname":"Sam"},"userState":{"local":{"nickname":"Sam"}}})");
  const std::string text = exportJsonText(household, "2026-12-15T10:00:00.000Z");
  const json::Document parsed = json::parse(text);
  // Written exactly as JSON.stringify(value, null, 2) writes what it holds.
  EXPECT_EQ(json::stringify(parsed, json::Indent::TwoSpaces), text);
  // Pins the order of the outer members, app and exportedAt before data, which parsing alone would
  // not show.
  EXPECT_TRUE(text.starts_with("{\n  \"app\": \"Quorrel\",\n  \"exportedAt\": "
                               "\"2026-12-15T10:00:00.000Z\",\n  \"data\": {\n    "
                               "\"transactions\": [\n      {\n        \"id\": \"t1\",\n"));
  // The household gives four members and the export has fourteen, so the missing ones are filled
  // in. The order is the export's own: accounts comes second in the input and sixth here.
  std::vector<std::string> members;
  for (const auto& member : parsed["data"].GetObject())
    members.emplace_back(member.name.GetString());
  EXPECT_EQ(members, (std::vector<std::string>{"transactions", "bills", "billPayments", "goals",
                                               "goalContributions", "accounts", "transfers",
                                               "holdings", "snapshots", "priceHistory", "settings",
                                               "userState", "scenarios", "events"}));
  EXPECT_EQ(kExportFileName, "quorrel-export.json");
}

TEST(BackupChecks, SizeComesFirstThenJson) {
  // The limit is inclusive. One byte more is refused although the message rounds it to 20.0 MB,
  // and 31,457,280 / 1,048,576 gives 30.0 MB.
  const std::size_t limit = operations::kUploadBytesLimit;
  EXPECT_EQ(backupSizeRefusal(limit), std::nullopt);
  EXPECT_EQ(backupSizeRefusal(limit + 1),
            "That backup is 20.0 MB, over the 20 MB limit. Remove some data and export again.");
  EXPECT_EQ(backupSizeRefusal(31'457'280),
            "That backup is 30.0 MB, over the 20 MB limit. Remove some data and export again.");

  // Exactly at the limit the text is judged as JSON; one byte more and it is not read.
  const std::string atLimit = "\"" + std::string(limit - 2, 'a') + "\"";
  // Two quotes and limit - 2 letters make exactly the limit. A bare string is valid JSON, so it
  // passes: this check looks at size and syntax, and whether the text holds a backup is decided
  // when restoring.
  EXPECT_EQ(backupFileRefusal(atLimit), std::nullopt);
  // The added blank leaves the JSON valid, so the refusal can come from the size alone.
  EXPECT_EQ(backupFileRefusal(atLimit + " "), backupSizeRefusal(limit + 1));
  EXPECT_EQ(backupFileRefusal("{\"app\": \"Quorrel\""), "That file is not valid JSON.");
  EXPECT_EQ(backupFileRefusal(""), "That file is not valid JSON.");
  // A byte-order mark is not counted as part of the text.
  EXPECT_EQ(backupFileRefusal("\xEF\xBB\xBF{}"), std::nullopt);
}

} // namespace
} // namespace quorrel::household_data
