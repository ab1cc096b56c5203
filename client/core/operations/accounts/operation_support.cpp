// Payload reading, record look-up and marked list edits for the account operations.
#include "client/core/operations/accounts/operation_support.h"

#include "client/core/cash_accounts.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorrel::operations::accounts {
namespace {

// Gives the operations their reads and edits of the document, and pairs list edits with marks in
// `context.touched`. Reads through listOf and settingsOf fall back to shared empty values, while
// the writable variants create what is missing. Adding or removing a record marks that record;
// creating a list or re-sorting it marks the whole member. The dated-point helpers get no context
// and mark nothing, so their caller has to mark the record that holds the points.
bool dateBefore(const json::Value& left, const json::Value& right) {
  return json::stringMember(left, "date") < json::stringMember(right, "date");
}

} // namespace

const json::Value& listOf(const json::Value& document, std::string_view name) {
  const json::Value* list = json::arrayMember(document, name);
  return list ? *list : json::emptyArray();
}

json::Value& writableList(OperationContext& context, std::string_view name) {
  if (json::Value* list = json::arrayMember(context.document, name)) return *list;
  json::setMember(context.document, name, json::Value(rapidjson::kArrayType), context.allocator());
  context.touched.member(name);
  // Looked up again because callers need a reference to the list stored in the document, not to
  // the temporary passed in above.
  return *json::arrayMember(context.document, name);
}

const json::Value& settingsOf(const json::Value& document) {
  const json::Value* settings = json::objectMember(document, "settings");
  return settings ? *settings : json::emptyObject();
}

json::Value& writableSettings(OperationContext& context) {
  // Marked before the caller writes anything, so asking for the settings already counts as a
  // change. Use settingsOf for plain reading.
  context.touched.member("settings");
  if (json::Value* settings = json::objectMember(context.document, "settings")) return *settings;
  json::setMember(context.document, "settings", json::Value(rapidjson::kObjectType),
                  context.allocator());
  return *json::objectMember(context.document, "settings");
}

bool isActiveRecord(const json::Value& record) {
  return isActiveAccount(record);
}

json::Value* findById(json::Value& list, std::string_view id) {
  if (!list.IsArray()) return nullptr;
  for (json::Value& record : list.GetArray())
    if (json::stringMember(record, "id") == id) return &record;
  return nullptr;
}

const json::Value* findById(const json::Value& list, std::string_view id) {
  // The cast only serves to share the search: the other overload changes nothing, and the result
  // leaves as const again.
  return findById(const_cast<json::Value&>(list), id);
}

std::string requireRecordId(const json::Value& payload, std::string_view what) {
  const json::Value* id = json::member(payload, "id");
  if (!id || !id->IsString()) failMissingRecord("Missing " + std::string(what) + " id.");
  return std::string(json::asStringView(*id));
}

void failMissingRecord(std::string_view message) {
  throw std::runtime_error(std::string(message));
}

double numberArgument(const json::Value& payload, std::string_view key) {
  if (!draftGiven(payload, key)) return std::numeric_limits<double>::quiet_NaN();
  const json::Value* value = json::member(payload, key);
  // Blank text becomes NaN here without reaching draftNumber, so an empty field cannot pass for an
  // amount such as 0. Callers tell "not given" from a number with std::isfinite.
  if (value->IsString() && draftText(payload, key).empty())
    return std::numeric_limits<double>::quiet_NaN();
  if (!value->IsNumber() && !value->IsString()) return std::numeric_limits<double>::quiet_NaN();
  return draftNumber(value);
}

std::string textArgument(const json::Value& payload, std::string_view key) {
  return draftText(payload, key);
}

json::Value recordWithId(std::string_view id, json::Value& clean, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", id, allocator);
  // AddMember takes over names and values without copying their text, so `clean` must have been
  // built with memory that lives as long as the record. It also does not look for duplicates: an
  // `id` in `clean` would end up as a second `id` member.
  for (auto& member : clean.GetObject())
    record.AddMember(member.name, member.value, allocator);
  return record;
}

json::Value& appendRecord(OperationContext& context, std::string_view list, json::Value record) {
  json::Value& records = writableList(context, list);
  // Marked before PushBack, which moves the value away and leaves `record` null.
  context.touched.record(list, record);
  records.PushBack(record, context.allocator());
  return records[records.Size() - 1];
}

