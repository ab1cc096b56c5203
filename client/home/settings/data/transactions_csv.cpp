// Rows in the order of the ledger, fields quoted only where a spreadsheet would misread them.
#include "client/home/settings/data/transactions_csv.h"

#include "client/core/js_text.h"
#include "client/core/json.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel::household_data {
namespace {

// Turns the household's transactions into CSV text. transactionsCsv first maps account ids to
// names, then collects and sorts light rows that point back at the stored records, and finally
// writes each row field by field. Text goes through appendField, which decides on quoting, and
// numbers through plainDecimal, which removes exponents. The fields are written by position, so
// the header and the writing loop must keep the same column order.
constexpr std::string_view kHeader = "Date,Type,Method,Category,Payee,Amount,Currency,Rate,"
                                     "Foreign amount,Account,Note,Pending,Logged at,Split\r\n";

// CR and LF are not listed because needsQuotes has already looked for them anywhere in the field.
bool isAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Blanks as JavaScript's trim sees them; the ICU path only for ends that are not ASCII.
bool hasOuterBlanks(std::string_view field) {
  // A set high bit marks a byte of a multi-byte UTF-8 character, which may be a blank such as the
  // no-break space. The field must not be empty here, since front and back are read; needsQuotes
  // sees to that.
  const auto ascii = [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; };
  if (ascii(field.front()) && ascii(field.back()))
    return isAsciiBlank(field.front()) || isAsciiBlank(field.back());
  // Trimming only ever shortens, so a different size means a blank stood at one end.
  return jsTrim(field).size() != field.size();
}

bool needsQuotes(std::string_view field) {
  if (field.empty()) return false;
  return field.find_first_of("\",\r\n") != std::string_view::npos || hasOuterBlanks(field);
}

void appendField(std::string& out, std::string_view field) {
  if (!needsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // Doubles the quote inside a quoted field: 5" pipe is written as "5"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendNumberField(std::string& out, const json::Value& record, std::string_view key) {
  if (const std::optional<double> number = json::numberMember(record, key))
    out += plainDecimal(*number);
}

// Every type other than income and withdrawal, an empty one included, reads as "Payment".
std::string_view typeLabel(std::string_view type) {
  if (type == "income") return "Income";
  if (type == "withdrawal") return "ATM withdrawal";
  return "Payment";
}

// "{category}: {amount}" for each part, joined by "; ".
std::string splitText(const json::Value& transaction) {
  std::string text;
  const json::Value* splits = json::arrayMember(transaction, "splits");
  if (!splits) return text;
  for (const json::Value& part : splits->GetArray()) {
    // Parts that are not objects are skipped without leaving a separator. Parts of 12.5 for Food
    // and 3 for Home give "Food: 12.5; Home: 3"; a part without an amount keeps its "Food: ".
    if (!part.IsObject()) continue;
    if (!text.empty()) text += "; ";
    text += json::stringMember(part, "category");
    text += ": ";
    if (const std::optional<double> amount = json::numberMember(part, "amount"))
      text += plainDecimal(*amount);
  }
  return text;
}

} // namespace

std::string transactionsCsvFileName(std::string_view utcDate) {
  return "quorrel-transactions-" + std::string(utcDate) + ".csv";
}

std::string plainDecimal(double number) {
  if (!std::isfinite(number)) return {};
  std::string text = json::numberToString(number);
  const std::size_t exponentAt = text.find('e');
  if (exponentAt == std::string::npos) return text;

  const bool negative = text.front() == '-';
  // The exponent's sign is read along with it, so both "e-7" and "e+21" parse.
  const int exponent = std::stoi(text.substr(exponentAt + 1));
  std::string digits = text.substr(negative ? 1 : 0, exponentAt - (negative ? 1 : 0));
  // Digits with the decimal point after the first: "1.5" → "15" with the point at 1.
  const std::size_t dot = digits.find('.');
  // Without a dot the point sits after the last digit: "1e+21" starts with the point at 1, and
  // adding the exponent moves it to 22.
  int pointAt = dot == std::string::npos ? static_cast<int>(digits.size()) : static_cast<int>(dot);
  if (dot != std::string::npos) digits.erase(dot, 1);
  pointAt += exponent;

  std::string plain = negative ? "-" : "";
  // The point falls before all the digits: "1.5e-7" gives digits "15" and a point at 1 - 7 = -6,
  // so six zeros follow "0." and the result is 0.00000015.
  if (pointAt <= 0) {
    plain += "0.";
    plain.append(static_cast<std::size_t>(-pointAt), '0');
    plain += digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    plain += digits;
    // Pads up to the point: digit "1" with the point at 22 gets 21 zeros.
    plain.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    // The point falls inside the digits: "12345" with the point at 3 becomes "123.45".
    plain += digits.substr(0, static_cast<std::size_t>(pointAt));
    plain += '.';
    plain += digits.substr(static_cast<std::size_t>(pointAt));
  }
  return plain;
}

std::string transactionsCsv(const operations::FinanceData& household) {
  // Keys and names are views into the household's own strings, so the household must stay alive
  // and unchanged while the rows are written. If two accounts share an id, emplace keeps the first
  // name.
  std::unordered_map<std::string_view, std::string_view> accountNames;
  for (const json::Value& account : household.accounts().GetArray())
    if (account.IsObject())
      accountNames.emplace(json::stringMember(account, "id"), json::stringMember(account, "name"));

  struct Row {
    std::string_view date;
    std::string_view createdAt;
    const json::Value* transaction;
  };
  std::vector<Row> rows;
  const json::Value& transactions = household.transactions();
  rows.reserve(transactions.Size());
  for (const json::Value& transaction : transactions.GetArray())
    if (transaction.IsObject())
      rows.push_back({json::stringMember(transaction, "date"),
                      json::stringMember(transaction, "createdAt"), &transaction});
  // Dates and log times are compared as text. Transactions equal in both keep their stored order
  // because the sort is stable, so the same household gives the same file.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& left, const Row& right) {
    if (left.date != right.date) return left.date < right.date;
    return left.createdAt < right.createdAt;
  });

  std::string out;
  // The figure per row is only a capacity estimate; longer rows make the string grow.
  out.reserve(kHeader.size() + rows.size() * 120);
  out += kHeader;
  for (const Row& row : rows) {
    const json::Value& transaction = *row.transaction;
    appendField(out, row.date);
    out += ',';
    // The labels are fixed and hold no comma, quote or outer blank, so they skip appendField.
    out += typeLabel(json::stringMember(transaction, "type"));
    out += ',';
    appendField(out, json::stringMember(transaction, "method"));
    out += ',';
    appendField(out, json::stringMember(transaction, "category"));
    out += ',';
    appendField(out, json::stringMember(transaction, "payee"));
    out += ',';
    appendNumberField(out, transaction, "amount");
    out += ',';
    appendField(out, json::stringMember(transaction, "currency"));
    out += ',';
    appendNumberField(out, transaction, "rate");
    out += ',';
    appendNumberField(out, transaction, "foreignAmount");
    out += ',';
    const std::string_view accountId = json::stringMember(transaction, "accountId");
    if (accountId.empty()) {
      out += "Cash";
    } else {
      // An account that is gone keeps its id, so the row still says where the entry was booked.
      const auto found = accountNames.find(accountId);
      appendField(out, found != accountNames.end() ? found->second : accountId);
    }
    out += ',';
    appendField(out, json::stringMember(transaction, "note"));
    out += ',';
    if (json::isTrue(transaction, "pending")) out += "yes";
    out += ',';
    appendField(out, row.createdAt);
    out += ',';
    appendField(out, splitText(transaction));
    out += "\r\n";
  }
  return out;
}

} // namespace quorrel::household_data
