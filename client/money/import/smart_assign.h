// Smart Assign: the payees that appear more than once in a statement, offered as groups so one
// choice (a category, or a transfer with another account) covers all their rows.
#pragma once

#include "client/core/json.h"
#include "client/money/import/review_rows.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::statement {

struct PayeeGroup {
  std::string key;   // the description key the rows share
  std::string label; // the most frequent trimmed description
  std::string type;  // income when every row is income, else payment
  std::vector<std::size_t> rows;
  std::string category;        // the category every row has, else empty
  std::string transferAccount; // the transfer account every row has, else empty
};

// The groups of included rows with a non-blank description, by description key, of two rows or
// more: the largest first, then by label.
std::vector<PayeeGroup> payeeGroups(const std::vector<ReviewRow>& rows);

enum class GroupMode { Category, Transfer };

// What the person chose for a group; untouched groups change nothing.
struct GroupChoice {
  bool touched = false;
  GroupMode mode = GroupMode::Category;
  std::string category;
  std::string account;
};

// Applies the choices to the rows of their groups (`choices` runs parallel to `groups`). A touched
// group in transfer mode without an account refuses the whole change with its message.
std::optional<std::string> applyGroupChoices(std::vector<ReviewRow>& rows,
                                             const std::vector<PayeeGroup>& groups,
                                             const std::vector<GroupChoice>& choices,
                                             const json::Value& accounts,
                                             std::string_view accountId);

} // namespace quorrel::statement
