// A small household in memory with a pinned clock and counted ids, and a way to run one account,
// holding or price operation on it that also checks every change it made was marked.
#pragma once

#include "client/core/clock.h"
#include "client/core/ids.h"
#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::testing {

enum class Resource { Accounts, Holdings, Prices };

// Today for every test: 2026-12-15, 10:00 UTC.
inline constexpr std::string_view kToday = "2026-12-15";
// The ids the counted id source hands out, in order.
std::string countedId(int number);

class OperationTest : public ::testing::Test {
protected:
  OperationTest();
  ~OperationTest() override;

  // The household: `settings` and the nine lists default to USD and empty lists.
  void load(std::string_view documentJson);

  // Runs the operation as `userKey`; the result members, or a failure as thrown.
  const json::Value& run(Resource resource, std::string_view payloadJson,
                         std::string_view userKey = "local");
  // The operation fails with a ValidationError of that message, and the household is unchanged.
  void expectRefused(Resource resource, std::string_view payloadJson, std::string_view message,
                     std::string_view userKey = "local");
  // The operation fails with another error of that message (shown as "Something went wrong.").
  void expectFailure(Resource resource, std::string_view payloadJson, std::string_view message);

  const json::Value& list(std::string_view name) const;
  // The record of that id; fails the test when it is absent.
  const json::Value& record(std::string_view listName, std::string_view id) const;
  bool has(std::string_view listName, std::string_view id) const;
  double balance(std::string_view accountId) const;
  // The JSON text of a value, for compact comparisons.
  static std::string text(const json::Value& value);
  std::string text(std::string_view listName, std::string_view id) const;

  json::Document document_;
  storage::TouchedRecords touched_;
  json::Document result_;
  std::vector<std::string> dropped_;

private:
  PinnedClock clock_;
  ScopedClock scopedClock_;
  SequentialIdSource ids_;
};

} // namespace quorrel::testing
