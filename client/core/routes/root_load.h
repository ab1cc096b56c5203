// The root load that runs before every page: the household and the sign-in as page data, or the
// redirect the route guard asks for. Split in two so the desktop client can run it on every
// navigation: a pure step over what is already loaded, and a loader that reads device storage
// and reuses the household it filled last while the stored document has not changed.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/core/routes/edition.h"
#include "client/core/routes/onboarding_gate.h"
#include "client/core/routes/stored_sign_in.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorrel::storage {
class DeviceStorage;
class OfflineAccounts;
} // namespace quorrel::storage

namespace quorrel::routes {

// What every page can read.
struct RootPageData {
  Edition mode = Edition::Local; // cloud when a sign-in is stored and no offline account is open
  // The signed-in user when the identity counts (no offline account open, and it has a user).
  std::shared_ptr<const json::Document> user;
  std::string_view tier = "real";
  bool dbUnavailable = false;
  OnboardingGate onboardingGate;
  bool documentPending = false;
  operations::FinanceData household;
  // The counted sign-in was ended by the service: the session is to be flagged as ended.
  bool sessionEnded = false;
};

struct RootRedirect {
  std::string target;
  int status = 307;
};

using RootLoadResult = std::variant<RootPageData, RootRedirect>;

struct RootLoadInputs {
  std::string_view path; // the address's path, optionally with its query
  StoredSignIn signIn;
  bool offlineAccountOpen = false;
  operations::FinanceData household; // filled for userKeyFor(signIn, offlineAccountOpen)
};

// Entry routes (start, sign-in, sign-up) send the desktop client to `/`.
std::optional<RootRedirect> entryRedirect(std::string_view path);

// The person's user key: the identity's user id when no offline account is open, else empty
// (which means `local`).
std::string userKeyFor(const StoredSignIn& signIn, bool offlineAccountOpen);

// The page data, or a 307 to where the guard sends the path (sign-in not required).
RootLoadResult buildRootLoad(const RootLoadInputs& inputs);

// The root load over device storage. Used from the client's thread.
class RootLoader {
public:
  RootLoader(storage::DeviceStorage& storage, storage::OfflineAccounts& offlineAccounts)
      : storage_(storage), offlineAccounts_(offlineAccounts) {}

  // Entry routes redirect before anything is read. Then: the offline accounts are initialised
  // (once), the stored sign-in and the open offline account are read, the current user key is
  // set, the working document is loaded and the page data built. `shown` is the household the
  // views hold (filled for the current user key, as the shared household always is): it is
  // reused as it stands when the stored document is still the one it was filled from and the
  // user key is the one of the previous load. Throws StorageError when storage cannot be read.
  RootLoadResult load(std::string_view path, const operations::FinanceData* shown = nullptr);

private:
  operations::FinanceData householdFor(const std::string& userKey,
                                       const operations::FinanceData* shown);

  storage::DeviceStorage& storage_;
  storage::OfflineAccounts& offlineAccounts_;
  operations::FinanceData last_;
  std::string lastUserKey_;
};

} // namespace quorrel::routes
