// The parts of the household the entry forms read: settings, accounts, entries and transfers,
// with the currencies and the locale they are shown in.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::entry {

struct EntryHousehold {
  const json::Value& settings;
  const json::Value& accounts;
  const json::Value& transactions;
  const json::Value& transfers;
  std::string home;    // "USD" when unset
  std::string foreign; // a tracked second currency other than home; empty when none
  std::string locale;  // "en-US" when unset

  bool tracksForeign() const { return !foreign.empty(); }
  // The account with that id, active or not; nullptr when there is none.
  const json::Value* account(std::string_view id) const;
  // The active cash account in the home currency; nullptr when there is none.
  const json::Value* homeCashAccount() const;
};

// The household must outlive the result.
EntryHousehold entryHousehold(const operations::FinanceData& data);

// A record's `currency`, or the home currency when it names none.
std::string currencyOf(const json::Value& record, const EntryHousehold& household);

bool isActiveAccount(const json::Value& account);

} // namespace quorrel::entry
