// Offline accounts: the account list and the open account live in the object store, parked
// documents under `offline:store:{id}`, and the working document in the document store.
#include "client/core/storage/offline_accounts.h"

#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/ids.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/storage/household_contents.h"
#include "client/core/storage/local_person_setup.h"

#include <algorithm>

namespace quorrel::storage {
namespace {

// Moves whole household documents between the working slot and one parked slot per account, and
// keeps the account list, the current id and the mirror key in step with them. Calls that change
// accounts work from what is stored, not from state_, and finish with refresh, which rebuilds the
// state from storage. Where the open account's document must survive, it has to be parked before
// the working document is replaced, because park copies whatever the working slot holds at that
// moment.
std::string parkedKey(std::string_view id) {
  return std::string(kOfflineStorePrefix) + std::string(id);
}

std::optional<std::string> optionalString(const json::Value& object, std::string_view key) {
  const json::Value* value = json::member(object, key);
  if (!value || !value->IsString()) return std::nullopt;
  return std::string(json::asStringView(*value));
}

// Entries that are not objects with an id are kept in the stored list but not offered.
std::vector<OfflineAccount> accountsIn(const json::Value& list) {
  std::vector<OfflineAccount> accounts;
  for (const json::Value& entry : list.GetArray()) {
    if (!entry.IsObject() || json::stringMember(entry, "id").empty()) continue;
    accounts.push_back({std::string(json::stringMember(entry, "id")),
                        std::string(json::stringMember(entry, "username")),
                        std::string(json::stringMember(entry, "createdAt")),
                        std::string(json::stringMember(entry, "lastOpenedAt")),
                        optionalString(entry, "linkedAcctId")});
  }
  return accounts;
}

json::Value::ValueIterator findEntry(json::Value& list, std::string_view id) {
  return std::find_if(list.Begin(), list.End(), [&](const json::Value& entry) {
    return entry.IsObject() && json::stringMember(entry, "id") == id;
  });
}

// Leaves linkedAcctId out: a new account has no link, and leaveOfflineAccountForCloud adds the
// member later.
json::Value entryFor(const OfflineAccount& account, json::Allocator& allocator) {
  json::Value entry(rapidjson::kObjectType);
  json::setMember(entry, "id", account.id, allocator);
  json::setMember(entry, "username", account.username, allocator);
  json::setMember(entry, "createdAt", account.createdAt, allocator);
  json::setMember(entry, "lastOpenedAt", account.lastOpenedAt, allocator);
  return entry;
}

// The store's own rule, below the one-household rule of the entry points.
void requireFreeUsername(const std::string& username, const json::Value& list) {
  if (username.empty()) throw OfflineAccountError("Username is required.");
  // The new name arrives already trimmed from addAccount, while stored names are trimmed below
  // before folding, so a stored "Home " still clashes with "home".
  const std::string folded = jsLowerCase(username);
  for (const OfflineAccount& account : accountsIn(list))
    if (jsLowerCase(jsTrim(account.username)) == folded)
      throw OfflineAccountError("That username is already used on this device.");
}

[[noreturn]] void noSuchAccount() {
  throw OfflineAccountError("No such offline account on this device.");
}

} // namespace

json::Document OfflineAccounts::readAccountList() {
  std::optional<json::Document> stored = storage_.objects().get(kOfflineAccountsKey);
  // A stored value that is not an array reads as an empty list, and the next writeAccountList
  // replaces it.
  if (stored && stored->IsArray()) return std::move(*stored);
  return json::Document(rapidjson::kArrayType);
}

void OfflineAccounts::writeAccountList(const json::Value& list) {
  storage_.objects().put(kOfflineAccountsKey, list);
}

std::optional<std::string> OfflineAccounts::storedCurrentId() {
  const std::optional<json::Document> stored = storage_.objects().get(kOfflineCurrentKey);
  // An empty string or a value of another type counts as no open account.
  if (!stored || !stored->IsString() || stored->GetStringLength() == 0) return std::nullopt;
  return std::string(json::asStringView(*stored));
}

void OfflineAccounts::park(std::string_view id) {
  storage_.objects().put(parkedKey(id), *storage_.documents().loadShared());
}

bool OfflineAccounts::cloudIdentityStored() {
  try {
    return storage_.objects().has(kAuthIdentityKey);
  } catch (...) {
    return true; // unknown counts as stored: never open a household over a signed-in one
  }
}

// Leaves suggestedId as it is, so signOutOfOfflineAccount can set it before calling this.
void OfflineAccounts::refresh() {
  state_.accounts = accountsIn(readAccountList());
  state_.currentId = storedCurrentId();
  // The mirror is rewritten from the object store's id, so the object store decides and the mirror
  // follows.
  setOfflineAccountMirror(state_.currentId);
  const std::optional<std::string> mode = storage_.localStorage().get(kOnboardingModeKey);
  state_.chosenEdition = mode == "local"   ? ChosenEdition::Local
                         : mode == "cloud" ? ChosenEdition::Cloud
                                           : ChosenEdition::None;
}

void OfflineAccounts::initOfflineAccounts() {
  refresh();
  state_.needsMigration = false;
  if (state_.accounts.empty()) {
    // With no account listed, a stored current id has nothing to refer to, so the state and the
    // mirror drop the one refresh just took.
    state_.currentId.reset();
    setOfflineAccountMirror(std::nullopt);
    // When a cloud sign-in is stored, or that cannot be found out, needsMigration stays false and
    // the working document is not examined.
    if (!cloudIdentityStored())
      state_.needsMigration = holdsHouseholdData(*storage_.documents().loadShared());
  }
  state_.ready = true;
}

std::optional<std::string> OfflineAccounts::offlineUsernameError(std::string_view username) {
  const std::vector<OfflineAccount> accounts = accountsIn(readAccountList());
  if (!accounts.empty())
    return "This device already has an offline account, \"" + accounts.front().username +
           "\". A device keeps one.";
  if (jsTrim(username).empty()) return "Pick a username first.";
  return std::nullopt;
}

OfflineAccount OfflineAccounts::addAccount(std::string_view username, bool freshDocument) {
  if (std::optional<std::string> error = offlineUsernameError(username))
    throw OfflineAccountError(*error);
  const std::string name = jsTrim(username);
  OfflineAccount account;
  storage_.transaction([&] {
    json::Document list = readAccountList();
    // The check before the transaction used an earlier read of the list; this one uses the list
    // that is about to be written.
    requireFreeUsername(name, list);
    if (freshDocument) {
      // An open account's document is parked, while data without an open account stops the call.
      // The throw comes before saveDB, so unnamed data is not overwritten.
      if (const std::optional<std::string> current = storedCurrentId())
        park(*current);
      else if (holdsHouseholdData(*storage_.documents().loadShared()))
        throw OfflineAccountError("Name the data already on this device first.");
      storage_.documents().saveDB(DEFAULT_DB());
    }
    const std::string now = nowTimestamp();
    account = {newId(), name, now, now, std::nullopt};
    // The entry is built with the list's own allocator because PushBack moves the value in without
    // copying its memory.
    list.PushBack(entryFor(account, list.GetAllocator()), list.GetAllocator());
    writeAccountList(list);
    storage_.objects().put(kOfflineCurrentKey, json::Value(json::ref(account.id)));
    storage_.replica().clear();
    if (!freshDocument)
      storage_.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
        finishSetupForLocalPerson(document, touched);
      });
  });
  refresh();
  return account;
}

