// What the change wrapper remembers of the working document between operations: the fingerprint
// of stamped records and of the settings, and which bank-feed import keys are in use. What it
// does not know yet it learns when a change first marks it, from the stored rows as they were
// before the change. An operation then costs the records it marked, never a pass over the whole
// household, also the first one after the household was opened.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::operations {

// The lists whose records get `updatedAt`: the eight lists of records with an `id`, snapshots
// (by date) and price points (by ticker and date).
inline constexpr std::array<std::string_view, 10> kStampedLists = {
    "transactions", "bills",     "billPayments", "goals",     "goalContributions",
    "accounts",     "transfers", "holdings",     "snapshots", "priceHistory"};

// A bank-feed import key: `plaid:…`, but not the investment activity keys `plaid:itx:…`.
bool isBankFeedKey(std::string_view key);

// The records of the document as they were before the running change: the stored rows.
class PriorRecords {
public:
  virtual ~PriorRecords() = default;
  // For each of these identities that the list held, the texts of its records with their
  // indices, in list order.
  virtual storage::TextMap<std::vector<std::pair<std::size_t, std::string>>>
  records(std::string_view list, const storage::TextSet& identities) = 0;
  // The texts of all records of the list, in order.
  virtual std::vector<std::string> allRecords(std::string_view list) = 0;
  virtual std::size_t listSize(std::string_view list) = 0;
  // The settings' JSON text; nothing when there are none.
  virtual std::optional<std::string> settings() = 0;
};

class HouseholdFingerprints {
public:
  // Describes `document` from scratch.
  void rebuild(const json::Value& document);
  // Forgets everything: what a change marks is then learnt from the prior records.
  void clear();

  // After a change of the described document: gives `updatedAt` = `now` to every record (and to
  // the settings) whose fingerprint is new or differs, looking only at what `touched` marks, and
  // describes the changed document from then on. Returns the bank-feed keys that were on a
  // transaction or transfer before and are on none now. What is not described yet is read from
  // `prior`; without one, everything must have been described (rebuild).
  std::vector<std::string> update(json::Value& document, const storage::TouchedRecords& touched,
                                  std::string_view now, json::Allocator& allocator,
                                  PriorRecords* prior = nullptr);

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
    bool sized = false;    // `size` is known
    bool complete = false; // every identity of the list has its slot
  };
  using Positions = storage::TextMap<std::vector<json::SizeType>>;

  class KeyCounter;

  void recheckList(std::size_t list, json::Value& records, const storage::TextSet* identities,
                   std::string_view now, json::Allocator& allocator, KeyCounter& keys);
  void learn(std::size_t list, const storage::TextSet* identities, PriorRecords& prior);
  Positions findMarked(std::size_t list, const json::Value& records,
                       const storage::TextSet& identities) const;
  void recheckSettings(json::Value& document, std::string_view now, json::Allocator& allocator);

  std::array<List, kStampedLists.size()> lists_;
  std::optional<std::uint64_t> settings_;
  bool settingsKnown_ = false;
  storage::TextMap<std::uint32_t> bankFeedKeys_; // how many entries carry each key
  bool keysKnown_ = false;                       // bankFeedKeys_ counts every entry
};

} // namespace quorrel::operations
