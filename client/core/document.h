// The finance document's shape: schema version, the empty document, the default categories and
// groups, and the names shared by every part of the client.
#pragma once

#include "client/core/json.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quorrel {

inline constexpr int SCHEMA_VERSION = 3;

// Amounts above this ceiling are refused wherever an amount is entered.
inline constexpr double kAmountCeiling = 1e12;

// The nine lists every document has.
inline constexpr std::array<std::string_view, 9> kDocumentLists = {
    "transactions", "bills",     "billPayments", "goals",    "goalContributions",
    "accounts",     "transfers", "holdings",     "snapshots"};

inline constexpr std::array<std::string_view, 20> kDefaultExpenseCategories = {
    "groceries",     "dining", "rent",      "utilities",     "transport",
    "gas",           "health", "insurance", "subscriptions", "shopping",
    "entertainment", "travel", "education", "childcare",     "personal",
    "home",          "gifts",  "fees",      "taxes",         "other"};

inline constexpr std::array<std::string_view, 15> kDefaultIncomeCategories = {
    "salary",        "bonus",     "freelance", "business",   "rental",
    "interest",      "dividends", "bonds",     "investment", "pension",
    "reimbursement", "refund",    "gift",      "transfer",   "other"};

struct CategoryGroup {
  std::string_view name;
  std::array<std::string_view, 6> members; // the first `count` are used
  std::size_t count;
  std::span<const std::string_view> categories() const { return {members.data(), count}; }
};

inline constexpr std::array<CategoryGroup, 10> DEFAULT_CATEGORY_GROUPS = {{
    {"housing", {"rent", "utilities", "home"}, 3},
    {"food", {"groceries", "dining"}, 2},
    {"transportation", {"transport", "gas"}, 2},
    {"health", {"health", "insurance"}, 2},
    {"lifestyle", {"shopping", "entertainment", "travel", "personal", "subscriptions", "gifts"}, 6},
    {"family", {"childcare", "education"}, 2},
    {"financial", {"fees", "taxes"}, 2},
    {"salary", {"salary", "bonus"}, 2},
    {"freelance", {"freelance", "business"}, 2},
    {"portfolio", {"dividends", "interest", "bonds", "investment", "rental"}, 5},
}};

// The per-person settings fields, kept in `userState` once a document is claimed.
inline constexpr std::array<std::string_view, 9> USER_STATE_FIELDS = {
    "setupComplete", "setupStep",   "walkthroughSeen", "themeChosen",   "digestLastShown",
    "lastActiveOn",  "loginStreak", "nickname",        "lastExportedOn"};

// The user key of a device without an account.
inline constexpr std::string_view LOCAL_USER_KEY = "local";

// `atm` belongs to cash withdrawals, `untracked` to cash reconciliation; `interest` is reserved
// too.
bool isReservedCategory(std::string_view category);
// `other-pet care` counts as `other` wherever categories are compared with fixed names.
std::string_view baseCategory(std::string_view category);

// A fresh copy of the empty document (DEFAULT_DB).
json::Document DEFAULT_DB();
json::Value defaultSettings(json::Allocator& allocator);
json::Value defaultCategoryGroups(json::Allocator& allocator);

// The automatic cash account of a currency: `sys-cash-USD`, "USD - Cash".
std::string cashAccountId(std::string_view code);
std::string cashAccountName(std::string_view code);

} // namespace quorrel
