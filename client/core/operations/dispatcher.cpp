// Routing operations to their resources inside the change wrapper.
#include "client/core/operations/dispatcher.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/resources.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorrel::operations {
namespace {

using Run = void (*)(std::string_view op, OperationContext& context);

// Adding a resource takes a new row here and a matching array size; canDispatch and dispatch both
// read this table.
constexpr std::array<std::pair<std::string_view, Run>, 13> kResources = {{
    {"transactions", runTransactionOperation},
    {"goals", runGoalOperation},
    {"bills", runBillOperation},
    {"accounts", runAccountOperation},
    {"holdings", runHoldingOperation},
    {"prices", runPriceOperation},
    {"settings", runSettingsOperation},
    {"rules", runRuleOperation},
    {"payees", runPayeeOperation},
    {"scenarios", runScenarioOperation},
    {"events", runEventOperation},
    {"import", runImportOperation},
    {"data", runDataOperation},
}};

// Names are matched exactly, by walking the table; nullptr stands for an unknown resource.
Run resourceRunner(std::string_view resource) {
  for (const auto& [name, run] : kResources)
    if (name == resource) return run;
  return nullptr;
}

} // namespace

bool canDispatch(std::string_view resource) {
  return resourceRunner(resource) != nullptr;
}

Dispatcher::Dispatcher(storage::DeviceStorage& storage)
    : storage_(storage), changes_(storage.documents()) {}

json::Document Dispatcher::dispatch(std::string_view resource, const json::Value& payload) {
  // The resource is resolved before the change starts, so an unknown name throws without touching
  // the document.
  const Run run = resourceRunner(resource);
  if (!run) throw std::runtime_error("Unknown resource: " + std::string(resource) + ".");
  const std::string op(json::stringMember(payload, "op"));
  // The user key and the time are read once, outside the callback, so a repeated attempt works
  // with the same values.
  const std::string userKey = currentUserKey();
  const std::string now = nowTimestamp();

  json::Document result(rapidjson::kObjectType);
  std::vector<std::string> dropped;
  changes_.run(now, [&](json::Document& document, storage::TouchedRecords& touched) {
    // A failed attempt leaves nothing behind in the result.
    result.SetObject();
    result.AddMember("ok", true, result.GetAllocator());
    // A context is built for each attempt, so flags and dropped attachments from an earlier one do
    // not carry over.
    OperationContext context{document, touched, payload, userKey, result};
    run(op, context);
    // Assigning, not appending, leaves only the last attempt's attachments in `dropped`.
    dropped = std::move(context.droppedAttachments);
    return context.replacesDocument ? ChangeKind::Replace : ChangeKind::Edit;
  });
  // This runs only when the change has gone through: if changes_.run throws, the line is skipped
  // and the attachments stay with the document that still refers to them.
  storage::deleteAttachmentRefs(storage_.attachments(), dropped);
  return result;
}

} // namespace quorrel::operations
