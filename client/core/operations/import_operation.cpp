// The `import` resource: a statement's entries and transfers stored in one change, superseded
// entries removed, and the account optionally reconciled to the statement's balance.
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/entry_batches.h"
#include "client/core/operations/operation_limits.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/operations/transaction_edits.h"
#include "client/core/validators/validators.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// Checks an import payload against the limits and validates all its drafts, and only then changes
// the document. runImportOperation stores the entries, removes the superseded transactions and
// reconciles the account, in that order, since each step works on the document the one before it
// left. The steps share the OperationContext, which carries the document, the touched records and
// the result. A refusal made here is thrown as a ValidationError, whose text postMutation returns
// as the outcome's message.
[[noreturn]] void refuse(const std::string& message) {
  throw ValidationError(message);
}

// The count covers transactions and transfers together, and a count equal to the limit still
// passes. The document is needed only for the locale in which the message groups its numbers.
void checkEntryCount(std::size_t count, const json::Value& document) {
  if (count <= kEntriesPerOperation) return;
  const std::string locale = householdLocale(document);
  refuse("That import has " + groupedNumber(static_cast<double>(count), locale) +
         " transactions, over the " +
         groupedNumber(static_cast<double>(kEntriesPerOperation), locale) +
         " limit for one import. Split it into smaller files.");
}

// The UTF-8 size of the JSON text of {drafts, transferDrafts}.
void checkSize(const json::Value& payload) {
  // The text is rebuilt from the two lists alone, so superseded ids and the reconcile request do
  // not count towards the limit.
  std::string text = "{";
  for (std::string_view key : {"drafts", "transferDrafts"}) {
    const json::Value* value = json::member(payload, key);
    if (!value) continue;
    // A size above 1 means that a member already follows the brace. With only transferDrafts
    // present the text is still the bare brace here, so no comma is written.
    if (text.size() > 1) text += ',';
    json::appendQuoted(text, key);
    text += ':';
    json::appendStringified(text, *value);
  }
  text += '}';
  if (text.size() > kUploadBytesLimit)
    refuse(sizeMessage("import", text.size(), kUploadBytesLimit));
}

// One empty array lives as long as the program, so the returned reference stays valid. Passing it
// to validateTransaction means that no categorising or other household rules are handed over with
// the drafts.
const json::Value& noRules() {
  static const json::Value rules(rapidjson::kArrayType);
  return rules;
}

// Returns how many transactions were really removed, which can be fewer than the ids given: ids
// that are not strings or match nothing are passed over.
std::size_t removeSuperseded(OperationContext& context) {
  const json::Value* ids = payloadList(context.payload, "supersededTransactionIds");
  if (!ids) return 0;
  std::size_t removed = 0;
  for (const json::Value& id : ids->GetArray()) {
    if (!id.IsString()) continue;
    // The index is looked up afresh for each id because a removal shifts the positions behind it.
    // An id listed twice is found once and counted once.
    if (const auto index = transactionIndex(context.document, json::asStringView(id))) {
      removeTransactionAt(context, *index);
      ++removed;
    }
  }
  return removed;
}

// Reconciles the account as the accounts resource's `reconcile` does.
void reconcile(OperationContext& context, const json::Value& request) {
  const std::string_view accountId = json::stringMember(request, "accountId");
  if (!findById(listOf(context.document, "accounts"), accountId))
    refuse("Reconcile: unknown account.");
  const std::optional<double> balance = json::numberMember(request, "balance");
  if (!balance || !std::isfinite(*balance)) refuse("Reconcile: a numeric balance is required.");
  const std::string_view date = json::stringMember(request, "date");
  if (!isValidDate(date)) refuse("Reconcile: a valid date is required.");

  // The request is rewritten in the shape the accounts operation reads: accountId becomes `id` and
  // date becomes `asOf`.
  json::Document payload(rapidjson::kObjectType);
  auto& allocator = payload.GetAllocator();
  json::setMember(payload, "op", "reconcile", allocator);
  json::setMember(payload, "id", accountId, allocator);
  json::setMember(payload, "balance", *balance, allocator);
  json::setMember(payload, "asOf", date, allocator);
  json::Document result(rapidjson::kObjectType);
  // The step shares the document and the touched records, so its changes belong to this import,
  // but it has its own result, which keeps its members out of the import's result.
  OperationContext step{context.document, context.touched, payload, context.userKey, result};
  runAccountOperation("reconcile", step);
  // The step collects dropped attachments in its own list, which ends with this function, so they
  // must be carried over to the import's context.
  context.droppedAttachments.insert(context.droppedAttachments.end(),
                                    step.droppedAttachments.begin(), step.droppedAttachments.end());
}

} // namespace

void runImportOperation(std::string_view, OperationContext& context) {
  const json::Value& payload = context.payload;
  const json::Value* drafts = payloadList(payload, "drafts");
  const json::Value* transferDrafts = payloadList(payload, "transferDrafts");
  const json::Value* reconcileRequest = json::objectMember(payload, "reconcile");
  // Superseded ids alone do not count as work: such a payload returns here with nothing removed,
  // and `reconciled` and `superseded` are not set.
  if (sizeOf(drafts) == 0 && sizeOf(transferDrafts) == 0 && !reconcileRequest) {
    setResultNumber(context, "created", 0);
    setResultNumber(context, "skipped", 0);
    return;
  }
  const std::size_t validated = sizeOf(drafts) + sizeOf(transferDrafts);
  checkEntryCount(validated, context.document);
  checkSize(payload);
  if (reconcileRequest) {
    const json::Value* account = findById(listOf(context.document, "accounts"),
                                          json::stringMember(*reconcileRequest, "accountId"));
    // An unknown account passes this check and is refused later by reconcile(). The check stands
    // before validation and storing, so a person without the right to edit the account is turned
    // away before anything changes.
    if (account && !canEditAccount(*account, context.userKey))
      refuse("Only the person who added this account can reconcile it. Import without "
             "reconciling instead.");
  }

  const json::Value& settings = settingsOf(context.document);
  const json::Value& accounts = listOf(context.document, "accounts");
  // All drafts are validated into these vectors before the first is stored, so a draft that throws
  // leaves the document's lists as they were.
  std::vector<json::Value> entries;
  std::vector<json::Value> transfers;
  if (drafts)
    for (const json::Value& draft : drafts->GetArray())
      entries.push_back(
          validateTransaction(draft, settings, accounts, noRules(), context.allocator()));
  if (transferDrafts)
    for (const json::Value& draft : transferDrafts->GetArray())
      transfers.push_back(validateTransfer(draft, settings, accounts, context.allocator()));

  // Taken once, so the transactions and transfers of one import carry the same creation time.
  const std::string createdAt = nowTimestamp();
  const std::size_t created =
      storeEntries(context, EntryList::Transactions, entries, createdAt).size() +
      storeEntries(context, EntryList::Transfers, transfers, createdAt).size();
  const std::size_t superseded = removeSuperseded(context);
  // Runs last so that the balance is reconciled against the list with the new entries in and the
  // superseded ones out.
  if (reconcileRequest) reconcile(context, *reconcileRequest);

  setResultNumber(context, "created", static_cast<double>(created));
  // Whatever was validated but not stored counts as skipped: 12 drafts with 9 stored give 3. The
  // subtraction is unsigned, so created must not exceed validated.
  setResultNumber(context, "skipped", static_cast<double>(validated - created));
  json::setMember(context.result, "reconciled", json::Value(reconcileRequest != nullptr),
                  context.resultAllocator());
  setResultNumber(context, "superseded", static_cast<double>(superseded));
}

} // namespace quorrel::operations
