// The in-memory household behind the operation tests, and the check that changes are marked.
#include "tests/core/operations/accounts/operation_fixture.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/operation_context.h"
#include "client/core/storage/record_identity.h"
#include "client/core/validation_error.h"

#include <cstdio>
#include <map>
#include <set>

namespace quorrel::testing {
namespace {

// Runs one operation against a JSON document held in memory and compares the document before and
// after, so a change the operation left unmarked fails the test. The constructor pins the clock,
// installs the id source and loads an empty household. run copies the document, picks the
// operation by resource and leaves the marks, result and dropped attachments in members that the
// next run replaces, so a returned result must be read before then. expectRefused and
// expectFailure go through run and also compare the whole document's text.
PinnedClock fixedClock() {
  // The result is dereferenced at once, so the text has to parse, and its day has to agree with
  // kToday in the header.
  return *pinnedClockFromText("2026-12-15T10:00:00Z");
}

using Texts = std::map<std::string, std::string>;

// Maps each record's identity to its JSON text and appends the identities to order as stored. A
// null or non-array list gives an empty map, so an absent list compares like an empty one.
Texts recordTexts(const json::Value* list, std::string_view name, std::vector<std::string>& order) {
  Texts texts;
  if (!list || !list->IsArray()) return texts;
  for (const json::Value& record : list->GetArray()) {
    const auto identity = storage::recordIdentity(name, record);
    if (!identity) continue;
    texts[*identity] = json::stringify(record);
    order.push_back(*identity);
  }
  return texts;
}

// Every record that was added, changed or removed, and every other member that changed, is
// marked; records that were not marked keep their order.
void expectChangesMarked(const json::Value& before, const json::Value& after,
                         const storage::TouchedRecords& touched) {
  // Names come from both sides, so a member that was added or removed altogether is compared too.
  std::set<std::string> names;
  for (const auto& member : before.GetObject())
    names.insert(member.name.GetString());
  for (const auto& member : after.GetObject())
    names.insert(member.name.GetString());
  for (const std::string& name : names) {
    // Once touchesMember holds for a name, neither its records nor their order are examined.
    if (touched.touchesMember(name)) continue;
    const json::Value* was = json::member(before, name);
    const json::Value* now = json::member(after, name);
    if (!storage::isRecordList(name)) {
      // JSON text is never empty, so "" for a missing side makes an added or removed member
      // differ, even one holding null.
      EXPECT_EQ(was ? json::stringify(*was) : "", now ? json::stringify(*now) : "")
          << "member " << name << " changed without being marked";
      continue;
    }
    std::vector<std::string> orderBefore, orderAfter;
    const Texts textsBefore = recordTexts(was, name, orderBefore);
    const Texts textsAfter = recordTexts(now, name, orderAfter);
    const storage::TextSet* marks = touched.identitiesIn(name);
    // A null set counts every record as unmarked.
    auto isMarked = [&](const std::string& identity) { return marks && marks->contains(identity); };
    std::set<std::string> identities;
    for (const auto& [identity, text] : textsBefore)
      identities.insert(identity);
    for (const auto& [identity, text] : textsAfter)
      identities.insert(identity);
    for (const std::string& identity : identities) {
      const auto wasText = textsBefore.find(identity);
      const auto nowText = textsAfter.find(identity);
      // A record found on one side only is not the same, so additions and removals need a mark
      // just as edits do.
      const bool same = wasText != textsBefore.end() && nowText != textsAfter.end() &&
                        wasText->second == nowText->second;
      if (!same) {
        EXPECT_TRUE(isMarked(identity)) << name << " record " << identity << " not marked";
      }
    }
    // Marked records are left out before the orders are compared. With b marked, a, b, c becoming
    // a, c, b leaves a, c on both sides and passes, while c, a, b gives c, a and fails.
    std::vector<std::string> keptBefore, keptAfter;
    for (const std::string& identity : orderBefore)
      if (!isMarked(identity) && textsAfter.contains(identity)) keptBefore.push_back(identity);
    for (const std::string& identity : orderAfter)
      if (!isMarked(identity)) keptAfter.push_back(identity);
    EXPECT_EQ(keptBefore, keptAfter) << name << " records moved without being marked";
  }
}

void dispatch(Resource resource, std::string_view op, operations::OperationContext& context) {
  switch (resource) {
  case Resource::Accounts:
    operations::runAccountOperation(op, context);
    return;
  case Resource::Holdings:
    operations::runHoldingOperation(op, context);
    return;
  case Resource::Prices:
    operations::runPriceOperation(op, context);
    return;
  }
}

} // namespace

std::string countedId(int number) {
  char text[40];
  // Pads to twelve digits: 1 ends in 000000000001. The text is 36 characters, which fits the
  // buffer with its terminator.
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
  return text;
}

// The class declares clock_ before scopedClock_, so the clock is built before the scope that takes
// it; ids_ is built before this body hands out its address.
OperationTest::OperationTest() : clock_(fixedClock()), scopedClock_(clock_) {
  setIdSource(&ids_);
  load("{}");
}

OperationTest::~OperationTest() {
  // ids_ dies with the fixture, so the global pointer to it is cleared first; the roles are
  // cleared so that none set by a test reach the next.
  setIdSource(nullptr);
  operations::setHouseholdRoles(std::nullopt);
}

void OperationTest::load(std::string_view documentJson) {
  document_ = json::parse(documentJson);
  // Taken after the assignment, because assigning a parsed document also replaces the allocator.
  json::Allocator& allocator = document_.GetAllocator();
  if (!json::objectMember(document_, "settings"))
    json::setMember(document_, "settings",
                    json::deepCopy(json::parse(R"({"homeCurrency":"USD"})"), allocator), allocator);
  for (std::string_view name : kDocumentLists)
    if (!json::arrayMember(document_, name))
      json::setMember(document_, name, json::Value(rapidjson::kArrayType), allocator);
}

const json::Value& OperationTest::run(Resource resource, std::string_view payloadJson,
                                      std::string_view userKey) {
  const json::Document payload = json::parse(payloadJson);
  json::Document before;
  // A deep copy with its own allocator, so edits to document_ do not show in it.
  before.CopyFrom(document_, before.GetAllocator());
  touched_ = storage::TouchedRecords();
  result_ = json::Document();
  result_.SetObject();
  operations::OperationContext context{document_, touched_, payload, std::string(userKey),
                                       result_,   {},       false};
  // If the operation throws, nothing below runs: the marks go unchecked and dropped_ keeps its
  // earlier value.
  dispatch(resource, json::stringMember(payload, "op"), context);
  dropped_ = context.droppedAttachments;
  expectChangesMarked(before, document_, touched_);
  return result_;
}

void OperationTest::expectRefused(Resource resource, std::string_view payloadJson,
                                  std::string_view message, std::string_view userKey) {
  const std::string before = json::stringify(document_);
  try {
    run(resource, payloadJson, userKey);
    // Records the failure without leaving the function, so the document comparison below still
    // runs.
    ADD_FAILURE() << "accepted: " << payloadJson;
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.what(), message) << payloadJson;
  }
  EXPECT_EQ(json::stringify(document_), before) << "changed by a refused " << payloadJson;
}

