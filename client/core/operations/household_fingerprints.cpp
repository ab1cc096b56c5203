// Remembering the working document's record fingerprints and bank-feed keys between operations.
#include "client/core/operations/household_fingerprints.h"

#include "client/core/json_access.h"
#include "client/core/operations/record_fingerprint.h"
#include "client/core/storage/record_identity.h"

#include <algorithm>
#include <unordered_set>

namespace quorrel::operations {
namespace {

// How far from a record's last known place to look for it before searching the list: removals
// earlier in the list move it by as many places.
constexpr std::uint32_t kNearby = 16;

// Bank-feed keys are counted for these two lists only, the same two that KeyCounter walks when it
// has to count a document.
bool carriesImportKeys(std::string_view list) {
  return list == "transactions" || list == "transfers";
}

// The record's identity; "" when it has none. `scratch` holds a composite identity.
std::string_view identityAt(std::string_view list, const json::Value& record,
                            std::string& scratch) {
  // For price history the returned view points into `scratch` and holds only until the next call
  // with the same buffer, so callers compare it at once or copy it.
  if (list != "priceHistory")
    return storage::simpleRecordIdentity(list, record).value_or(std::string_view());
  scratch = storage::recordIdentity(list, record).value_or(std::string());
  return scratch;
}

void stamp(json::Value& record, std::string_view now, json::Allocator& allocator) {
  if (record.IsObject()) json::setMember(record, "updatedAt", now, allocator);
}

// An import key that does not come from the bank feed reads as empty, like a missing one, so
// callers need a single test.
std::string_view bankFeedKeyOf(const json::Value& record) {
  const std::string_view key = json::stringMember(record, "importKey");
  return isBankFeedKey(key) ? key : std::string_view();
}

} // namespace

bool isBankFeedKey(std::string_view key) {
  // "plaid:abc" passes, while "plaid:itx:abc" does not although it shares the first prefix.
  return key.starts_with("plaid:") && !key.starts_with("plaid:itx:");
}

// Adds count at once and removals at the end, so a key that moves from one record to another
// within one change never looks gone. Until the counts are known they are not kept up: when a
// key might have gone, the entries of the changed document are counted then.
class HouseholdFingerprints::KeyCounter {
public:
  // Works directly on the owner's counts and its `known` flag, so what is counted here remains
  // after the counter is gone.
  KeyCounter(storage::TextMap<std::uint32_t>& counts, bool& known)
      : counts_(counts), known_(known) {}

  void add(const std::vector<std::string>& keys) {
    // Adding to unknown counts would give partial numbers; finish counts the whole changed
    // document instead, these records included.
    if (!known_) return;
    for (const std::string& key : keys)
      ++counts_[key];
  }
  void remove(const std::vector<std::string>& keys) {
    removed_.insert(removed_.end(), keys.begin(), keys.end());
  }
  // The keys that no entry of `document` carries any more, in text order.
  std::vector<std::string> finish(const json::Value& document) {
    std::vector<std::string> vanished;
    if (!known_) {
      if (removed_.empty()) return vanished;
      // The document already holds the change, so a removed key without a count afterwards is
      // carried by no entry.
      countEntries(document);
      for (std::string& key : removed_)
        if (!counts_.contains(key)) vanished.push_back(std::move(key));
      std::sort(vanished.begin(), vanished.end());
      // The same key may have been queued by several records, so repeats are dropped. The branch
      // below needs no such step, as a key leaves the counts the first time it reaches zero.
      vanished.erase(std::unique(vanished.begin(), vanished.end()), vanished.end());
      return vanished;
    }
    for (std::string& key : removed_) {
      const auto found = counts_.find(key);
      if (found == counts_.end()) continue;
      // A key with count 1 that moves to another record goes to 2 by add and back to 1 here, so it
      // stays. Without the add it drops to 0 and is reported as vanished.
      if (--found->second > 0) continue;
      counts_.erase(found);
      vanished.push_back(std::move(key));
    }
    std::sort(vanished.begin(), vanished.end());
    return vanished;
  }

private:
  void countEntries(const json::Value& document) {
    counts_.clear();
    for (std::string_view list : {"transactions", "transfers"}) {
      const json::Value* records = json::arrayMember(document, list);
      if (!records) continue;
      for (const json::Value& record : records->GetArray())
        if (const std::string_view key = bankFeedKeyOf(record); !key.empty())
          ++counts_[std::string(key)];
    }
    known_ = true;
  }

