// Scoring and ordering the finder's results. Each index is prepared once (lower-cased labels and
// keywords, label lengths and alphabetical ranks), so a search is a scan of short strings.
#include "client/home/finder/finder_search.h"

#include "client/core/js_text.h"
#include "client/core/rules/locale_order.h"
#include "client/home/finder/finder_index.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>

namespace quorrel::finder {
namespace {

// Turns a typed query into a short ordered list of index entries, where a lower score is a better
// match. searchFeatures normalises the query, drops entries the access does not offer, scores the
// rest against prepared text, then sorts and cuts the list. An entry is tried with the whole query
// first and word by word only if that fails, and the score ranges keep these two kinds of match
// apart. The prepared text sits in a cache shared by all searches and guarded by a mutex. Results
// point into the caller's index, which therefore has to outlive them.
constexpr double kKeywordScore = 100;
// Lifts word-by-word matches above whole-query scores, which are a label position or
// kKeywordScore. The order holds as long as label positions stay below 1000, which short labels do
// easily.
constexpr double kWordSearchBase = 1000;
// Has to stay larger than the spread of the average word score. With averages between 0 and 100,
// an entry that lacks one word scores 1500 to 1600 and so comes after each entry that has all
// words, at 1000 to 1100.
constexpr double kMissingWordPenalty = 500;

// Search data for one entry, held at the same position as the entry in its index. The two numbers
// serve only to break ties between equal scores.
struct PreparedEntry {
  std::string label;
  std::string keywords;
  std::size_t labelUnits = 0;
  std::size_t alphabeticalRank = 0;
};

// Builds one PreparedEntry per index entry, in index order, so that position `at` means the same
// entry in both lists. An empty index gives an empty vector.
std::vector<PreparedEntry> prepare(std::span<const FinderEntry> index) {
  std::vector<PreparedEntry> prepared(index.size());
  for (std::size_t at = 0; at < index.size(); ++at) {
    prepared[at].label = jsLowerCase(index[at].label);
    prepared[at].keywords = jsLowerCase(index[at].keywords);
    // Measured on the label as shown, in UTF-16 units and not bytes, so an accented letter or a
    // "›" does not make a label count as longer than it looks.
    prepared[at].labelUnits = utf16Length(index[at].label);
  }
  // Sorts positions instead of entries, because the index is read-only and the prepared list must
  // keep its order.
  std::vector<std::size_t> order(index.size());
  std::iota(order.begin(), order.end(), 0);
  const LocaleOrder alphabet("en-US");
  // Stable, so entries with equal labels keep their index order and ranks come out the same each
  // time. Doing the locale comparison here spares each search from repeating it.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    return alphabet.less(index[left].label, index[right].label);
  });
  // Inverts the sorted positions into a rank per entry. For the labels "Calendar", "Accounts",
  // "Bills" the order is 1, 2, 0, so their ranks become 2, 0, 1. No two entries share a rank.
  for (std::size_t rank = 0; rank < order.size(); ++rank)
    prepared[order[rank]].alphabeticalRank = rank;
  return prepared;
}

// Returns the prepared list for an index, building it on first use. The reference remains valid
// after the lock is released because std::map does not move its elements on insertion and nothing
// here erases or changes one.
const std::vector<PreparedEntry>& preparedFor(std::span<const FinderEntry> index) {
  static std::mutex mutex;
  static std::map<std::pair<const FinderEntry*, std::size_t>, std::vector<PreparedEntry>> cache;
  // Held while preparing too, so two threads that search a new index at once do not build it
  // twice; the second waits and finds it ready.
  const std::lock_guard lock(mutex);
  // The key is the address and size, not the contents. An index passed in must therefore stay in
  // place and unchanged for as long as searches run, or its old prepared text would be used.
  const auto key = std::make_pair(index.data(), index.size());
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, prepare(index)).first;
  return found->second;
}

// Scores one piece of text, which must already be lower-case and not empty, as a plain substring:
// "tax" matches the keyword "taxes". A label match wins over a keyword match, and nullopt means
// neither contains it.
std::optional<double> scoreOf(const PreparedEntry& entry, std::string_view text) {
  const std::size_t at = entry.label.find(text);
  // The score is how far into the label the match starts, so a label that begins with the text
  // gets 0. In "colour theme", "theme" scores 7.
  if (at != std::string::npos)
    return static_cast<double>(utf16Length(std::string_view(entry.label).substr(0, at)));
  // Keywords are one blank-separated string, so a phrase matches only if its words stand there
  // side by side in the same order. Where the match lies makes no difference to the score.
  if (entry.keywords.find(text) != std::string::npos) return kKeywordScore;
  return std::nullopt;
}

// Tests ASCII blanks only. None of these bytes occurs inside a multi-byte UTF-8 character, so
// splitting on them cannot cut a character in two.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The words of the query that count: longer than one character.
std::vector<std::string_view> wordsOf(std::string_view query) {
  // The words are views into `query`, so the string behind it must stay alive and unchanged while
  // they are used.
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < query.size()) {
    while (at < query.size() && isBlank(query[at]))
      ++at;
    std::size_t end = at;
    while (end < query.size() && !isBlank(query[end]))
      ++end;
    const std::string_view word = query.substr(at, end - at);
    // Skips single characters such as "a" or "&", which would match nearly everything, and also
    // the empty word left when the query ends in blanks.
    if (utf16Length(word) > 1) words.push_back(word);
    at = end;
  }
  return words;
}

