// The marks a change leaves on the working document.
#include "client/core/storage/touched_records.h"

#include "client/core/storage/record_identity.h"

namespace quorrel::storage {

// Collects the marks in two places, whole members by name and record identities by list, and
// answers lookups on them. Marks only add up, and repeating one has no effect because both are
// kept in sets.
void TouchedRecords::member(std::string_view name) {
  members_.emplace(name);
}

void TouchedRecords::record(std::string_view list, const json::Value& record) {
  if (const auto identity = recordIdentity(list, record))
    recordWithIdentity(list, *identity);
  else
    member(list);
}

void TouchedRecords::recordWithIdentity(std::string_view list, std::string_view identity) {
  auto found = records_.find(list);
  if (found == records_.end()) found = records_.emplace(std::string(list), TextSet()).first;
  found->second.emplace(identity);
}

bool TouchedRecords::touchesMember(std::string_view name) const {
  return everything_ || members_.contains(name);
}

// Does not consult the other marks: a list marked whole, or everything(), can still give nullptr
// here, so touchesMember has to be asked as well.
const TextSet* TouchedRecords::identitiesIn(std::string_view list) const {
  const auto found = records_.find(list);
  return found == records_.end() ? nullptr : &found->second;
}

} // namespace quorrel::storage
