// Grouping rows by institution.
#include "client/home/accounts/figures/institution_groups.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <unordered_map>

namespace quorrel::accounts {

// Rows are keyed by institution, counted, then laid out as blocks. groupByInstitution counts in a
// pass of its own because the first row of a key must already know whether another one follows.
std::string institutionKey(const AccountRow& row) {
  if (row.isCash) return "__cash__";
  return jsLowerCase(jsTrim(json::stringMember(*row.account, "institutionName")));
}

std::vector<AccountBlock> groupByInstitution(std::span<const AccountRow> rows) {
  std::vector<std::string> keys;
  std::unordered_map<std::string, int> counts;
  for (const AccountRow& row : rows) {
    keys.push_back(institutionKey(row));
    if (!keys.back().empty()) ++counts[keys.back()];
  }
  std::vector<AccountBlock> blocks;
  std::unordered_map<std::string, std::size_t> groupOf;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const AccountRow& row = rows[index];
    const std::string& key = keys[index];
    if (key.empty() || counts[key] < 2) {
      // Only opening a new group ends a run: for rows A, x, A, y the second A joins the first
      // one's block, so x and y share a block.
      if (blocks.empty() || blocks.back().grouped) blocks.push_back({});
      blocks.back().rows.push_back(&row);
      continue;
    }
    // Groups are remembered by index, because blocks can reallocate as it grows and pointers into
    // it would dangle.
    auto [found, added] = groupOf.emplace(key, blocks.size());
    if (added) {
      AccountBlock group;
      group.grouped = true;
      group.title =
          row.isCash ? "Cash" : jsTrim(json::stringMember(*row.account, "institutionName"));
      blocks.push_back(std::move(group));
    }
    AccountBlock& group = blocks[found->second];
    group.rows.push_back(&row);
    group.subtotal += row.balance;
  }
  return blocks;
}

} // namespace quorrel::accounts