  storage::TextMap<std::uint32_t>& counts_;
  bool& known_;
  std::vector<std::string> removed_;
};

// Back to knowing nothing: until rebuild or learn fills the slots again, a touched record counts
// as new and gets stamped.
void HouseholdFingerprints::clear() {
  for (List& list : lists_)
    list = List();
  settings_.reset();
  settingsKnown_ = false;
  bankFeedKeys_.clear();
  keysKnown_ = false;
}

// Reads every stamped list in full, so that later updates find complete lists and learn has
// nothing to fetch.
void HouseholdFingerprints::rebuild(const json::Value& document) {
  clear();
  std::string scratch;
  for (std::size_t index = 0; index < kStampedLists.size(); ++index) {
    const std::string_view name = kStampedLists[index];
    List& list = lists_[index];
    // Set before the look-up, so a list the document lacks is known to be empty, not unknown.
    list.sized = list.complete = true;
    const json::Value* records = json::arrayMember(document, name);
    if (!records) continue;
    list.size = records->Size();
    list.slots.reserve(records->Size());
    for (json::SizeType position = 0; position < records->Size(); ++position) {
      const json::Value& record = (*records)[position];
      // Records with the same identity share one slot: `count` covers them all, while the
      // fingerprint and `last` are those of the last one.
      Slot& slot = list.slots[std::string(identityAt(name, record, scratch))];
      slot.fingerprint = recordFingerprint(record);
      ++slot.count;
      slot.last = position;
      if (!carriesImportKeys(name)) continue;
      const std::string_view key = bankFeedKeyOf(record);
      if (key.empty()) continue;
      slot.bankFeedKeys.emplace_back(key);
      ++bankFeedKeys_[std::string(key)];
    }
  }
  if (const json::Value* settings = json::objectMember(document, "settings"))
    settings_ = recordFingerprint(*settings);
  settingsKnown_ = true;
  keysKnown_ = true;
}

// Takes in what the prior records say of these identities (all of the list when none are given).
void HouseholdFingerprints::learn(std::size_t index, const storage::TextSet* identities,
                                  PriorRecords& prior) {
  const std::string_view name = kStampedLists[index];
  List& list = lists_[index];
  // A complete list knows the state of all its records, so the prior records are not asked.
  if (list.complete) return;
  auto slotOf = [&](Slot& slot, std::size_t position, const std::string& text) {
    const json::Document record = json::parse(text);
    slot.fingerprint = recordFingerprint(record);
    ++slot.count;
    slot.last = static_cast<std::uint32_t>(position);
    if (!carriesImportKeys(name)) return;
    if (const std::string_view key = bankFeedKeyOf(record); !key.empty())
      slot.bankFeedKeys.emplace_back(key);
  };
  if (!identities) {
    const std::vector<std::string> texts = prior.allRecords(name);
    // Slots learned earlier for single identities are dropped first; otherwise their records would
    // be counted twice.
    list.slots.clear();
    std::string scratch;
    for (std::size_t position = 0; position < texts.size(); ++position) {
      const json::Document record = json::parse(texts[position]);
      slotOf(list.slots[std::string(identityAt(name, record, scratch))], position, texts[position]);
    }
    list.size = texts.size();
    list.sized = list.complete = true;
    return;
  }
  if (!list.sized) {
    // This is the size before the change. It is asked for once, since recheckList keeps it up to
    // date afterwards.
    list.size = prior.listSize(name);
    list.sized = true;
  }
  storage::TextSet unknown;
  // Only identities without a slot are fetched; a known slot already reflects the last recheck.
  for (const std::string& identity : *identities)
    if (!list.slots.contains(identity)) unknown.insert(identity);
  if (unknown.empty()) return;
  for (const auto& [identity, records] : prior.records(name, unknown)) {
    Slot slot;
    for (const auto& [position, text] : records)
      slotOf(slot, position, text);
    list.slots.emplace(identity, std::move(slot));
  }
}

// Where the marked records are now. Under the marking rule (every record added, changed or
// removed is marked, nothing else moves in or out) the list now holds as many records of the
// marked identities as it grew by plus as many as they had before; the search stops once they
// are all found. A record is looked for near its last known place first, new records at the end:
// an operation on one record costs a few look-ups, not a walk through the household.
HouseholdFingerprints::Positions
HouseholdFingerprints::findMarked(std::size_t index, const json::Value& records,
                                  const storage::TextSet& identities) const {
  const std::string_view name = kStampedLists[index];
  const List& list = lists_[index];
  const json::SizeType size = records.Size();
  // Growth plus earlier counts gives the number to find. If a list goes from 10 to 11 records with
  // one added and one edited, that is 1 + 1 = 2. If one record is removed, it is -1 + 1 = 0 and
  // the walk from the end does not start.
  long long expected = static_cast<long long>(size) - static_cast<long long>(list.size);
  for (const std::string& identity : identities)
    if (const auto slot = list.slots.find(identity); slot != list.slots.end())
      expected += slot->second.count;
  if (expected < 0) expected = static_cast<long long>(size); // the rule was broken: look at all

  Positions found;
  std::unordered_set<json::SizeType> taken;
  std::string scratch;
  auto take = [&](json::SizeType position, std::string_view identity) {
    // A position counts once even when it is reached twice, because the size of `taken` decides
    // when the search ends.
    if (taken.insert(position).second) found[std::string(identity)].push_back(position);
  };
  auto matches = [&](json::SizeType position, std::string_view identity) {
    // The bounds test comes first, since a shortened list may end before the last known place.
    return position < size && identityAt(name, records[position], scratch) == identity;
  };
  for (const std::string& identity : identities) {
    const auto slot = list.slots.find(identity);
    if (slot == list.slots.end()) continue;
    const std::uint32_t last = slot->second.last;
    // Looks outwards from the last place, the earlier side first: from 5 it tries 5, 4, 6, 3, 7
    // and so on. It stops at the first match, so further records of the same identity are left to
    // the walk below.
    for (std::uint32_t distance = 0; distance <= kNearby; ++distance) {
      // The positions are unsigned, so without `last >= distance` the subtraction would wrap
      // around near the start of the list.
      if (last >= distance && matches(last - distance, identity)) {
        take(last - distance, identity);
        break;
      }
      if (distance > 0 && matches(last + distance, identity)) {
        take(last + distance, identity);
        break;
      }
    }
  }
  // Goes from the end because new records are appended there, and stops as soon as the expected
  // number is reached. With an empty list the loop ends at once.
  for (json::SizeType position = size;
       position-- > 0 && static_cast<long long>(taken.size()) < expected;) {
    if (taken.contains(position)) continue;
    const std::string_view identity = identityAt(name, records[position], scratch);
    if (!identity.empty() && identities.contains(identity)) take(position, identity);
  }
  // The two searches find positions out of order, while recheck relies on list order and takes the
  // last entry as the record's latest place.
  for (auto& [identity, positions] : found)
    std::sort(positions.begin(), positions.end());
  return found;
}

// Compares the records with their remembered slots, stamps those that are new or different, and
// replaces the slots with the present state. Null `identities` means the whole list is checked;
// otherwise only the marked identities are. The old slots' keys go to `keys` as removals and the
// new ones as additions.
void HouseholdFingerprints::recheckList(std::size_t index, json::Value& records,
                                        const storage::TextSet* identities, std::string_view now,
                                        json::Allocator& allocator, KeyCounter& keys) {
  const std::string_view name = kStampedLists[index];
  const bool keyed = carriesImportKeys(name);
  List& list = lists_[index];
  Slots& slots = list.slots;

  // Fingerprints the records of one identity (positions in list order) against what it was
  // before the change.
  auto recheck = [&](const Slots::iterator& before, const std::vector<json::SizeType>& positions) {
    Slot slot;
    for (const json::SizeType position : positions) {
      json::Value& record = records[position];
      const std::uint64_t fingerprint = recordFingerprint(record);
      // Without an earlier slot the record is new; with one, only a different fingerprint earns a
      // stamp, so a record that was marked but not changed keeps its `updatedAt`.
      if (before == slots.end() || before->second.fingerprint != fingerprint)
        stamp(record, now, allocator);
      slot.fingerprint = fingerprint;
      if (!keyed) continue;
      const std::string_view key = bankFeedKeyOf(record);
      if (!key.empty()) slot.bankFeedKeys.emplace_back(key);
    }
    slot.count = static_cast<std::uint32_t>(positions.size());
    // back() needs at least one position, which holds because both callers create an entry only by
    // pushing a position into it.
    slot.last = positions.back();
    keys.add(slot.bankFeedKeys);
    return slot;
  };

  if (!identities) {
    Positions byIdentity;
    byIdentity.reserve(records.Size());
    std::string scratch;
    for (json::SizeType position = 0; position < records.Size(); ++position)
      byIdentity[std::string(identityAt(name, records[position], scratch))].push_back(position);
    Slots fresh;
    fresh.reserve(byIdentity.size());
    // The old slots must stay in place during this loop, as recheck compares against them. Records
    // without an identity are grouped together under the empty text.
    for (const auto& [identity, positions] : byIdentity)
      fresh.emplace(identity, recheck(slots.find(identity), positions));
    // The keys of all old slots are queued as removals. Those still carried were added again by
    // recheck, so their count comes out unchanged.
    for (const auto& [identity, slot] : slots)
      keys.remove(slot.bankFeedKeys);
    slots = std::move(fresh);
    list.size = records.Size();
    list.sized = list.complete = true;
    return;
  }

  // Has to run before the slots and the list size change below, since both enter into the expected
  // number of records.
  const Positions found = findMarked(index, records, *identities);
  for (const std::string& identity : *identities) {
    const auto before = slots.find(identity);
    const auto after = found.find(identity);
    if (before != slots.end()) keys.remove(before->second.bankFeedKeys);
    // A marked identity that is not in the list any more was removed, so its slot goes as well; if
    // it had no slot, there is nothing to forget.
    if (after == found.end()) {
      if (before != slots.end()) slots.erase(before);
      continue;
    }
    // The new slot is built completely before the old one is overwritten, because recheck reads
    // the old fingerprint through `before`.
    Slot slot = recheck(before, after->second);
    if (before != slots.end())
      before->second = std::move(slot);
    else
      slots.emplace(identity, std::move(slot));
  }
  // This size is the baseline for the next change. `complete` is left as it was, because
  // identities that were not marked may still be unknown.
  list.size = records.Size();
  list.sized = true;
}

void HouseholdFingerprints::recheckSettings(json::Value& document, std::string_view now,
                                            json::Allocator& allocator) {
  json::Value* settings = json::objectMember(document, "settings");
  settingsKnown_ = true;
  if (!settings) {
    // With no settings object the fingerprint is emptied, so settings that appear later differ
    // from it and are stamped.
    settings_.reset();
    return;
  }
  const std::uint64_t fingerprint = recordFingerprint(*settings);
  // An empty optional is unequal to any fingerprint, so settings without a known earlier state are
  // stamped too.
  if (settings_ != fingerprint) stamp(*settings, now, allocator);
  settings_ = fingerprint;
}

// Goes through the stamped lists and the settings, rechecks what `touched` names and returns the
// bank-feed keys that vanished. For each touched part the earlier state is learned first and the
// recheck follows, as the comparison needs both. Without `prior` nothing can be learned, and
// records not yet known are treated as new.
std::vector<std::string> HouseholdFingerprints::update(json::Value& document,
                                                       const storage::TouchedRecords& touched,
                                                       std::string_view now,
                                                       json::Allocator& allocator,
                                                       PriorRecords* prior) {
  // One counter serves all lists, so a key that moves from a transaction to a transfer is not
  // reported as vanished.
  KeyCounter keys(bankFeedKeys_, keysKnown_);
  // Stands in for a list the document lacks, so the records marked in it are handled as removed.
  json::Value none(rapidjson::kArrayType);
  for (std::size_t index = 0; index < kStampedLists.size(); ++index) {
    const std::string_view name = kStampedLists[index];
    json::Value* records = json::arrayMember(document, name);
    // A list touched as a whole takes precedence over single identities; a list that is not
    // touched at all is skipped.
    if (touched.touchesMember(name)) {
      if (prior) learn(index, nullptr, *prior);
      recheckList(index, records ? *records : none, nullptr, now, allocator, keys);
    } else if (const storage::TextSet* identities = touched.identitiesIn(name)) {
      if (prior) learn(index, identities, *prior);
      recheckList(index, records ? *records : none, identities, now, allocator, keys);
    }
  }
  if (touched.touchesMember("settings")) {
    // The earlier settings are read only while nothing is known of them; after the first recheck
    // the remembered fingerprint is used.
    if (!settingsKnown_ && prior) {
      const std::optional<std::string> text = prior->settings();
      if (text) settings_ = recordFingerprint(json::parse(*text));
    }
    recheckSettings(document, now, allocator);
  }
  // Must come last: the counter can tell which keys are gone only when every list has handed in
  // its additions.
  return keys.finish(document);
}

} // namespace quorrel::operations
