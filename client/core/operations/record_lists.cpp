// Record look-up and marked list edits on the working document.
#include "client/core/operations/record_lists.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <vector>

namespace quorrel::operations {
namespace {

// The views point into the entry's own strings, so use them before the entry is changed or
// removed. Items that are not strings are skipped, and a missing list gives no references.
std::vector<std::string_view> attachmentRefs(const json::Value& entry) {
  std::vector<std::string_view> refs;
  if (const json::Value* list = json::arrayMember(entry, "attachments"))
    for (const json::Value& ref : list->GetArray())
      if (ref.IsString()) refs.push_back(json::asStringView(ref));
  return refs;
}

} // namespace

const json::Value& listOf(const json::Value& document, std::string_view name) {
  const json::Value* list = json::arrayMember(document, name);
  return list ? *list : json::emptyArray();
}

json::Value& writableList(OperationContext& context, std::string_view name) {
  // An existing list is returned without a mark, so the caller must mark each record it changes.
  if (json::Value* list = json::arrayMember(context.document, name)) return *list;
  json::setMember(context.document, name, json::Value(rapidjson::kArrayType), context.allocator());
  context.touched.member(name);
  // Looked up again because the array now lives inside the document, not in the temporary passed
  // to setMember.
  return *json::arrayMember(context.document, name);
}

const json::Value& settingsOf(const json::Value& document) {
  const json::Value* settings = json::objectMember(document, "settings");
  return settings ? *settings : json::emptyObject();
}

json::Value& writableSettings(OperationContext& context) {
  // Marked before the caller edits anything, so asking for the writable settings counts as a
  // change even if none follows.
  context.touched.member("settings");
  if (json::Value* settings = json::objectMember(context.document, "settings")) return *settings;
  json::setMember(context.document, "settings", json::Value(rapidjson::kObjectType),
                  context.allocator());
  return *json::objectMember(context.document, "settings");
}

const json::Value& categoryRulesOf(const json::Value& document) {
  const json::Value* rules = json::arrayMember(settingsOf(document), "categoryRules");
  return rules ? *rules : json::emptyArray();
}

bool isActiveRecord(const json::Value& record) {
  return isActiveAccount(record);
}

// Scans from the front and returns the first match. The pointer holds only until the list grows or
// loses a record.
json::Value* findById(json::Value& list, std::string_view id) {
  if (!list.IsArray()) return nullptr;
  for (json::Value& record : list.GetArray())
    if (json::stringMember(record, "id") == id) return &record;
  return nullptr;
}

const json::Value* findById(const json::Value& list, std::string_view id) {
  // Casting const away is sound here: the other overload only reads, and the result becomes const
  // again on return.
  return findById(const_cast<json::Value&>(list), id);
}

// Names and values are moved, leaving nulls in `clean`, so don't read it afterwards. AddMember
// does not look for duplicates, so a `clean` with its own `id` would give the record two.
json::Value recordWithId(std::string_view id, json::Value& clean, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  json::setMember(record, "id", id, allocator);
  for (auto& member : clean.GetObject())
    record.AddMember(member.name, member.value, allocator);
  return record;
}

json::Value& appendRecord(OperationContext& context, std::string_view list, json::Value record) {
  json::Value& records = writableList(context, list);
  // Marked before PushBack, which moves the value out and leaves `record` null.
  context.touched.record(list, record);
  records.PushBack(record, context.allocator());
  // This reference is good only until the list next grows.
  return records[records.Size() - 1];
}

std::size_t removeRecords(OperationContext& context, std::string_view list,
                          const std::function<bool(const json::Value&)>& selects,
                          const std::function<void(const json::Value&)>& removed) {
  // Looked up without writableList so that removing from a missing list does not create one.
  json::Value* records = json::arrayMember(context.document, list);
  if (!records) return 0;
  std::size_t count = 0;
  // Runs backwards so that an erase moves only records already visited: after erasing index 3 of
  // 5, the old index 4 slides to 3 and the loop goes on with 2.
  for (json::SizeType index = records->Size(); index-- > 0;) {
    const json::Value& record = (*records)[index];
    if (!selects(record)) continue;
    // The mark and the callback must come before Erase, after which `record` would refer to the
    // next record or past the end.
    context.touched.record(list, record);
    if (removed) removed(record);
    records->Erase(records->Begin() + index);
    ++count;
  }
  return count;
}

void markRecord(OperationContext& context, std::string_view list, const json::Value& record) {
  context.touched.record(list, record);
}

// `before` must be a strict order, false for equal records, as the standard sort functions
// require.
void insertInOrder(OperationContext& context, std::string_view list, json::Value record,
                   const std::function<bool(const json::Value&, const json::Value&)>& before) {
  json::Value& records = writableList(context, list);
  context.touched.record(list, record);
  json::SizeType at = records.Size();
  // Walks back from the end and stops at the first record the new one does not precede, so it
  // lands after its equals: putting 3 into 1, 3, 5 stops at index 2 and gives 1, 3, 3, 5.
  while (at > 0 && before(record, records[at - 1]))
    --at;
  records.PushBack(record, context.allocator());
  // Neighbour swaps carry the new record from the end down to `at`, keeping the others in their
  // order.
  for (json::SizeType index = records.Size() - 1; index > at; --index)
    records[index].Swap(records[index - 1]);
  // Inserting into an ordered list keeps it ordered, so this branch runs only when the list was
  // out of order beforehand.
  if (!std::is_sorted(records.Begin(), records.End(), before)) {
    std::stable_sort(records.Begin(), records.End(), before);
    context.touched.member(list);
  }
}

void dropAttachments(OperationContext& context, const json::Value& entry) {
  for (std::string_view ref : attachmentRefs(entry))
    context.droppedAttachments.emplace_back(ref);
}

void collectDroppedAttachments(OperationContext& context, const json::Value& before,
                               const json::Value& kept) {
  const std::vector<std::string_view> keptRefs = attachmentRefs(kept);
  // A reference listed twice in `before` and absent from `kept` is noted twice.
  for (std::string_view ref : attachmentRefs(before))
    if (std::find(keptRefs.begin(), keptRefs.end(), ref) == keptRefs.end())
      context.droppedAttachments.emplace_back(ref);
}

} // namespace quorrel::operations
