// What the calendar's filters offer: read from the whole history, so worked out once per
// household version rather than per draw.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

struct AccountChoice {
  std::string id;
  std::string name;
};

struct FilterChoices {
  std::set<std::string> categories;    // of every transaction and active bill, canonical
  std::set<std::string> groups;        // the groups of those categories, and the entries' own
  std::set<std::string> tags;          // of every transaction
  std::vector<AccountChoice> accounts; // active or not cash: active ones first, then by name
};

FilterChoices filterChoices(const operations::FinanceData& data);

} // namespace quorrel::calendar
