// Keeping the automatic cash accounts right.
#include "client/core/cash_accounts.h"

#include "client/core/document.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace quorrel {

// Keeps the automatic cash accounts in line with the tracked currencies and folds duplicates
// together. ensureCashAccounts works on the account list and the settings: it activates or adds
// accounts, then switches off the rest. mergeDuplicateCashAccounts works on the whole document,
// because removing an account means renaming it wherever other records refer to it. Neither calls
// the other, and both edit the JSON in place.
bool isActiveAccount(const json::Value& account) {
  const json::Value* active = json::member(account, "active");
  return !(active && active->IsFalse());
}

bool isCashAccount(const json::Value& account) {
  return json::stringMember(account, "kind") == "cash";
}

json::Value makeCashAccount(std::string_view code, std::string_view createdAt,
                            json::Allocator& allocator) {
  json::Value account(rapidjson::kObjectType);
  json::setMember(account, "id", cashAccountId(code), allocator);
  json::setMember(account, "name", cashAccountName(code), allocator);
  json::setMember(account, "kind", "cash", allocator);
  json::setMember(account, "openingBalance", 0.0, allocator);
  json::setMember(account, "currency", code, allocator);
  json::setMemberBool(account, "active", true, allocator);
  json::setMember(account, "createdAt", createdAt, allocator);
  return account;
}

void ensureCashAccounts(json::Value& accounts, const json::Value& settings,
                        const CashAccountMaker& make, json::Allocator& allocator) {
  if (!accounts.IsArray()) return;
  std::vector<std::string> tracked;
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  const std::string_view foreign = json::stringMember(settings, "foreignCurrency");
  if (!home.empty()) tracked.emplace_back(home);
  if (!foreign.empty()) tracked.emplace_back(foreign);
  for (const std::string& code : tracked) {
    // Searched afresh for each currency because PushBack may reallocate the array and leave older
    // pointers dangling. It also means that when home and foreign are the same code, the second
    // round can find the account added by the first.
    json::Value* found = nullptr;
    for (json::Value& account : accounts.GetArray()) {
      if (isCashAccount(account) && json::stringMember(account, "currency") == code) {
        found = &account;
        break;
      }
    }
    if (found)
      json::setMemberBool(*found, "active", true, allocator);
    else
      accounts.PushBack(make(code), allocator);
  }
  // Accounts in other currencies are switched off, not removed, so their balances and the records
  // naming them stay. With no currency set at all, every active cash account is switched off.
  for (json::Value& account : accounts.GetArray()) {
    if (!isCashAccount(account) || !isActiveAccount(account)) continue;
    const std::string_view currency = json::stringMember(account, "currency");
    if (std::find(tracked.begin(), tracked.end(), currency) == tracked.end())
      json::setMemberBool(account, "active", false, allocator);
  }
}

namespace {

// Rewrites one id field across one list of the document. A missing list, a missing or non-string
// field and an id that was not merged are left as they are.
void repoint(json::Value& document, std::string_view list, std::string_view field,
             const std::map<std::string, std::string, std::less<>>& survivors,
             json::Allocator& allocator) {
  json::Value* records = json::arrayMember(document, list);
  if (!records) return;
  for (json::Value& record : records->GetArray()) {
    json::Value* reference = json::member(record, field);
    if (!reference || !reference->IsString()) continue;
    auto survivor = survivors.find(json::asStringView(*reference));
    if (survivor != survivors.end()) *reference = json::makeString(survivor->second, allocator);
  }
}

} // namespace

void mergeDuplicateCashAccounts(json::Value& document, json::Allocator& allocator) {
  json::Value* accounts = json::arrayMember(document, "accounts");
  if (!accounts) return;
  // Groups hold positions in the array rather than copies, so the array must not change size until
  // every group has been merged.
  std::map<std::string, std::vector<json::SizeType>, std::less<>> byCurrency;
  for (json::SizeType index = 0; index < accounts->Size(); ++index) {
    const json::Value& account = (*accounts)[index];
    if (isCashAccount(account))
      byCurrency[std::string(json::stringMember(account, "currency"))].push_back(index);
  }
  std::map<std::string, std::string, std::less<>> survivorOf; // removed id -> survivor id
  std::vector<json::SizeType> removed;
  for (auto& [currency, members] : byCurrency) {
    if (members.size() < 2) continue;
    // Puts the survivor at the front. `createdAt` is compared as text, so it follows time only
    // where the timestamps share one format; accounts equal in everything keep their list order.
    std::stable_sort(members.begin(), members.end(), [&](json::SizeType a, json::SizeType b) {
      const json::Value& left = (*accounts)[a];
      const json::Value& right = (*accounts)[b];
      const bool leftActive = isActiveAccount(left), rightActive = isActiveAccount(right);
      if (leftActive != rightActive) return leftActive;
      const auto leftCreated = json::stringMember(left, "createdAt");
      const auto rightCreated = json::stringMember(right, "createdAt");
      if (leftCreated != rightCreated) return leftCreated < rightCreated;
      return json::stringMember(left, "id") < json::stringMember(right, "id");
    });
    json::Value& survivor = (*accounts)[members.front()];
    // Starts from the survivor's own balance, and the loop skips the survivor so it is not added
    // twice: 100, 25 and -5 give 120. A missing balance adds 0.
    double balance = json::numberMember(survivor, "openingBalance").value_or(0);
    bool anyActive = false;
    for (json::SizeType index : members) {
      anyActive = anyActive || isActiveAccount((*accounts)[index]);
      if (index == members.front()) continue;
      balance += json::numberMember((*accounts)[index], "openingBalance").value_or(0);
      const std::string_view id = json::stringMember((*accounts)[index], "id");
      // An account without an id cannot be referred to, so it is removed without a mapping. The
      // ids are copied into the map because the accounts holding them are erased before repoint
      // runs.
      if (!id.empty())
        survivorOf[std::string(id)] = std::string(json::stringMember(survivor, "id"));
      removed.push_back(index);
    }
    json::setMember(survivor, "openingBalance", balance, allocator);
    if (anyActive) json::setMemberBool(survivor, "active", true, allocator);
  }
  if (removed.empty()) return;
  // Erases from the highest position down, since each erase shifts the elements after it. With 1
  // and 3 to remove, erasing 1 first would move the account at 3 to 2. The survivor references are
  // no longer used by then.
  std::sort(removed.begin(), removed.end(), std::greater<>());
  for (json::SizeType index : removed)
    accounts->Erase(accounts->Begin() + index);
  repoint(document, "transactions", "accountId", survivorOf, allocator);
  repoint(document, "bills", "accountId", survivorOf, allocator);
  repoint(document, "goals", "accountId", survivorOf, allocator);
  repoint(document, "transfers", "fromAccountId", survivorOf, allocator);
  repoint(document, "transfers", "toAccountId", survivorOf, allocator);
}

} // namespace quorrel