OfflineAccount OfflineAccounts::createOfflineAccount(std::string_view username) {
  return addAccount(username, true);
}

OfflineAccount OfflineAccounts::adoptCurrentData(std::string_view username) {
  return addAccount(username, false);
}

void OfflineAccounts::openOfflineAccount(std::string_view id) {
  storage_.transaction([&] {
    json::Document list = readAccountList();
    const auto entry = findEntry(list, id);
    if (entry == list.End()) noSuchAccount();
    const std::optional<std::string> current = storedCurrentId();
    // Opening the account that is already open parks and saves nothing. This comes before the
    // sign-in check, so it succeeds even with a cloud sign-in stored. An unset current id equals
    // no id.
    if (current == id) return;
    if (cloudIdentityStored()) throw HouseholdOpenHereError();
    storage_.replica().clear();
    // With a1 open and b2 asked for, the working document goes to offline:store:a1, the one under
    // offline:store:b2 becomes the working document, and b2's parked copy is then deleted.
    if (current) {
      park(*current);
      storage_.objects().del(kOfflineCurrentKey);
    }
    const std::optional<json::Document> parked = storage_.objects().get(parkedKey(id));
    // A parked value that is not a document loads as a fresh one anyway.
    if (parked && parked->IsObject())
      storage_.documents().saveDB(*parked);
    else
      storage_.documents().saveDB(DEFAULT_DB());
    // The iterator is still valid here, since nothing has been added to or removed from the list
    // since findEntry.
    json::setMember(*entry, "lastOpenedAt", nowTimestamp(), list.GetAllocator());
    writeAccountList(list);
    storage_.objects().put(kOfflineCurrentKey, json::Value(json::ref(id)));
    storage_.objects().del(parkedKey(id));
  });
  refresh();
}

