// A household in a data directory of its own, with a pinned clock and counted ids, and ways to
// run operations on it through the dispatcher and look at what was stored.
#pragma once

#include "client/core/clock.h"
#include "client/core/ids.h"
#include "client/core/json.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/storage/device_storage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace quorrel::operations::testing {

// Now for every test: 2026-12-15, 10:00 UTC.
inline constexpr std::string_view kNow = "2026-12-15T10:00:00.000Z";
inline constexpr std::string_view kToday = "2026-12-15";
// The ids the counted id source hands out, in order (1 for the first).
std::string countedId(int number);

class OperationsTest : public ::testing::Test {
protected:
  OperationsTest();
  ~OperationsTest() override;

  // Stores a household: the empty document with these members (a JSON object) put over it.
  void load(std::string_view membersJson);

  // Runs the operation; the result, or a failure as thrown.
  json::Document run(std::string_view resource, std::string_view payloadJson);
  // Fails with a ValidationError of that message (and field, when given); nothing is stored.
  void expectRefused(std::string_view resource, std::string_view payloadJson,
                     std::string_view message, std::string_view field = {});
  // Fails with another error of that message; nothing is stored.
  void expectFailure(std::string_view resource, std::string_view payloadJson,
                     std::string_view message);

  // The working document as stored.
  json::Document stored();
  std::string storedText();
  // A member of the stored document (a copy), null when absent.
  json::Document member(std::string_view name);
  // The stored record of that id in the list; a null document when absent.
  json::Document record(std::string_view list, std::string_view id);

  static std::string text(const json::Value& value) { return json::stringify(value); }

  void moveClock(std::int64_t milliseconds) { clock_.advance(milliseconds); }

  std::filesystem::path dataDirectory() const { return directory_ / "data"; }
  storage::DeviceStorage& storage() { return *storage_; }
  Dispatcher& dispatcher() { return *dispatcher_; }

private:
  std::filesystem::path directory_;
  PinnedClock clock_;
  ScopedClock scopedClock_;
  SequentialIdSource ids_;
  std::unique_ptr<storage::DeviceStorage> storage_;
  std::unique_ptr<Dispatcher> dispatcher_;
};

} // namespace quorrel::operations::testing
