// Walks two JSON values side by side without writing either.
#include "client/core/storage/same_json.h"

#include "client/core/json_access.h"

namespace quorrel::storage {

// Compares two JSON values recursively, stopping at the first difference in type, size, member
// name or content.
bool sameJson(const json::Value& left, const json::Value& right) {
  // RapidJSON gives true and false different types, so this check already settles booleans and
  // nulls.
  if (left.GetType() != right.GetType()) return false;
  switch (left.GetType()) {
  case rapidjson::kNullType:
  case rapidjson::kFalseType:
  case rapidjson::kTrueType:
    return true;
  case rapidjson::kNumberType:
    return left.GetDouble() == right.GetDouble();
  case rapidjson::kStringType:
    return json::asStringView(left) == json::asStringView(right);
  case rapidjson::kArrayType: {
    // Equal sizes keep the index valid in both arrays.
    if (left.Size() != right.Size()) return false;
    for (json::SizeType index = 0; index < left.Size(); ++index)
      if (!sameJson(left[index], right[index])) return false;
    return true;
  }
  case rapidjson::kObjectType: {
    // With equal counts, one end test serves both iterators. Members are paired by position, so
    // {"a":1,"b":2} and {"b":2,"a":1} differ at the first pair.
    if (left.MemberCount() != right.MemberCount()) return false;
    for (auto l = left.MemberBegin(), r = right.MemberBegin(); l != left.MemberEnd(); ++l, ++r)
      if (json::asStringView(l->name) != json::asStringView(r->name) ||
          !sameJson(l->value, r->value))
        return false;
    return true;
  }
  }
  return false;
}

} // namespace quorrel::storage
