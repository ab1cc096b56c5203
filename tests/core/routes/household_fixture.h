// A household in a data directory of its own, with the client's pieces around it: the
// dispatcher, the shared household, the mutation entry point and a settings writer over it, and
// a pinned clock.
#pragma once

#include "client/core/clock.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/shared_household.h"
#include "client/core/routes/settings_writer.h"
#include "client/core/storage/device_storage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace quorrel::routes::testing {

// A household document: the empty one with these members (a JSON object) put over it.
inline json::Document householdDocument(std::string_view membersJson = "{}") {
  json::Document document = DEFAULT_DB();
  const json::Document members = json::parse(membersJson);
  for (const auto& entry : members.GetObject())
    json::setMember(document, json::asStringView(entry.name),
                    json::deepCopy(entry.value, document.GetAllocator()), document.GetAllocator());
  return document;
}

inline operations::FinanceData household(std::string_view membersJson = "{}") {
  return operations::toFinanceData(
      std::make_shared<const json::Document>(householdDocument(membersJson)), "local");
}

// The events handed to the activity log, as "kind/code route".
class RecordedActivity final : public operations::ActivityLog {
public:
  void recordMutation(std::string_view code) override {
    events.push_back("mutation/" + std::string(code));
  }
  void recordEvent(std::string_view kind, std::string_view code, std::string_view route) override {
    events.push_back(std::string(kind) + "/" + std::string(code) +
                     (route.empty() ? "" : " " + std::string(route)));
  }
  std::vector<std::string> events;
};

// Counts the writes and can refuse them, to see what is written and what is tried again.
class CountingWriter final : public SettingsWriter {
public:
  explicit CountingWriter(SettingsWriter& next) : next_(next) {}
  bool writeSettings(const json::Value& patch) override {
    patches.push_back(json::stringify(patch));
    return !failing && next_.writeSettings(patch);
  }
  std::vector<std::string> patches;
  bool failing = false;

private:
  SettingsWriter& next_;
};

class HouseholdTest : public ::testing::Test {
protected:
  // 2026-12-15, 10:00 UTC, in a zone one hour east.
  static constexpr std::int64_t kNow = 1'797'328'800'000;
  static constexpr std::int64_t kDay = 86'400'000;

  HouseholdTest() : clock_(kNow, 60), scopedClock_(clock_) {
    std::string pattern = ::testing::TempDir() + "quorrel_routes_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    storage_ = std::make_unique<storage::DeviceStorage>(directory_ / "data");
    dispatcher_ = std::make_unique<operations::Dispatcher>(*storage_);
    mutations_ = std::make_unique<operations::Mutations>(*dispatcher_, storage_->documents(),
                                                         household_, activity_, sync_);
    mutationWriter_ = std::make_unique<MutationSettingsWriter>(*mutations_);
    writer_ = std::make_unique<CountingWriter>(*mutationWriter_);
    operations::setCurrentUserKey("");
  }
  ~HouseholdTest() override {
    writer_.reset();
    mutationWriter_.reset();
    mutations_.reset();
    dispatcher_.reset();
    storage_.reset();
    operations::setCurrentUserKey("");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Stores the household and fills the shared household from it.
  void store(std::string_view membersJson) {
    storage_->documents().saveDB(householdDocument(membersJson));
    refill();
  }
  void refill() {
    household_.fill(operations::toFinanceData(storage_->documents().loadShared(),
                                              operations::currentUserKey()));
  }
  // The person's view of the stored settings.
  json::Document settings() {
    json::Document view;
    json::copyInto(view, operations::toFinanceData(storage_->documents().loadShared(),
                                                   operations::currentUserKey())
                             .settings());
    return view;
  }
  std::string setting(std::string_view key) {
    const json::Document view = settings();
    const json::Value* value = json::member(view, key);
    return value ? json::stringify(*value) : "(absent)";
  }

  std::filesystem::path directory_;
  PinnedClock clock_;
  ScopedClock scopedClock_;
  std::unique_ptr<storage::DeviceStorage> storage_;
  std::unique_ptr<operations::Dispatcher> dispatcher_;
  operations::SharedHousehold household_;
  RecordedActivity activity_;
  operations::NoSync sync_;
  std::unique_ptr<operations::Mutations> mutations_;
  std::unique_ptr<MutationSettingsWriter> mutationWriter_;
  std::unique_ptr<CountingWriter> writer_;
};

} // namespace quorrel::routes::testing