// Scores an entry by how many words it contains first and how well they match second. For "dark
// theme" on "Colour theme", "dark" is a keyword (100) and "theme" starts at 7, so the result is
// 1000 + 0 + 107 / 2 = 1053.5.
std::optional<double> wordByWordScore(const PreparedEntry& entry,
                                      const std::vector<std::string_view>& words) {
  std::size_t found = 0;
  double sum = 0;
  for (std::string_view word : words)
    if (const std::optional<double> score = scoreOf(entry, word)) {
      ++found;
      sum += *score;
    }
  // An entry that has none of the words is no result at all; leaving here also keeps the division
  // below from dividing by zero.
  if (found == 0) return std::nullopt;
  return kWordSearchBase + static_cast<double>(words.size() - found) * kMissingWordPenalty +
         sum / static_cast<double>(found);
}

} // namespace

// Reads the group out of a settings address: "/settings?group=money" gives "money", and anything
// from a following '&' on is cut off. Other paths, plain "/settings" included, give an empty view.
// The result points into `path`.
std::string_view settingsGroupOf(std::string_view path) {
  constexpr std::string_view kPrefix = "/settings?group=";
  if (!path.starts_with(kPrefix)) return {};
  const std::string_view group = path.substr(kPrefix.size());
  return group.substr(0, group.find('&'));
}

bool FinderAccess::offers(const FinderEntry& entry) const {
  // Keeps the needed bits that are not passing; one left over is enough to refuse. An entry
  // needing kCloud (1) with only kSignedIn (8) passing leaves 1 and is refused, while gates of 0
  // get through.
  if ((entry.gates & ~passing) != 0) return false;
  const std::string_view group = settingsGroupOf(entry.path);
  // Only paths that name a settings group are held to the group list. Pages, sheets without a path
  // and plain "/settings" are offered once their gates pass.
  return group.empty() ||
         std::find(settingsGroups.begin(), settingsGroups.end(), group) != settingsGroups.end();
}

// Each result holds a pointer into `index`, and `shownQuery` keeps the typed case while `query` is
// the lower-case form used for matching.
FinderResults searchFeatures(std::span<const FinderEntry> index, std::string_view query,
                             const FinderAccess& access) {
  FinderResults results;
  results.shownQuery = jsTrim(query);
  results.query = jsLowerCase(results.shownQuery);
  if (results.query.empty()) {
    // The ids drive the outer loop, so suggestions follow their order and not the index's. They
    // all score 0 and are returned without sorting or the kMostResults cut.
    for (std::string_view id : commonPlaceIds())
      for (const FinderEntry& entry : index)
        if (entry.id == id && access.offers(entry)) results.entries.push_back({&entry, 0});
    return results;
  }

  const std::vector<PreparedEntry>& prepared = preparedFor(index);
  // These views point into results.query, which must not be changed from here until scoring is
  // done.
  const std::vector<std::string_view> words = wordsOf(results.query);
  for (std::size_t at = 0; at < index.size(); ++at) {
    // Filtered before scoring, so entries that are not offered cannot use up places under
    // kMostResults.
    if (!access.offers(index[at])) continue;
    std::optional<double> score = scoreOf(prepared[at], results.query);
    // A fallback for words in another order or spread over label and keywords. "statement import"
    // is not in "Import bank statement" as a whole, but its words start at 12 and 0, which gives
    // 1006.
    if (!score && words.size() >= 2) score = wordByWordScore(prepared[at], words);
    if (score) results.entries.push_back({&index[at], *score});
  }
  const FinderEntry* first = index.data();
  auto rank = [&](const ScoredEntry& scored) -> const PreparedEntry& {
    // Recovers the entry's position by pointer subtraction, which is valid because each scored
    // entry points into this same index.
    return prepared[static_cast<std::size_t>(scored.entry - first)];
  };
  // Orders by score, then shorter label, then alphabet. "sign out" scores 0 for both "Sign out"
  // and "Sign out of all devices", and the shorter label goes first. Ranks are distinct, so the
  // order is fully determined even though std::sort is not stable.
  std::sort(results.entries.begin(), results.entries.end(),
            [&](const ScoredEntry& left, const ScoredEntry& right) {
              if (left.score != right.score) return left.score < right.score;
              const PreparedEntry& a = rank(left);
              const PreparedEntry& b = rank(right);
              if (a.labelUnits != b.labelUnits) return a.labelUnits < b.labelUnits;
              return a.alphabeticalRank < b.alphabeticalRank;
            });
  // Cut only after sorting, so the entries dropped are the worst matches.
  if (results.entries.size() > kMostResults) results.entries.resize(kMostResults);
  return results;
}

} // namespace quorrel::finder
