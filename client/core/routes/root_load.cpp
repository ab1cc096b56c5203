// The root load: the pure step and the loader over device storage.
#include "client/core/routes/root_load.h"

#include "client/core/operations/person_settings.h"
#include "client/core/routes/route_guard.h"
#include "client/core/routes/route_sets.h"
#include "client/core/storage/device_storage.h"
#include "client/core/storage/offline_accounts.h"

namespace quorrel::routes {
// Turns a path, the stored sign-in and the household into page data or a redirect. load() gathers
// the inputs in a needed order: offline accounts made ready, then the user key from the sign-in
// and the open account, then the household under that key. buildRootLoad() decides from those
// inputs alone and repeats the entry check, so it gives the same answer when called by itself.
std::optional<RootRedirect> entryRedirect(std::string_view path) {
  if (isEntryRoute(routePath(path))) return RootRedirect{"/"};
  return std::nullopt;
}

// An open offline account takes the empty key even while a sign-in is stored.
std::string userKeyFor(const StoredSignIn& signIn, bool offlineAccountOpen) {
  return offlineAccountOpen ? std::string() : signIn.userId();
}

RootLoadResult buildRootLoad(const RootLoadInputs& inputs) {
  if (std::optional<RootRedirect> redirect = entryRedirect(inputs.path)) return *redirect;
  RootPageData page;
  const bool identityCounts = !inputs.offlineAccountOpen && inputs.signIn.user;
  // The mode follows the stored identity, not the user: an identity stored without a user gives
  // Cloud with no user on the page.
  page.mode =
      inputs.signIn.identityStored && !inputs.offlineAccountOpen ? Edition::Cloud : Edition::Local;
  if (identityCounts) {
    page.user = inputs.signIn.user;
    page.sessionEnded = inputs.signIn.ended;
  }
  page.household = inputs.household;
  page.onboardingGate = onboardingGate(page.household);
  const GuardDecision decision = guardRoute(inputs.path, page.onboardingGate, SignIn::NotRequired);
  if (!decision.allowed()) return RootRedirect{*decision.redirectTo};
  return page;
}

RootLoadResult RootLoader::load(std::string_view path, const operations::FinanceData* shown) {
  if (std::optional<RootRedirect> redirect = entryRedirect(path)) return *redirect;
  // Must come before currentOfflineAccountId() is asked below, since that answer decides both the
  // key and the edition.
  if (!offlineAccounts_.offlineAccountsState().ready) offlineAccounts_.initOfflineAccounts();
  RootLoadInputs inputs{path, readStoredSignIn(storage_.objects())};
  inputs.offlineAccountOpen = offlineAccounts_.currentOfflineAccountId().has_value();
  const std::string userKey = userKeyFor(inputs.signIn, inputs.offlineAccountOpen);
  inputs.household = householdFor(userKey, shown);
  return buildRootLoad(inputs);
}

operations::FinanceData RootLoader::householdFor(const std::string& userKey,
                                                 const operations::FinanceData* shown) {
  // Read before the key is set, or a change made elsewhere since the last load would go unseen.
  const std::string previousKey = operations::currentUserKey();
  operations::setCurrentUserKey(userKey);
  const std::string currentKey = operations::currentUserKey();
  std::shared_ptr<const json::Document> document = storage_.documents().loadLive();
  // A shown household is trusted only while the key has stayed the same since this loader's
  // last load, so one filled before a change of person is never taken for the new person's.
  const bool samePerson = previousKey == currentKey && lastUserKey_ == currentKey;
  // Pointers are compared, so a newly loaded document with equal content is no match. When neither
  // `shown` nor last_ fits, the document is converted again; otherwise that work is skipped.
  if (shown && shown->document() == document && samePerson) {
    last_ = *shown;
  } else if (!(last_.document() == document && lastUserKey_ == currentKey)) {
    last_ = operations::toFinanceData(std::move(document), currentKey);
  }
  // Updated last because both checks above need the key of the previous load.
  lastUserKey_ = currentKey;
  return last_;
}

} // namespace quorrel::routes
