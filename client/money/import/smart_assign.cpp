// Grouping a statement's repeated payees and applying one choice to each group.
#include "client/money/import/smart_assign.h"

#include "client/core/rules/categories.h"
#include "client/core/rules/description_key.h"
#include "client/money/import/row_decisions.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace quorrel::statement {
namespace {

// Finds payees that repeat among a statement's included rows, then carries one choice per payee
// back to the rows behind it. payeeGroups buckets the rows by description key and sums up what
// each bucket has in common; applyGroupChoices later walks those groups side by side with the
// choices. A group holds row positions rather than rows, so the row vector has to keep its order
// between the two calls. Nothing is remembered here between calls: the caller holds the rows, the
// groups and the choices.
std::string trimmed(std::string_view text) {
  const auto blank = [](char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
  };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

} // namespace

std::vector<PayeeGroup> payeeGroups(const std::vector<ReviewRow>& rows) {
  std::unordered_map<std::string, std::size_t> byKey;
  std::vector<PayeeGroup> groups;
  for (const ReviewRow& row : rows) {
    if (!row.include || trimmed(row.source.description).empty()) continue;
    const std::string key = descriptionKey(row.source.description);
    // The map stores a position in groups rather than a pointer, because push_back may move the
    // elements. For a key already seen, try_emplace leaves the stored position alone, so a group
    // is appended only once per key.
    auto [found, added] = byKey.try_emplace(key, groups.size());
    if (added) groups.push_back(PayeeGroup{key, {}, {}, {}, {}, {}});
    // This value is used below to subscript rows, so each row's index must equal its position in
    // the vector.
    groups[found->second].rows.push_back(row.index);
  }
  // Erasing shifts the groups, so the positions held in byKey no longer hold after this step.
  std::erase_if(groups, [](const PayeeGroup& group) { return group.rows.size() < 2; });
  for (PayeeGroup& group : groups) {
    std::map<std::string, std::size_t> counts;
    bool allIncome = true, sameCategory = true, sameTransfer = true;
    const ReviewRow& first = rows[group.rows.front()];
    for (std::size_t index : group.rows) {
      const ReviewRow& row = rows[index];
      ++counts[trimmed(row.source.description)];
      allIncome = allIncome && row.type == "income";
      sameCategory = sameCategory && row.category == first.category;
      sameTransfer =
          sameTransfer && row.isTransfer && row.transferAccountId == first.transferAccountId;
    }
    std::size_t best = 0;
    // The highest count wins, and on equal counts the shorter text. With "Cafe Rio" and "Rio"
    // twice each in one group, "Cafe Rio" is taken first and "Rio" then replaces it.
    for (const auto& [description, count] : counts)
      if (count > best || (count == best && description.size() < group.label.size())) {
        best = count;
        group.label = description; // the map runs alphabetically, so ties keep the first
      }
    group.type = allIncome ? "income" : "payment";
    if (sameCategory) group.category = first.category;
    if (sameTransfer) group.transferAccount = first.transferAccountId;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const PayeeGroup& left, const PayeeGroup& right) {
                     if (left.rows.size() != right.rows.size())
                       return left.rows.size() > right.rows.size();
                     return left.label < right.label;
                   });
  return groups;
}

std::optional<std::string> applyGroupChoices(std::vector<ReviewRow>& rows,
                                             const std::vector<PayeeGroup>& groups,
                                             const std::vector<GroupChoice>& choices,
                                             const json::Value& accounts,
                                             std::string_view accountId) {
  // Unfinished transfers are counted before a single row is changed, so a refusal leaves every row
  // as it was.
  std::size_t unfinished = 0;
  for (std::size_t index = 0; index < groups.size() && index < choices.size(); ++index)
    if (choices[index].touched && choices[index].mode == GroupMode::Transfer &&
        choices[index].account.empty())
      ++unfinished;
  if (unfinished)
    return "Choose a destination account for " + std::to_string(unfinished) + " payee" +
           (unfinished == 1 ? "" : "s") + " before applying.";
  for (std::size_t index = 0; index < groups.size() && index < choices.size(); ++index) {
    const GroupChoice& choice = choices[index];
    if (!choice.touched) continue;
    for (std::size_t rowIndex : groups[index].rows) {
      if (rowIndex >= rows.size()) continue;
      ReviewRow& row = rows[rowIndex];
      if (choice.mode == GroupMode::Transfer) {
        // The mark comes first because setOtherAccount fills a different account depending on
        // whether the row is a transfer or an ATM withdrawal.
        markTransfer(row, true, accounts, accountId);
        setOtherAccount(row, choice.account, accounts, accountId);
      } else {
        // Marks and account ids are cleared together, so a row that was a transfer or ATM
        // withdrawal keeps no destination once it is an ordinary categorised row.
        row.isAtm = false;
        row.isTransfer = false;
        row.transferAccountId.clear();
        row.toAccountId.clear();
        row.category = choice.category.empty() ? std::string("other") : choice.category;
        row.suggestedCategory.clear();
        row.categoryChosen = true;
        // Choosing the catch-all category does not count as a review; such a row keeps the
        // reviewed state it had.
        if (!isOtherCategory(row.category)) row.reviewed = true;
      }
    }
  }
  return std::nullopt;
}

} // namespace quorrel::statement
