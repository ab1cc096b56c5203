// Category list completion.
#include "client/core/rules/category_completion.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"

#include <string>
#include <unordered_set>

namespace quorrel {
namespace {

// One settings list and the names it already holds.
class CategoryList {
public:
  // Null stands for a list that is absent: add() then does nothing and grew() stays false. Entries
  // that are not strings stay in the list but are not recorded as names.
  explicit CategoryList(json::Value* list) : list_(list) {
    if (list_ == nullptr) return;
    for (const json::Value& name : list_->GetArray())
      if (name.IsString()) names_.emplace(json::asStringView(name));
  }

  void add(std::string_view name, json::Allocator& allocator) {
    // The insertion is also the duplicate test, so a category used by twenty payments is appended
    // once. Names are compared exactly, including case.
    if (list_ == nullptr || !names_.emplace(name).second) return;
    // The allocator must be the document's own, as growing the array may take new memory from it.
    list_->PushBack(json::makeString(name, allocator), allocator);
    grew_ = true;
  }

  bool grew() const { return grew_; }

private:
  json::Value* list_;
  std::unordered_set<std::string> names_;
  bool grew_ = false;
};

bool fitsSpending(std::string_view name) {
  return !name.empty() && !isOtherCategory(name) && !isReservedCategory(name);
}

bool fitsIncome(std::string_view name) {
  // `atm` is matched by its canonical form, `untracked` only by the exact name.
  return !name.empty() && !isOtherCategory(name) && !isAtmCategory(name) &&
         !isUntrackedCategory(name);
}

} // namespace

// Walks the transactions and then the bills, which fixes the order of the added names. A second
// run over the same document finds every name present and returns false.
bool completeCategoryLists(json::Value& document, json::Allocator& allocator) {
  json::Value* settings = json::objectMember(document, "settings");
  if (settings == nullptr) return false;
  // Both objects keep pointers into the settings, so no member may be added to or removed from the
  // settings while they are in use.
  CategoryList spending(json::arrayMember(*settings, "categories"));
  CategoryList income(json::arrayMember(*settings, "incomeCategories"));

  auto addSpending = [&](std::string_view name) {
    if (fitsSpending(name)) spending.add(name, allocator);
  };
  auto addIncome = [&](std::string_view name) {
    if (fitsIncome(name)) income.add(name, allocator);
  };

  if (const json::Value* transactions = json::arrayMember(document, "transactions")) {
    for (const json::Value& entry : transactions->GetArray()) {
      const std::string_view type = json::stringMember(entry, "type");
      const std::string_view category = json::stringMember(entry, "category");
      if (type == "income") {
        addIncome(category);
      } else if (type == "payment") {
        // The payment's own category counts even when it is split: `shopping` split into `gifts`
        // and `home` offers all three, in that order. Entries of other types add nothing.
        addSpending(category);
        if (const json::Value* splits = json::arrayMember(entry, "splits"))
          for (const json::Value& part : splits->GetArray())
            addSpending(json::stringMember(part, "category"));
      }
    }
  }
  if (const json::Value* bills = json::arrayMember(document, "bills")) {
    for (const json::Value& bill : bills->GetArray()) {
      const std::string_view category = json::stringMember(bill, "category");
      // Any direction but `in`, including none, counts as outgoing.
      if (json::stringMember(bill, "direction") == "in")
        addIncome(category);
      else
        addSpending(category);
    }
  }
  return spending.grew() || income.grew();
}

} // namespace quorrel