std::size_t removeRecords(OperationContext& context, std::string_view list,
                          const std::function<bool(const json::Value&)>& selects,
                          const std::function<void(const json::Value&)>& removed) {
  json::Value* records = json::arrayMember(context.document, list);
  if (!records) return 0;
  std::size_t count = 0;
  // Runs from the end because Erase shifts the later records down. Erasing index 2 of 5 moves only
  // 3 and 4, which were already tested, and the walk goes on at 1. The callback therefore sees the
  // records last to first.
  for (json::SizeType index = records->Size(); index-- > 0;) {
    const json::Value& record = (*records)[index];
    if (!selects(record)) continue;
    // The mark and the callback both need the record's content, so they come before Erase.
    context.touched.record(list, record);
    if (removed) removed(record);
    records->Erase(records->Begin() + index);
    ++count;
  }
  return count;
}

void dropAttachments(OperationContext& context, const json::Value& entry) {
  const json::Value* attachments = json::arrayMember(entry, "attachments");
  if (!attachments) return;
  for (const json::Value& reference : attachments->GetArray())
    if (reference.IsString())
      context.droppedAttachments.emplace_back(json::asStringView(reference));
}

void markRecord(OperationContext& context, std::string_view list, const json::Value& record) {
  context.touched.record(list, record);
}

void insertInOrder(OperationContext& context, std::string_view list, json::Value record,
                   const std::function<bool(const json::Value&, const json::Value&)>& before) {
  json::Value& records = writableList(context, list);
  context.touched.record(list, record);
  // Searches from the end and stops at the first record the new one does not precede, so equals
  // keep their order of arrival. Putting 3 into 1, 3, 3, 5 passes the 5 and stops with `at` 3,
  // behind both existing 3s.
  json::SizeType at = records.Size();
  while (at > 0 && before(record, records[at - 1]))
    --at;
  // Appended first, then swapped down one place at a time until it stands at `at`; the records
  // behind it keep their order.
  records.PushBack(record, context.allocator());
  for (json::SizeType index = records.Size() - 1; index > at; --index)
    records[index].Swap(records[index - 1]);
  // The search above is only right for a list that was already in order, so the outcome is checked
  // and an unordered list is sorted in full.
  if (!std::is_sorted(records.Begin(), records.End(), before)) {
    std::stable_sort(records.Begin(), records.End(), before);
    context.touched.member(list);
  }
}

json::Value& setDatedPoint(json::Value& points, std::string_view date, std::string_view key,
                           double value, json::Allocator& allocator) {
  // A value that is not an array is discarded and replaced by an empty one.
  if (!points.IsArray()) points.SetArray();
  for (json::Value& point : points.GetArray()) {
    if (json::stringMember(point, "date") != date) continue;
    json::setMember(point, key, value, allocator);
    return point;
  }
  json::Value point(rapidjson::kObjectType);
  json::setMember(point, "date", date, allocator);
  json::setMember(point, key, value, allocator);
  points.PushBack(point, allocator);
  sortByDate(points);
  // Sorting moves the points, so the new one has to be found again by its date.
  for (json::Value& stored : points.GetArray())
    if (json::stringMember(stored, "date") == date) return stored;
  return points[points.Size() - 1];
}

bool removeDatedPoint(json::Value& points, std::string_view date) {
  if (!points.IsArray()) return false;
  for (auto point = points.Begin(); point != points.End(); ++point) {
    // Only the first point of that date goes. Erase closes the gap, so the rest stay in order.
    if (json::stringMember(*point, "date") != date) continue;
    points.Erase(point);
    return true;
  }
  return false;
}

void sortByDate(json::Value& points) {
  if (points.IsArray()) std::stable_sort(points.Begin(), points.End(), dateBefore);
}

void setResult(OperationContext& context, std::string_view key, const json::Value& value) {
  if (!context.result.IsObject()) context.result.SetObject();
  // Copied with the result's own allocator, so the result does not depend on the document's memory
  // or on later edits to it.
  json::setMember(context.result, key, json::deepCopy(value, context.resultAllocator()),
                  context.resultAllocator());
}

void setResultNumber(OperationContext& context, std::string_view key, double value) {
  if (!context.result.IsObject()) context.result.SetObject();
  json::setMember(context.result, key, value, context.resultAllocator());
}

bool recordsCreator(std::string_view userKey) {
  return !userKey.empty() && userKey != LOCAL_USER_KEY;
}

} // namespace quorrel::operations::accounts
