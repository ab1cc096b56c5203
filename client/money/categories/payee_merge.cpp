// Counting the entries a payee merge rewrites, as the payees operation chooses them.
#include "client/money/categories/payee_merge.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"

#include <algorithm>

namespace quorrel::categories {

// Previews a merge by trimming the target once and counting the entries that would really change,
// leaving the transactions untouched.
std::size_t payeeMergeCount(const json::Value& transactions, std::span<const std::string> from,
                            std::string_view to) {
  const std::string target = jsTrim(to);
  if (target.empty() || !transactions.IsArray()) return 0;
  std::size_t count = 0;
  for (const json::Value& entry : transactions.GetArray()) {
    if (json::stringMember(entry, "type") == "withdrawal" ||
        isAtmCategory(json::stringMember(entry, "category")))
      continue;
    const std::string_view payee = json::stringMember(entry, "payee");
    // An entry that already reads as the target would not change, even when that spelling is among
    // `from`: merging "Cafe" and "cafe" into "Cafe" counts only the "cafe" rows.
    if (payee.empty() || payee == target) continue;
    if (std::find(from.begin(), from.end(), payee) != from.end()) ++count;
  }
  return count;
}

} // namespace quorrel::categories
