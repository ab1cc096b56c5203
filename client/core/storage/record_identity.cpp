// Record lists and record identities of the finance document.
#include "client/core/storage/record_identity.h"

#include "client/core/document.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <array>

namespace quorrel::storage {
namespace {

// Tells which members of the document are record lists and derives a record's identity from its
// own string members. The list name selects the identifying member, and the value found there
// counts only if it is a non-empty string. Price history is the exception: it needs two members,
// so its identity has to be assembled.
constexpr std::array<std::string_view, 4> kOptionalRecordLists = {"priceHistory", "scenarios",
                                                                  "events", "plaidRemovedImports"};

// A list name without a rule of its own falls through to `id`, including a name that is no record
// list.
std::string_view identityMember(std::string_view list) {
  if (list == "snapshots") return "date";
  if (list == "plaidRemovedImports") return "importKey";
  return "id";
}

std::optional<std::string_view> nonEmptyString(const json::Value& record, std::string_view key) {
  const json::Value* value = json::member(record, key);
  if (!value || !value->IsString() || value->GetStringLength() == 0) return std::nullopt;
  return json::asStringView(*value);
}

} // namespace

bool isRecordList(std::string_view member) {
  return std::find(kDocumentLists.begin(), kDocumentLists.end(), member) != kDocumentLists.end() ||
         std::find(kOptionalRecordLists.begin(), kOptionalRecordLists.end(), member) !=
             kOptionalRecordLists.end();
}

std::optional<std::string_view> simpleRecordIdentity(std::string_view list,
                                                     const json::Value& record) {
  if (list == "priceHistory") return std::nullopt;
  return nonEmptyString(record, identityMember(list));
}

std::optional<std::string> recordIdentity(std::string_view list, const json::Value& record) {
  // Price points are handled below because simpleRecordIdentity answers nothing for them.
  if (list != "priceHistory") {
    const auto identity = simpleRecordIdentity(list, record);
    return identity ? std::optional<std::string>(*identity) : std::nullopt;
  }
  const auto ticker = nonEmptyString(record, "ticker");
  const auto date = nonEmptyString(record, "date");
  if (!ticker || !date) return std::nullopt;
  // Quoting keeps the boundary between the parts: the pairs ("A,B", "C") and ("A", "B,C") would
  // both join to A,B,C, but here give ["A,B","C"] and ["A","B,C"].
  std::string identity = "[";
  json::appendQuoted(identity, *ticker);
  identity += ',';
  json::appendQuoted(identity, *date);
  identity += ']';
  return identity;
}

} // namespace quorrel::storage
