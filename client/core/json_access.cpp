// Tolerant member access and edits over the DOM.
#include "client/core/json_access.h"

namespace quorrel::json {

// Looks up members of RapidJSON objects by key, and edits or copies such values. Every reader goes
// through member(), which answers nullptr for a non-object, so the typed readers only add a type
// check and lookups can be chained without throwing. FindMember scans linearly and the key is
// wrapped without a copy. Returned pointers and views point into the DOM, so adding or removing
// members of that object can invalidate them. Writers store their text in the allocator they are
// given.
const Value* member(const Value& object, std::string_view key) {
  if (!object.IsObject()) return nullptr;
  auto found = object.FindMember(Value(ref(key)));
  return found == object.MemberEnd() ? nullptr : &found->value;
}

Value* member(Value& object, std::string_view key) {
  if (!object.IsObject()) return nullptr;
  auto found = object.FindMember(Value(ref(key)));
  return found == object.MemberEnd() ? nullptr : &found->value;
}

const Value* arrayMember(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  return value && value->IsArray() ? value : nullptr;
}

Value* arrayMember(Value& object, std::string_view key) {
  Value* value = member(object, key);
  return value && value->IsArray() ? value : nullptr;
}

const Value* objectMember(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  return value && value->IsObject() ? value : nullptr;
}

Value* objectMember(Value& object, std::string_view key) {
  Value* value = member(object, key);
  return value && value->IsObject() ? value : nullptr;
}

// A missing member, a member of another type and a stored "" all give an empty view. Use member()
// where the difference matters.
std::string_view stringMember(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  return value ? asStringView(*value) : std::string_view();
}

// Integers stored in the DOM are converted to double too, and a stored 0 stays distinct from an
// absent member.
std::optional<double> numberMember(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  if (!value || !value->IsNumber()) return std::nullopt;
  return value->GetDouble();
}

bool isTrue(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  return value && value->IsTrue();
}

// Arrays recurse, so [1,null,[2,"a"]] gives "1,,2,a": the null leaves its commas but adds no text.
std::string jsString(const Value& value) {
  switch (value.GetType()) {
  case rapidjson::kNullType:
    return "null";
  case rapidjson::kFalseType:
    return "false";
  case rapidjson::kTrueType:
    return "true";
  case rapidjson::kStringType:
    return std::string(asStringView(value));
  case rapidjson::kNumberType:
    return numberToString(value.GetDouble());
  case rapidjson::kObjectType:
    return "[object Object]";
  case rapidjson::kArrayType: {
    std::string out;
    bool first = true;
    for (const Value& element : value.GetArray()) {
      if (!first) out += ',';
      first = false;
      if (!element.IsNull()) out += jsString(element); // null and undefined join as empty
    }
    return out;
  }
  }
  return {};
}

Value makeString(std::string_view text, Allocator& allocator) {
  // An empty view may carry no pointer at all (a member that was missing), which RapidJSON refuses.
  if (text.empty()) return Value(rapidjson::kStringType);
  return Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// The object must really be a JSON object: member() also returns nullptr for other types, and
// AddMember then asserts. The key is copied only when the member is new. The value is moved in, so
// its memory must live as long as the object's.
void setMember(Value& object, std::string_view key, Value value, Allocator& allocator) {
  if (Value* existing = member(object, key)) {
    *existing = value; // moves
    return;
  }
  object.AddMember(makeString(key, allocator), value, allocator);
}

void setMember(Value& object, std::string_view key, std::string_view text, Allocator& allocator) {
  setMember(object, key, makeString(text, allocator), allocator);
}

void setMember(Value& object, std::string_view key, double number, Allocator& allocator) {
  setMember(object, key, Value(number), allocator);
}

// Needs its own name: setMember called with a bool would convert it to double and store the number
// 1 for true.
void setMemberBool(Value& object, std::string_view key, bool flag, Allocator& allocator) {
  setMember(object, key, Value(flag), allocator);
}

const Value& emptyArray() {
  static const Value empty(rapidjson::kArrayType);
  return empty;
}

const Value& emptyObject() {
  static const Value empty(rapidjson::kObjectType);
  return empty;
}

bool removeMember(Value& object, std::string_view key) {
  if (!object.IsObject()) return false;
  auto found = object.FindMember(Value(ref(key)));
  if (found == object.MemberEnd()) return false;
  // EraseMember shifts the later members down; RemoveMember would be quicker but moves the last
  // member into the gap.
  object.EraseMember(found);
  return true;
}

// A direct recursive copy: RapidJSON's own copy goes through its SAX writer and is about twice
// as slow on a large household.
Value deepCopy(const Value& value, Allocator& allocator) {
  switch (value.GetType()) {
  case rapidjson::kObjectType: {
    Value copy(rapidjson::kObjectType);
    for (const auto& entry : value.GetObject())
      copy.AddMember(deepCopy(entry.name, allocator), deepCopy(entry.value, allocator), allocator);
    return copy;
  }
  case rapidjson::kArrayType: {
    Value copy(rapidjson::kArrayType);
    // The final size is known, so the array's storage is allocated once instead of growing with
    // each PushBack.
    copy.Reserve(value.Size(), allocator);
    for (const Value& element : value.GetArray())
      copy.PushBack(deepCopy(element, allocator), allocator);
    return copy;
  }
  case rapidjson::kStringType:
    return Value(value.GetString(), value.GetStringLength(), allocator);
  default:
    return Value(value, allocator); // numbers, booleans and null hold no memory
  }
}

void copyInto(Document& target, const Value& source) {
  // The copy is complete before the target changes, so source may even be a part of target.
  Value copy = deepCopy(source, target.GetAllocator());
  // The cast picks the plain value's assignment, which replaces the root and leaves the document's
  // allocator in place.
  static_cast<Value&>(target) = copy; // moves
}

} // namespace quorrel::json
