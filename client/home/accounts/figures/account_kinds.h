// The eight account kinds: how each is named, and which of them owe rather than hold money.
#pragma once

#include <array>
#include <string_view>

namespace quorrel::accounts {

inline constexpr std::array<std::string_view, 8> kAccountKinds = {
    "bank", "savings", "brokerage", "card", "loan", "cash", "other", "asset"};

// The kinds the account form offers, in its order; cash accounts are made automatically.
inline constexpr std::array<std::string_view, 7> kFormKinds = {
    "bank", "savings", "brokerage", "card", "loan", "asset", "other"};

// The kinds an existing account may change among.
inline constexpr std::array<std::string_view, 5> kChangeableKinds = {"bank", "savings", "brokerage",
                                                                     "asset", "other"};

// On cards and in the history view: "Bank account", "Credit card", "Physical cash", …; an
// unknown kind reads "Account".
std::string_view kindLabel(std::string_view kind);

// In the account form's kind choice: "Bank", "Credit card", "Other", …
std::string_view formKindLabel(std::string_view kind);

// Cards and loans: their balances are what is owed, stored negative.
inline bool owesMoney(std::string_view kind) {
  return kind == "card" || kind == "loan";
}

bool isFormKind(std::string_view kind);
bool isChangeableKind(std::string_view kind);

} // namespace quorrel::accounts
