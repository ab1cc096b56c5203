// Payee suggestions and payee groups.
#include "client/core/rules/payees.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/js_white_space.h"

#include <algorithm>
#include <cmath>
#include <re2/re2.h>
#include <unordered_map>

namespace quorrel {
namespace {

// Tallies the payees of a transaction list in two ways: suggestions counted by trimmed spelling,
// and groups that bring spellings together under one normalized key. Both go through forEachPayee,
// which drops entries that do not count and hands the callback the entry, the stored spelling and
// its key. Each tally collects its results in a vector in first-seen order, with a map from text
// to vector position, and sorts after the counting is done. The sort makes those positions stale,
// so nothing may be looked up after it.
constexpr std::size_t kMaxSuggestions = 200;

// The payee of an entry that counts, or empty.
std::string_view countedPayee(const json::Value& entry) {
  if (json::stringMember(entry, "type") == "withdrawal" ||
      isAtmCategory(json::stringMember(entry, "category")))
    return {};
  return json::stringMember(entry, "payee");
}

// Visits every counted entry with its payee and that payee's key.
template <typename Visit> void forEachPayee(const json::Value& transactions, Visit&& visit) {
  if (!transactions.IsArray()) return;
  std::unordered_map<std::string, std::string> keys; // payees repeat; key each spelling once
  for (const json::Value& entry : transactions.GetArray()) {
    const std::string_view payee = countedPayee(entry);
    if (payee.empty()) continue;
    auto found = keys.find(std::string(payee));
    if (found == keys.end()) found = keys.emplace(std::string(payee), payeeKey(payee)).first;
    // A payee of nothing but white space passes the empty test above, yet its key is empty, so it
    // is dropped here.
    if (!found->second.empty()) visit(entry, payee, found->second);
  }
}

template <typename Item> bool byCountThenTotal(const Item& left, const Item& right) {
  if (left.count != right.count) return left.count > right.count;
  return left.total > right.total;
}

} // namespace

std::string payeeKey(std::string_view payee) {
  // Compiled once and kept. RE2's own \s knows ASCII blanks only, hence the explicit class.
  static const re2::RE2 whiteSpace(std::string(kJsWhiteSpaceClass) + "+");
  // Trimming first keeps a blank from surviving at either end: "  Corner   SHOP " becomes "corner
  // shop".
  std::string key = jsLowerCase(jsTrim(payee));
  re2::RE2::GlobalReplace(&key, whiteSpace, " ");
  return key;
}

std::vector<PayeeSuggestion> payeeSuggestions(const json::Value& transactions,
                                              const LocaleOrder& order) {
  std::vector<PayeeSuggestion> suggestions;
  std::unordered_map<std::string, std::size_t> positions;
  forEachPayee(transactions, [&](const json::Value&, std::string_view payee, const std::string&) {
    // Suggestions are told apart by trimmed text, not by key, so "Shop" and "shop" stay two
    // suggestions.
    std::string trimmed = jsTrim(payee);
    // emplace copies the text, which leaves it free to be moved into the vector below. For a known
    // payee it adds nothing and returns the stored position.
    const auto [position, added] = positions.emplace(trimmed, suggestions.size());
    if (added) suggestions.push_back({std::move(trimmed), 0});
    ++suggestions[position->second].count;
  });
  std::stable_sort(suggestions.begin(), suggestions.end(),
                   [&](const PayeeSuggestion& left, const PayeeSuggestion& right) {
                     if (left.count != right.count) return left.count > right.count;
                     return order.less(left.payee, right.payee);
                   });
  // Cutting comes after the sort, so the least used payees are the ones that go.
  if (suggestions.size() > kMaxSuggestions) suggestions.resize(kMaxSuggestions);
  return suggestions;
}

std::vector<PayeeGroup> payeeGroups(const json::Value& transactions, const HomeAmount& homeAmount,
                                    const LocaleOrder& order) {
  std::vector<PayeeGroup> groups;
  std::unordered_map<std::string, std::size_t> groupPositions;
  forEachPayee(transactions, [&](const json::Value& entry, std::string_view payee,
                                 const std::string& key) {
    const auto [position, added] = groupPositions.emplace(key, groups.size());
    if (added) groups.push_back({key, {}, 0, 0});
    // Taken after the push_back, which may move the groups in memory; the reference is good for
    // this visit only.
    PayeeGroup& group = groups[position->second];
    auto variant = std::find_if(group.variants.begin(), group.variants.end(),
                                [&](const PayeeVariant& known) { return known.payee == payee; });
    // Inserting may invalidate the old iterator, so the one it returns is used from here on.
    if (variant == group.variants.end())
      variant = group.variants.insert(group.variants.end(), {std::string(payee), 0, 0});
    double amount = homeAmount(entry);
    // A single NaN would spoil both totals for good and leave the sorts without a valid order. The
    // entry still raises the counts.
    if (!std::isfinite(amount)) amount = 0; // an amount that cannot be converted adds nothing
    ++variant->count;
    variant->total += amount;
    ++group.count;
    group.total += amount;
  });
  for (PayeeGroup& group : groups)
    std::stable_sort(group.variants.begin(), group.variants.end(),
                     [&](const PayeeVariant& left, const PayeeVariant& right) {
                       // Spelling decides only when both numbers are equal: 3 uses totalling 20
                       // come before 3 uses totalling 15, whatever the names.
                       if (left.count != right.count || left.total != right.total)
                         return byCountThenTotal(left, right);
                       return order.less(left.payee, right.payee);
                     });
  auto groupBefore = [&](const PayeeGroup& left, const PayeeGroup& right) {
    if (left.count != right.count || left.total != right.total)
      return byCountThenTotal(left, right);
    return order.less(left.key, right.key);
  };
  std::stable_sort(groups.begin(), groups.end(), groupBefore);
  return groups;
}

} // namespace quorrel
