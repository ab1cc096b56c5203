// Setting, removing and ordering dated points.
#include "client/core/operations/dated_points.h"

#include "client/core/json_access.h"

#include <algorithm>

namespace quorrel::operations {
namespace {

// Keeps a JSON array of points ordered by the text of their `date`, with setDatedPoint changing
// the point of a date or adding one. Order is plain string comparison, so it follows the calendar
// only for dates written in a sortable form such as 2024-03-01.
bool dateBefore(const json::Value& left, const json::Value& right) {
  return json::stringMember(left, "date") < json::stringMember(right, "date");
}

} // namespace

json::Value& setDatedPoint(json::Value& points, std::string_view date, std::string_view key,
                           double value, json::Allocator& allocator) {
  // Anything that is not a list is replaced by an empty one, and what it held is lost.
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
  // Sorting moves the new point away from the end, so it is found again by date before a reference
  // is handed out.
  for (json::Value& stored : points.GetArray())
    if (json::stringMember(stored, "date") == date) return stored;
  return points[points.Size() - 1];
}

bool removeDatedPoint(json::Value& points, std::string_view date) {
  if (!points.IsArray()) return false;
  for (auto point = points.Begin(); point != points.End(); ++point) {
    if (json::stringMember(*point, "date") != date) continue;
    // Erase shifts the later points down, so the loop returns at once and does not go on with
    // `point`.
    points.Erase(point);
    return true;
  }
  return false;
}

void sortByDate(json::Value& points) {
  if (points.IsArray()) std::stable_sort(points.Begin(), points.End(), dateBefore);
}

} // namespace quorrel::operations
