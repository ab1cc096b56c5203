// Writing the search's matches as JSON.
#include "client/money/find/figures/find_report.h"

#include "client/core/json_access.h"

namespace quorrel::find {

// Writes the matches in the order given, with the amounts as unrounded numbers. A search without
// matches gives count 0 and an empty items array.
std::string findReportJson(const FindResults& results) {
  json::Document report(rapidjson::kObjectType);
  json::Allocator& allocator = report.GetAllocator();
  json::setMember(report, "count", static_cast<double>(results.matches.size()), allocator);
  json::setMember(report, "total", results.total, allocator);
  json::Value items(rapidjson::kArrayType);
  for (const FindItem* match : results.matches) {
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "kind", match->kind, allocator);
    json::setMember(item, "key", match->key, allocator);
    json::setMember(item, "date", match->date, allocator);
    json::setMember(item, "type", match->type, allocator);
    json::setMember(item, "signedValue", match->signedValue, allocator);
    json::setMember(item, "size", match->size, allocator);
    // PushBack moves the item into the array and leaves it null, so its members must be set before
    // this. All values share the report's allocator, which must outlive them.
    items.PushBack(item, allocator);
  }
  json::setMember(report, "items", std::move(items), allocator);
  return json::stringify(report);
}

} // namespace quorrel::find
