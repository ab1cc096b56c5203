// Appending removed-import markers and keeping the newest 2,000.
#include "client/core/operations/removed_imports.h"

#include "client/core/json_access.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace quorrel::operations {
namespace {

constexpr std::string_view kList = "plaidRemovedImports";

// Ranks indexes instead of sorting the markers themselves, so the survivors keep their places
// relative to each other.
void keepNewest(json::Value& markers, storage::TouchedRecords& touched) {
  const json::SizeType count = markers.Size();
  if (count <= kRemovedImportsLimit) return;
  std::vector<json::SizeType> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Newest first; of equal times, the later in the list first.
  std::stable_sort(order.begin(), order.end(), [&](json::SizeType left, json::SizeType right) {
    // Times are compared as text, which matches time order only while all the stamps share one
    // fixed-width format.
    const std::string_view leftTime = json::stringMember(markers[left], "removedAt");
    const std::string_view rightTime = json::stringMember(markers[right], "removedAt");
    if (leftTime != rightTime) return leftTime > rightTime;
    return left > right;
  });
  std::vector<bool> dropped(count, false);
  // Ranks from the limit onward go: with 2,003 markers, ranks 2000 to 2002 are flagged, the three
  // oldest.
  for (std::size_t rank = kRemovedImportsLimit; rank < order.size(); ++rank)
    dropped[order[rank]] = true;
  // Erasing from the back keeps the lower indexes in step with `dropped`.
  for (json::SizeType index = count; index-- > 0;) {
    if (!dropped[index]) continue;
    touched.record(kList, markers[index]);
    markers.Erase(markers.Begin() + index);
  }
}

} // namespace

void recordRemovedImports(json::Value& document, storage::TouchedRecords& touched,
                          std::span<const std::string> keys, std::string_view now,
                          json::Allocator& allocator) {
  if (keys.empty()) return;
  json::Value* markers = json::arrayMember(document, kList);
  // These views point into the stored markers, so the set is used only before new markers are
  // appended, which could move them.
  std::unordered_set<std::string_view> marked;
  if (markers) {
    for (const json::Value& marker : markers->GetArray())
      marked.insert(json::stringMember(marker, "importKey"));
  }
  std::vector<std::string_view> fresh;
  // The insert fails both for a key already marked and for a repeat within `keys`: with `a`
  // marked, the keys b, b, a leave only b.
  for (const std::string& key : keys)
    if (marked.insert(key).second) fresh.push_back(key);
  // Returns before the trim, so a call that adds nothing leaves even an overlong list as it is.
  if (fresh.empty()) return;
  if (!markers) {
    json::setMember(document, kList, json::Value(rapidjson::kArrayType), allocator);
    touched.member(kList);
    markers = json::arrayMember(document, kList);
  }
  for (std::string_view key : fresh) {
    json::Value marker(rapidjson::kObjectType);
    json::setMember(marker, "importKey", key, allocator);
    json::setMember(marker, "removedAt", now, allocator);
    // Marked while the marker still has its members; PushBack moves them out.
    touched.record(kList, marker);
    markers->PushBack(marker, allocator);
  }
  keepNewest(*markers, touched);
}

} // namespace quorrel::operations
