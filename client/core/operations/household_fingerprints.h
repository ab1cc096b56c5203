// What the change wrapper remembers of the working document between operations: the fingerprint
// of every stamped record and of the settings, and which bank-feed import keys are in use. An
// operation then costs the records it marked, never a pass over the whole household.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {

// The lists whose records get `updatedAt`: the eight lists of records with an `id`, snapshots
// (by date) and price points (by ticker and date).
inline constexpr std::array<std::string_view, 10> kStampedLists = {
    "transactions", "bills",     "billPayments", "goals",     "goalContributions",
    "accounts",     "transfers", "holdings",     "snapshots", "priceHistory"};

// A bank-feed import key: `plaid:…`, but not the investment activity keys `plaid:itx:…`.
bool isBankFeedKey(std::string_view key);

class HouseholdFingerprints {
public:
  // Describes `document` from scratch.
  void rebuild(const json::Value& document);
  void clear();

  // After a change of the described document: gives `updatedAt` = `now` to every record (and to
  // the settings) whose fingerprint is new or differs, looking only at what `touched` marks, and
  // describes the changed document from then on. Returns the bank-feed keys that were on a
  // transaction or transfer before and are on none now.
  std::vector<std::string> update(json::Value& document, const storage::TouchedRecords& touched,
                                  std::string_view now, json::Allocator& allocator);

private:
  // The records of one identity; a record without a usable identity counts under "". With
  // several records of one identity, the last one's fingerprint stands for them all.
  struct Slot {
    std::uint64_t fingerprint = 0;
    std::uint32_t count = 0;
    std::uint32_t last = 0; // where the last of them was: where to look for it first
    std::vector<std::string> bankFeedKeys;
  };
  using Slots = storage::TextMap<Slot>;
  struct List {
    Slots slots;
    std::size_t size = 0;
  };
  using Positions = storage::TextMap<std::vector<json::SizeType>>;

  class KeyCounter;

  void recheckList(std::size_t list, json::Value& records, const storage::TextSet* identities,
                   std::string_view now, json::Allocator& allocator, KeyCounter& keys);
  Positions findMarked(std::size_t list, const json::Value& records,
                       const storage::TextSet& identities) const;
  void recheckSettings(json::Value& document, std::string_view now, json::Allocator& allocator);

  std::array<List, kStampedLists.size()> lists_;
  std::optional<std::uint64_t> settings_;
  storage::TextMap<std::uint32_t> bankFeedKeys_; // how many entries carry each key
};

} // namespace quorrel::operations
