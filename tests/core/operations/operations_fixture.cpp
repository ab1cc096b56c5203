// The operations test fixture.
#include "tests/core/operations/operations_fixture.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/validation_error.h"

#include <cstdio>
#include <filesystem>
#include <stdlib.h>

namespace quorrel::operations::testing {
namespace {

// Builds the surroundings of an operations test and tears them down again. Operations go through
// the dispatcher into a real store in a temporary directory, while checks read back through a
// second store on that directory. Clock and ids are fixed, so results can be compared as exact
// text.
PinnedClock pinnedNow() {
  std::optional<PinnedClock> clock = pinnedClockFromText("2026-12-15T10:00:00Z");
  return *clock;
}

std::filesystem::path makeDirectory() {
  // mkdtemp writes the chosen name over the six X's, so it needs this writable string, which is
  // then the path returned.
  std::string pattern = ::testing::TempDir() + "quorrel_operations_XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

} // namespace

// The number is written in hexadecimal, so the tenth id ends in 00000000000a. An id takes 36
// characters and a terminator, which fits the 40 bytes.
std::string countedId(int number) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012x", number);
  return text;
}

OperationsTest::OperationsTest()
    : directory_(makeDirectory()), clock_(pinnedNow()), scopedClock_(clock_) {
  // The counted ids are in place before the store and dispatcher are built, and the dispatcher
  // needs the store to exist first.
  setIdSource(&ids_);
  storage_ = std::make_unique<storage::DeviceStorage>(dataDirectory());
  dispatcher_ = std::make_unique<Dispatcher>(*storage_);
}

// Undoes the constructor in reverse: the dispatcher refers to the store, and the id source must be
// unset before ids_ is destroyed. The error code keeps a failed removal from throwing out of the
// destructor.
OperationsTest::~OperationsTest() {
  dispatcher_.reset();
  storage_.reset();
  setIdSource(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// Replaces whole top-level members without merging inside them: loading a settings object discards
// the default settings. Values are copied into the document's allocator because the parsed members
// end with this call.
void OperationsTest::load(std::string_view membersJson) {
  json::Document document = DEFAULT_DB();
  json::Document members = json::parse(membersJson);
  for (auto& entry : members.GetObject())
    json::setMember(document, json::asStringView(entry.name),
                    json::deepCopy(entry.value, document.GetAllocator()), document.GetAllocator());
  storage_->documents().saveDB(document);
}

json::Document OperationsTest::run(std::string_view resource, std::string_view payloadJson) {
  const json::Document payload = json::parse(payloadJson);
  return dispatcher_->dispatch(resource, payload);
}

// Another kind of exception is not caught here and fails the test by itself. An empty field means
// the field is not checked.
void OperationsTest::expectRefused(std::string_view resource, std::string_view payloadJson,
                                   std::string_view message, std::string_view field) {
  const std::string before = storedText();
  try {
    run(resource, payloadJson);
    ADD_FAILURE() << "accepted: " << payloadJson;
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.what(), message);
    if (!field.empty()) {
      EXPECT_EQ(error.field(), field);
    }
  }
  EXPECT_EQ(storedText(), before) << "stored something for " << payloadJson;
}

// A ValidationError fails the test even when its message matches, so its handler stands before the
// general one.
void OperationsTest::expectFailure(std::string_view resource, std::string_view payloadJson,
                                   std::string_view message) {
  const std::string before = storedText();
  try {
    run(resource, payloadJson);
    ADD_FAILURE() << "accepted: " << payloadJson;
  } catch (const ValidationError& error) {
    ADD_FAILURE() << "a validation error: " << error.what();
  } catch (const std::exception& error) {
    EXPECT_EQ(error.what(), message);
  }
  EXPECT_EQ(storedText(), before) << "stored something for " << payloadJson;
}

json::Document OperationsTest::stored() {
  // Through a store of its own, as another program would read the rows.
  storage::DeviceStorage reader(dataDirectory());
  return reader.documents().loadDB();
}

std::string OperationsTest::storedText() {
  return json::stringify(stored());
}

json::Document OperationsTest::member(std::string_view name) {
  json::Document document = stored();
  json::Document copy;
  if (const json::Value* value = json::member(document, name))
    copy.CopyFrom(*value, copy.GetAllocator());
  return copy;
}

// If several entries share the id, the last one is returned.
json::Document OperationsTest::record(std::string_view list, std::string_view id) {
  json::Document document = stored();
  json::Document copy;
  if (const json::Value* records = json::arrayMember(document, list))
    for (const json::Value& entry : records->GetArray())
      if (json::stringMember(entry, "id") == id) copy.CopyFrom(entry, copy.GetAllocator());
  return copy;
}

} // namespace quorrel::operations::testing