void OperationTest::expectFailure(Resource resource, std::string_view payloadJson,
                                  std::string_view message) {
  const std::string before = json::stringify(document_);
  try {
    run(resource, payloadJson);
    ADD_FAILURE() << "accepted: " << payloadJson;
  } catch (const ValidationError& error) {
    // A ValidationError fails here even with the expected message, since this check is for the
    // other kind of error.
    ADD_FAILURE() << "shown as it stands: " << error.what();
  } catch (const std::exception& error) {
    EXPECT_EQ(error.what(), message);
  }
  EXPECT_EQ(json::stringify(document_), before);
}

const json::Value& OperationTest::list(std::string_view name) const {
  static const json::Value empty(rapidjson::kArrayType);
  const json::Value* found = json::arrayMember(document_, name);
  return found ? *found : empty;
}

const json::Value& OperationTest::record(std::string_view listName, std::string_view id) const {
  for (const json::Value& stored : list(listName).GetArray())
    if (json::stringMember(stored, "id") == id) return stored;
  // The failure does not stop the test, so an empty object is returned for the caller to go on
  // with.
  ADD_FAILURE() << listName << " has no " << id;
  static const json::Value missing(rapidjson::kObjectType);
  return missing;
}

bool OperationTest::has(std::string_view listName, std::string_view id) const {
  for (const json::Value& stored : list(listName).GetArray())
    if (json::stringMember(stored, "id") == id) return true;
  return false;
}

double OperationTest::balance(std::string_view accountId) const {
  return operations::accountBalance(document_, record("accounts", accountId));
}

std::string OperationTest::text(const json::Value& value) {
  return json::stringify(value);
}

std::string OperationTest::text(std::string_view listName, std::string_view id) const {
  return json::stringify(record(listName, id));
}

} // namespace quorrel::testing
