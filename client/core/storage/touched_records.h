// What a change to the working document says it may have altered, so that the store compares
// and rewrites only those parts instead of the whole household.
#pragma once

#include "client/core/json.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quorrel::storage {

// Hashing that lets sets of strings be searched with string views, without copying.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;
template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// Mark every record you add, change or remove, and every other top-level member you change.
// Marking more than needed only costs time; marking less loses the unmarked changes (the store
// matches a list whose length changed again by identity even when nothing in it was marked, so
// unmarked insertions and removals are still stored; unmarked edits are not).
class TouchedRecords {
public:
  // A top-level member as a whole: `settings`, `userState`, `version`, or a whole list.
  void member(std::string_view name);
  // One record of a list, found by its identity (recordIdentity); mark a record before removing
  // it. A record without a usable identity marks its whole list.
  void record(std::string_view list, const json::Value& record);
  // One record of a list by its identity text, as recordIdentity gives it.
  void recordWithIdentity(std::string_view list, std::string_view identity);
  // The whole document: every member and record is compared, as saveDB does.
  void everything() { everything_ = true; }

  bool isEverything() const { return everything_; }
  bool isEmpty() const { return !everything_ && members_.empty() && records_.empty(); }
  bool touchesMember(std::string_view name) const;
  // The identities marked in a list; nullptr when none.
  const TextSet* identitiesIn(std::string_view list) const;

private:
  bool everything_ = false;
  TextSet members_;
  TextMap<TextSet> records_;
};

} // namespace quorrel::storage
