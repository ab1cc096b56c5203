// One kept reading of the household, replaced when the household changes.
#include "client/money/budgets/figures/household_figures.h"

#include "client/core/json_access.h"
#include "client/home/display/household_currencies.h"

#include <mutex>

namespace quorrel::budgets {
namespace {

// Keeps one set of figures for the whole process and hands the same shared object to callers while
// a small key still matches. The key is two addresses and three list lengths, with 0 for a list
// that is not an array, so checking it reads no records. The mutex guards both the kept key and
// the kept figures.
struct Key {
  const void* document = nullptr;
  const void* settings = nullptr;
  rapidjson::SizeType transactions = 0;
  rapidjson::SizeType bills = 0;
  rapidjson::SizeType payments = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

Key keyOf(const operations::FinanceData& data) {
  const auto size = [](const json::Value& list) { return list.IsArray() ? list.Size() : 0; };
  return {data.document().get(), &data.settings(), size(data.transactions()), size(data.bills()),
          size(data.billPayments())};
}

} // namespace

// Fields initialise in declaration order, so the converter and ledger read the `data` field, not
// the argument; the struct must keep that order.
HouseholdFigures::HouseholdFigures(const operations::FinanceData& household)
    : data(household),
      converter(display::householdMoneyOf(data.document()
                                              ? static_cast<const json::Value&>(*data.document())
                                              : json::emptyObject())),
      ledger(data, converter) {}

std::shared_ptr<const HouseholdFigures> householdFigures(const operations::FinanceData& data) {
  static std::mutex guard;
  static Key keptKey;
  static std::shared_ptr<const HouseholdFigures> kept;
  const Key key = keyOf(data);
  {
    const std::lock_guard lock(guard);
    if (kept && keptKey == key) return kept;
  }
  // Built without the lock, so callers who miss together may each build; the last to store is
  // kept.
  auto fresh = std::make_shared<const HouseholdFigures>(data);
  const std::lock_guard lock(guard);
  keptKey = key;
  kept = fresh;
  return fresh;
}

} // namespace quorrel::budgets
