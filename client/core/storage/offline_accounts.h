// The households kept only on this device (the local edition): creating, naming, opening,
// putting aside, deleting and wiping them, one working document at a time.
#pragma once

#include "client/core/storage/device_storage.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

inline constexpr std::string_view kOfflineAccountsKey = "offline:accounts";
inline constexpr std::string_view kOfflineCurrentKey = "offline:current";
// Followed by an account id: the parked document of an account that is not open.
inline constexpr std::string_view kOfflineStorePrefix = "offline:store:";
// Present while a cloud sign-in is stored on this device.
inline constexpr std::string_view kAuthIdentityKey = "auth:identity";

struct OfflineAccount {
  std::string id;
  std::string username;  // trimmed; unique on the device without regard to case
  std::string createdAt; // ISO timestamps
  std::string lastOpenedAt;
  std::optional<std::string> linkedAcctId; // the cloud account it was taken to
};

// What the start pages observe.
struct OfflineAccountsState {
  bool ready = false;
  bool needsMigration = false; // data on the device that no offline account owns yet
  std::vector<OfflineAccount> accounts;
  std::optional<std::string> currentId;
  std::optional<std::string> suggestedId;
  ChosenEdition chosenEdition = ChosenEdition::None; // `finance-onboarding-mode`, re-read on change
};

// Failures of these functions; their messages are shown as they stand.
class OfflineAccountError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// "Another household is open on this device.": an offline account cannot be opened while a
// cloud sign-in is stored.
class HouseholdOpenHereError : public OfflineAccountError {
public:
  HouseholdOpenHereError() : OfflineAccountError("Another household is open on this device.") {}
};

// Used from the client's thread. Each function that changes the device runs as one transaction:
// it happens whole or not at all. Afterwards the state's list and current id are refreshed, the
// mirror key is written (or removed when no account is open) and the chosen edition is re-read.
class OfflineAccounts {
public:
  explicit OfflineAccounts(DeviceStorage& storage) : storage_(storage) {}

  const OfflineAccountsState& offlineAccountsState() const { return state_; }

  // Once per start: takes the accounts and the open one; without accounts, and without a cloud
  // sign-in, tells whether the working document holds data that needs naming.
  void initOfflineAccounts();

  // A new account with a fresh document, made the open one. Fails with the one-household
  // message when an account exists, or when unnamed data is on the device.
  OfflineAccount createOfflineAccount(std::string_view username);
  // Names the data already on this device as a new account, which becomes the open one, and
  // marks the local person's set-up as finished.
  OfflineAccount adoptCurrentData(std::string_view username);
  // Parks the open account and makes this one's document the working document.
  void openOfflineAccount(std::string_view id);
  // Deletes an account that is not open, with its parked document.
  void deleteOfflineAccount(std::string_view id);
  // Deletes the open account, its document and every attachment; the working document is fresh.
  void wipeCurrentOfflineAccount();
  // Parks the open account and leaves a fresh working document; the account is suggested next.
  void signOutOfOfflineAccount();
  // Parks the open account, linked to the cloud account it is moving to; the working document
  // is left to the caller.
  void leaveOfflineAccountForCloud(std::string_view acctId);
  // Suggests the account that was taken to this cloud account, or none.
  void suggestReturnTo(std::string_view acctId);
  // The suggested account first, then the others by when they were last opened (else created),
  // latest first.
  std::vector<OfflineAccount> accountsByPreference() const;

  // The one-household rule for the entry points: the message to show, or nothing.
  std::optional<std::string> offlineUsernameError(std::string_view username);

  // The mirror key in the local key-value storage.
  std::optional<std::string> currentOfflineAccountId();
  void setOfflineAccountMirror(std::optional<std::string_view> id);

private:
  json::Document readAccountList();
  void writeAccountList(const json::Value& list);
  std::optional<std::string> storedCurrentId();
  void park(std::string_view id);
  bool cloudIdentityStored();
  OfflineAccount addAccount(std::string_view username, bool freshDocument);
  void refresh();

  DeviceStorage& storage_;
  OfflineAccountsState state_;
};

} // namespace quorrel::storage
