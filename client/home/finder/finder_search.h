// Searching the feature finder's index: what a person may be offered, the scoring of a query
// against labels and keywords, and the order of the results.
#pragma once

#include "client/home/finder/finder_entry.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::finder {

inline constexpr std::size_t kMostResults = 12;

// What this person may be offered: the gates that pass, and the settings groups listed for them
// (an entry that lands in a settings group no one lists here is left out).
struct FinderAccess {
  Gates passing = kOfflineBuild;
  std::vector<std::string_view> settingsGroups;

  bool offers(const FinderEntry& entry) const;
};

// The settings group an address lands in ("money" for "/settings?group=money"); empty for any
// other address.
std::string_view settingsGroupOf(std::string_view path);

struct ScoredEntry {
  const FinderEntry* entry;
  double score;
};

struct FinderResults {
  // The query trimmed (case kept, as the person typed it) and trimmed and lower-cased.
  std::string shownQuery;
  std::string query;
  // Before anything is typed, the common places; otherwise the matches, best first, at most 12.
  std::vector<ScoredEntry> entries;

  bool commonPlaces() const { return query.empty(); }
};

// Scoring an entry: the position of the lower-cased query in its lower-cased label, else 100 when
// the query occurs in its keywords. An entry the whole query misses is tried word by word when
// the query has two or more words longer than one character (shorter ones are ignored): with
// any of them found, it scores 1,000 + 500 for each word missing + the mean score of the words
// found. Entries not offered are left out. Ordered by score, then the shorter label, then the
// label alphabetically.
FinderResults searchFeatures(std::span<const FinderEntry> index, std::string_view query,
                             const FinderAccess& access);

} // namespace quorrel::finder
