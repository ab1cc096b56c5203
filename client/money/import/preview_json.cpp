// Writing the review as JSON.
#include "client/money/import/preview_json.h"

#include "client/core/json_access.h"

namespace quorrel::statement {
namespace {

// Every column name is written whatever the amount layout, so a reader must look at "layout"
// before choosing between amountColumn and the debit and credit pair. Any layout other than Split
// is reported as "single". The value draws on the caller's allocator and has to stay within that
// allocator's document.
json::Value mappingJson(const ColumnMapping& mapping, json::Allocator& allocator) {
  json::Value columns(rapidjson::kObjectType);
  auto add = [&](std::string_view key, std::string_view value) {
    json::setMember(columns, key, value, allocator);
  };
  add("layout", mapping.layout == AmountLayout::Split ? "split" : "single");
  add("dateColumn", mapping.dateColumn);
  add("descriptionColumn", mapping.descriptionColumn);
  add("payeeColumn", mapping.payeeColumn);
  add("statusColumn", mapping.statusColumn);
  add("amountColumn", mapping.amountColumn);
  add("debitColumn", mapping.debitColumn);
  add("creditColumn", mapping.creditColumn);
  add("balanceColumn", mapping.balanceColumn);
  json::setMemberBool(columns, "invertSign", mapping.invertSign, allocator);
  add("currency", mapping.currency);
  return columns;
}

} // namespace

json::Document previewJson(const ImportSession& session) {
  json::Document out(rapidjson::kObjectType);
  // RapidJSON values may only be nested when they share an allocator, so every object and array
  // below is built from the one that belongs to out.
  auto& allocator = out.GetAllocator();
  json::setMember(out, "format", formatName(session.file.format), allocator);
  json::Value layout(rapidjson::kObjectType);
  if (session.isOfx()) {
    json::setMember(layout, "encoding", encodingName(session.file.ofx.encoding), allocator);
    // The session counts statements from zero and the JSON from one: index 0 of a file with two
    // statements is printed as statement 1 of 2.
    json::setMember(layout, "statement", static_cast<double>(session.statement + 1), allocator);
    json::setMember(layout, "statements", static_cast<double>(session.statementCount()), allocator);
    // A file without statements fails this check, and the layout then has no currency or accountId
    // member.
    if (session.statement < session.file.ofx.statements.size()) {
      const OfxStatement& statement = session.file.ofx.statements[session.statement];
      json::setMember(layout, "currency", statement.currency, allocator);
      json::setMember(layout, "accountId", statement.accountId, allocator);
    }
  } else {
    json::setMember(layout, "delimiter", delimiterName(session.mapping.delimiter), allocator);
    json::setMember(layout, "dateFormat", dateFormatName(session.mapping.dateFormat), allocator);
    json::setMember(layout, "decimalMark", decimalMarkName(session.mapping.decimalMark), allocator);
    json::setMember(layout, "encoding", encodingName(session.file.csv.encoding), allocator);
    json::setMemberBool(layout, "recognized", session.recognized, allocator);
    layout.AddMember("mapping", mappingJson(session.mapping, allocator), allocator);
  }
  // AddMember moves its value and leaves the local one null, so the layout must be complete by
  // this point. The same holds for the arrays and the balance below.
  out.AddMember("layout", layout, allocator);

  json::Value rows(rapidjson::kArrayType);
  // The final size is known, so one reservation spares the array from growing row by row. A
  // session with no rows still prints an empty array.
  rows.Reserve(static_cast<rapidjson::SizeType>(session.rows.size()), allocator);
  for (const ReviewRow& row : session.rows) {
    // PushBack empties the item it takes, so each row needs a fresh object.
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "date", row.source.date, allocator);
    json::setMember(item, "description", row.source.description, allocator);
    json::setMember(item, "amount", row.source.amount, allocator);
    json::setMember(item, "currency", row.currency, allocator);
    json::setMember(item, "payee", row.payee, allocator);
    json::setMember(item, "fitId", row.source.fitId, allocator);
    json::setMemberBool(item, "pending", row.pending, allocator);
    json::setMember(item, "importKey", row.importKey, allocator);
    json::setMemberBool(item, "duplicate", row.duplicate, allocator);
    json::setMemberBool(item, "probableDuplicate", row.probableDuplicate, allocator);
    json::setMemberBool(item, "counterpartTransfer", row.counterpartTransfer, allocator);
    json::setMemberBool(item, "unknownCurrency", row.unknownCurrency, allocator);
    json::setMemberBool(item, "include", row.include, allocator);
    json::setMember(item, "category", row.category, allocator);
    rows.PushBack(item, allocator);
  }
  out.AddMember("rows", rows, allocator);

  json::Value unreadable(rapidjson::kArrayType);
  // These rows are kept apart from "rows" and identified by line and reason. When there are none,
  // the member stays as an empty array.
  for (const UnreadableRow& skipped : session.read.unreadable) {
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "line", static_cast<double>(skipped.line), allocator);
    json::setMember(item, "reason", skipped.reason, allocator);
    unreadable.PushBack(item, allocator);
  }
  out.AddMember("unreadable", unreadable, allocator);

  // The balance member is present either way: null means the statement gave none, which a reader
  // can tell from a real balance of 0.
  if (session.read.balance) {
    json::Value balance(rapidjson::kObjectType);
    json::setMember(balance, "amount", session.read.balance->amount, allocator);
    json::setMember(balance, "date", session.read.balance->date, allocator);
    out.AddMember("balance", balance, allocator);
  } else {
    out.AddMember("balance", json::Value(rapidjson::kNullType), allocator);
  }
  return out;
}

} // namespace quorrel::statement
