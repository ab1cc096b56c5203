// Tolerant reading and small edits of JSON records: a missing or wrong-typed member reads as
// absent, because restore, sync and newer editions can bring records that never met a validator.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::json {

inline rapidjson::GenericStringRef<char> ref(std::string_view text) {
  return rapidjson::GenericStringRef<char>(text.data(),
                                           static_cast<rapidjson::SizeType>(text.size()));
}

// The member's value, or nullptr when `object` is not an object or has no such member.
const Value* member(const Value& object, std::string_view key);
Value* member(Value& object, std::string_view key);

// The member when it has that type, else nullptr / empty / nullopt.
const Value* arrayMember(const Value& object, std::string_view key);
Value* arrayMember(Value& object, std::string_view key);
const Value* objectMember(const Value& object, std::string_view key);
Value* objectMember(Value& object, std::string_view key);
std::string_view stringMember(const Value& object, std::string_view key);
std::optional<double> numberMember(const Value& object, std::string_view key);
// True only for the boolean true.
bool isTrue(const Value& object, std::string_view key);

inline std::string_view asStringView(const Value& value) {
  return value.IsString() ? std::string_view(value.GetString(), value.GetStringLength())
                          : std::string_view();
}

// String(value) in JavaScript: null -> "null", numbers as JavaScript prints them, arrays joined
// with commas, objects "[object Object]".
std::string jsString(const Value& value);

Value makeString(std::string_view text, Allocator& allocator);

// Sets a member, replacing its value in place when present, else appending it.
void setMember(Value& object, std::string_view key, Value value, Allocator& allocator);
void setMember(Value& object, std::string_view key, std::string_view text, Allocator& allocator);
void setMember(Value& object, std::string_view key, double number, Allocator& allocator);
void setMemberBool(Value& object, std::string_view key, bool flag, Allocator& allocator);
// Removes a member, keeping the order of the rest; false when it was absent.
bool removeMember(Value& object, std::string_view key);

// Shared empty values to read from when a member is missing.
const Value& emptyArray();
const Value& emptyObject();

// A copy that owns all its strings in `allocator`.
Value deepCopy(const Value& value, Allocator& allocator);
// Replaces `target`'s value with a copy of `source` held in `target`'s allocator.
void copyInto(Document& target, const Value& source);

} // namespace quorrel::json
