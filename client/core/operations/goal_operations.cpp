// The `goals` resource: goals made, replaced and archived, and contributions to them.
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/entry_batches.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/validators/validators.h"

#include <string>

namespace quorrel::operations {
namespace {

// Carries out goal operations on the working document: runGoalOperation picks a function by name,
// which validates the payload, changes the goals or contributions list and in most cases puts the
// stored record in the result. Validation and look-ups come before the first write, so a refused
// request leaves the lists alone. Records changed in place are marked by hand with markRecord,
// while additions and removals go through the shared helpers.
json::Value validate(OperationContext& context) {
  return validateGoal(context.payload, settingsOf(context.document),
                      listOf(context.document, "accounts"), context.allocator());
}

json::Value& storedGoal(OperationContext& context, std::string_view id) {
  // The id is looked up in the writable list, since callers change the goal through the returned
  // reference. A missing goal ends the operation here, so they need no null check.
  json::Value* goal = findById(writableList(context, "goals"), id);
  if (!goal) failMissingRecord("Goal not found.");
  return *goal;
}

void create(OperationContext& context) {
  json::Value clean = validate(context);
  // The id and `createdAt` are added by storeNewEntry; the payload's clean fields carry neither on
  // their own account.
  setResult(context, "goal", storeNewEntry(context, "goals", clean, nowTimestamp()));
}

// The clean record takes the goal's place with its `id` and `createdAt`; without an account the
// earmarked portion goes too. The stored `updatedAt` is carried over, so a save that changes
// nothing keeps its stamp.
void update(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "goal");
  json::Value clean = validate(context);
  json::Value& stored = storedGoal(context, id);
  auto& allocator = context.allocator();
  // The replacement is built from the payload's clean fields alone, so a field the payload leaves
  // out is gone from the goal unless it is copied over below.
  json::Value replacement = recordWithId(id, clean, allocator);
  if (!json::member(replacement, "accountId")) json::removeMember(replacement, "accountPortion");
  // Both stamps are copied while `stored` still holds the old goal; a stamp the old goal lacks is
  // simply not set.
  for (std::string_view kept : {"createdAt", "updatedAt"})
    if (const json::Value* value = json::member(stored, kept))
      json::setMember(replacement, kept, json::deepCopy(*value, allocator), allocator);
  markRecord(context, "goals", stored);
  // Moving into the reference keeps the goal at its place in the list.
  stored = std::move(replacement);
  setResult(context, "goal", stored);
}

void archive(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "goal");
  json::Value& stored = storedGoal(context, id);
  markRecord(context, "goals", stored);
  // Deleting a goal only switches `active` off: the record stays in the list, and so do its
  // contributions.
  json::setMemberBool(stored, "active", false, context.allocator());
}

// An archived goal still takes contributions; one that is not there does not.
void addContribution(OperationContext& context) {
  json::Value clean =
      validateContribution(context.payload, settingsOf(context.document), context.allocator());
  // The goal is checked by id alone, without a look at `active`. The error names the `goalId`
  // field, unlike the missing-record failure used for goals and contributions addressed directly.
  if (!findById(listOf(context.document, "goals"), json::stringMember(clean, "goalId")))
    throw ValidationError("That goal does not exist.", "goalId");
  const json::Value& stored =
      appendRecord(context, "goalContributions", recordWithId(newId(), clean, context.allocator()));
  setResult(context, "contribution", stored);
}

void deleteContribution(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "contribution");
  // The contribution is removed for good, in contrast to a goal; a count of zero means that no
  // record had this id.
  const std::size_t removed =
      removeRecords(context, "goalContributions",
                    [&](const json::Value& c) { return json::stringMember(c, "id") == id; });
  if (removed == 0) failMissingRecord("Contribution not found.");
}

} // namespace

void runGoalOperation(std::string_view op, OperationContext& context) {
  if (op == "create") return create(context);
  if (op == "update") return update(context);
  if (op == "delete") return archive(context);
  if (op == "addContribution") return addContribution(context);
  if (op == "deleteContribution") return deleteContribution(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