void OfflineAccounts::deleteOfflineAccount(std::string_view id) {
  storage_.transaction([&] {
    json::Document list = readAccountList();
    const auto entry = findEntry(list, id);
    if (entry == list.End()) noSuchAccount();
    // The open account's data is in the working slot, so deleting its entry here would leave the
    // current id naming an account that is no longer listed.
    if (storedCurrentId() == id)
      throw OfflineAccountError("Switch to another account before deleting this one.");
    storage_.objects().del(parkedKey(id));
    list.Erase(entry);
    writeAccountList(list);
  });
  refresh();
}

void OfflineAccounts::wipeCurrentOfflineAccount() {
  try {
    // Runs ahead of the transaction and outside it, so a failure here does not stop the household
    // from being wiped.
    purgeAllAttachments(storage_.attachments());
  } catch (...) {
    // Leftover attachment bytes are unreachable once the document is gone.
  }
  storage_.transaction([&] {
    storage_.documents().saveDB(DEFAULT_DB());
    // Without an open account the list is left alone, but the working document is still reset and
    // the replica cleared.
    if (const std::optional<std::string> current = storedCurrentId()) {
      storage_.objects().del(parkedKey(*current));
      json::Document list = readAccountList();
      if (const auto entry = findEntry(list, *current); entry != list.End()) {
        list.Erase(entry);
        writeAccountList(list);
      }
    }
    storage_.objects().del(kOfflineCurrentKey);
    storage_.replica().clear();
  });
  refresh();
}

void OfflineAccounts::signOutOfOfflineAccount() {
  const std::optional<std::string> current = storedCurrentId();
  if (current) {
    storage_.transaction([&] {
      park(*current);
      storage_.objects().del(kOfflineCurrentKey);
      storage_.documents().saveDB(DEFAULT_DB());
      storage_.replica().clear();
      // With the stored choice gone, the refresh below reports ChosenEdition::None.
      storage_.localStorage().remove(kOnboardingModeKey);
    });
    // Set after the transaction, so an exception from it leaves the earlier suggestion in place.
    state_.suggestedId = current;
  }
  refresh();
}

void OfflineAccounts::leaveOfflineAccountForCloud(std::string_view acctId) {
  if (const std::optional<std::string> current = storedCurrentId()) {
    storage_.transaction([&] {
      // The working document is not replaced afterwards, so the same data is then both parked
      // under this id and still in the working slot.
      park(*current);
      json::Document list = readAccountList();
      if (const auto entry = findEntry(list, *current); entry != list.End()) {
        json::setMember(*entry, "linkedAcctId", acctId, list.GetAllocator());
        writeAccountList(list);
      }
      storage_.objects().del(kOfflineCurrentKey);
    });
  }
  refresh();
}

void OfflineAccounts::suggestReturnTo(std::string_view acctId) {
  // Cleared first, so that no match leaves no suggestion. The first match in list order wins, and
  // an account without a link matches no id.
  state_.suggestedId.reset();
  for (const OfflineAccount& account : accountsIn(readAccountList()))
    if (account.linkedAcctId == acctId) {
      state_.suggestedId = account.id;
      break;
    }
}

std::vector<OfflineAccount> OfflineAccounts::accountsByPreference() const {
  std::vector<OfflineAccount> accounts = state_.accounts;
  const auto lastUse = [](const OfflineAccount& account) -> const std::string& {
    return account.lastOpenedAt.empty() ? account.createdAt : account.lastOpenedAt;
  };
  std::stable_sort(accounts.begin(), accounts.end(),
                   [&](const OfflineAccount& left, const OfflineAccount& right) {
                     // An unset suggestion equals no id, so the order then rests on last use
                     // alone.
                     const bool leftSuggested = left.id == state_.suggestedId;
                     const bool rightSuggested = right.id == state_.suggestedId;
                     if (leftSuggested != rightSuggested) return leftSuggested;
                     // ISO timestamps in one format sort as text in time order, so the greater
                     // text is the later use. Equal times keep their list order through the stable
                     // sort.
                     return lastUse(left) > lastUse(right);
                   });
  return accounts;
}

std::optional<std::string> OfflineAccounts::currentOfflineAccountId() {
  // Answers from the mirror alone, without reading the object store or state_.
  return storage_.localStorage().get(OFFLINE_ACCOUNT_MIRROR_KEY);
}

void OfflineAccounts::setOfflineAccountMirror(std::optional<std::string_view> id) {
  if (id)
    storage_.localStorage().set(OFFLINE_ACCOUNT_MIRROR_KEY, *id);
  else
    storage_.localStorage().remove(OFFLINE_ACCOUNT_MIRROR_KEY);
}

} // namespace quorrel::storage
