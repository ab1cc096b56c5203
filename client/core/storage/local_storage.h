// The local key-value storage: small strings for preferences and flags that code reads without
// waiting (the edition chosen at the start, the open offline household, display choices, …).
#pragma once

#include "client/core/storage/storage_connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

// `local` or `cloud`: the edition the person chose at the start; any other value is no choice.
inline constexpr std::string_view kOnboardingModeKey = "finance-onboarding-mode";
enum class ChosenEdition { None, Local, Cloud };
// A copy of the open offline account's id, removed when none is open.
inline constexpr std::string_view OFFLINE_ACCOUNT_MIRROR_KEY = "finance-offline-account";

class LocalStorage {
public:
  explicit LocalStorage(StorageConnection& connection) : connection_(connection) {}

  std::optional<std::string> get(std::string_view key);
  void set(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  // The keys that start with `prefix` (every key for an empty prefix), in byte order.
  std::vector<std::string> keys(std::string_view prefix = {});

private:
  StorageConnection& connection_;
};

} // namespace quorrel::storage
