// The success messages of the operations, and the summaries built from their results.
#include "client/web/mutation_messages.h"

#include "client/core/json_access.h"

#include <array>
#include <cmath>

namespace quorrel::web {

namespace {

// Turns a finished operation into the sentence shown to the user. successMessage first tries the
// cases whose wording depends on the result or on the earlier state, then looks up the resource
// and op in a fixed table; a pair found in neither gives no message. The summaries read their
// numbers from the result through count and pick singular or plural through counted.
// mutationBefore has to run while the entry to be deleted is still in the list, and its answer is
// passed to successMessage afterwards.
struct Message {
  std::string_view resource;
  std::string_view op;
  std::string_view text;
};

// The size must equal the number of rows. A larger one would compile and leave rows of empty
// strings at the end, which would match an empty resource with an empty op and return an empty
// message.
constexpr std::array<Message, 45> kMessages{{
    {"transactions", "create", "Transaction added."},
    {"transactions", "update", "Transaction updated."},
    {"transactions", "delete", "Transaction deleted."},
    {"transactions", "confirm", "Transaction confirmed."},
    {"transactions", "itemize", "Added to reconciliation."},
    {"transactions", "reitemize", "Reconciliation updated."},
    {"transactions", "unitemize", "Removed from reconciliation."},
    {"bills", "create", "Bill added."},
    {"bills", "update", "Bill updated."},
    {"bills", "delete", "Bill archived."},
    {"bills", "setOccurrence", "Occurrence updated."},
    {"goals", "create", "Goal added."},
    {"goals", "update", "Goal updated."},
    {"goals", "delete", "Goal archived."},
    {"goals", "addContribution", "Contribution added."},
    {"goals", "deleteContribution", "Contribution removed."},
    {"scenarios", "save", "Scenarios saved."},
    {"rules", "save", "Rules saved."},
    {"accounts", "create", "Account added."},
    {"accounts", "update", "Account updated."},
    {"accounts", "delete", "Account deleted."},
    {"accounts", "archive", "Account archived."},
    {"accounts", "unarchive", "Account restored."},
    {"accounts", "reconcile", "Account reconciled."},
    {"accounts", "reReconcile", "Account re-reconciled."},
    {"accounts", "reconcileCash", "Cash reconciled."},
    {"accounts", "setValuePoint", "Value recorded."},
    {"accounts", "removeValuePoint", "Value removed."},
    {"accounts", "sellAsset", "Sale recorded."},
    {"accounts", "addTransfer", "Transfer logged."},
    {"accounts", "deleteTransfer", "Transfer removed."},
    {"accounts", "linkPlaid", "Account updated."},
    {"accounts", "unlinkPlaid", "Account updated."},
    {"accounts", "createFromPlaid", "Account added."},
    {"holdings", "create", "Holding added."},
    {"holdings", "update", "Holding updated."},
    {"holdings", "delete", "Holding archived."},
    {"holdings", "setSharePoint", "Shares recorded."},
    {"holdings", "removeSharePoint", "Share entry removed."},
    {"holdings", "sell", "Sale recorded."},
    {"holdings", "buy", "Purchase recorded."},
    {"holdings", "editTrade", "Trade updated."},
    {"holdings", "deleteTrade", "Trade removed."},
    {"prices", "upsert", "Price saved."},
    {"prices", "delete", "Price removed."},
}};

// A missing or non-finite member counts as 0, so a summary can be built from a result that lacks
// the field. A fraction is cut towards zero: 3.9 becomes 3.
long long count(const json::Value& result, std::string_view key) {
  const std::optional<double> value = json::numberMember(result, key);
  return value && std::isfinite(*value) ? static_cast<long long>(*value) : 0;
}

// Only exactly 1 takes the singular, so zero reads "0 transactions".
std::string counted(long long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "Updated 3 transactions.", "Updated 1 transaction.", or the message for none.
std::string updatedSummary(const json::Value& result, std::string_view none) {
  const long long updated = count(result, "updated");
  // A result without "updated" also lands here, because count gives 0 for it, and the user reads
  // the caller's sentence for no matches.
  if (updated == 0) return std::string(none);
  return "Updated " + counted(updated, "transaction", "transactions") + ".";
}

// "Imported 12 transactions · 2 duplicates skipped · balance reconciled."
std::string importSummary(const json::Value& result) {
  const long long created = count(result, "created");
  const long long skipped = count(result, "skipped");
  const bool reconciled = json::isTrue(result, "reconciled");
  std::string summary;
  auto add = [&](const std::string& part) {
    if (!summary.empty()) summary += " · ";
    summary += part;
  };
  // The import count is left out only when nothing was created and the balance was reconciled.
  // Otherwise it stays even at zero: created 0, skipped 3 and not reconciled gives "Imported 0
  // transactions · 3 duplicates skipped." So at least one part is added whatever the result holds.
  if (created > 0 || !reconciled)
    add("imported " + counted(created, "transaction", "transactions"));
  if (skipped > 0) add(counted(skipped, "duplicate", "duplicates") + " skipped");
  if (reconciled) add("balance reconciled");
  summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
  return summary + ".";
}

std::string holdingsImportSummary(const json::Value& result) {
  // New and updated counts are named even when zero, the archived count only when positive: 2
  // created, 0 updated and 1 archived gives "Imported 2 new, updated 0, archived 1."
  std::string summary = "Imported " + std::to_string(count(result, "created")) + " new, updated " +
                        std::to_string(count(result, "updated"));
  if (const long long archived = count(result, "archived"); archived > 0)
    summary += ", archived " + std::to_string(archived);
  return summary + ".";
}

std::string restoreSummary(const json::Value& result) {
  return "Restored " + counted(count(result, "accounts"), "account", "accounts") + " and " +
         counted(count(result, "transactions"), "transaction", "transactions") + ".";
}

} // namespace

std::optional<std::string> successMessage(std::string_view resource, const json::Value& payload,
                                          const json::Value& result, const MutationBefore& before) {
  // Settings and imports are decided by the resource alone, before the op is read, so their
  // payload needs no op.
  if (resource == "settings") return "Settings saved.";
  if (resource == "import") return importSummary(result);
  const std::string_view op = json::stringMember(payload, "op");
  // This has to come before the table lookup, whose row for the same pair would answer
  // "Transaction deleted." for a rejected pending entry too.
  if (resource == "transactions" && op == "delete" && before.deletesPendingEntry)
    return "Pending transaction rejected.";
  if (resource == "rules" && op == "backfill")
    return updatedSummary(result, "No existing transactions matched your rules.");
  if (resource == "payees" && op == "merge")
    return updatedSummary(result, "No transactions matched those payees.");
  if (resource == "holdings" && op == "import") return holdingsImportSummary(result);
  if (resource == "data" && op == "restore") return restoreSummary(result);
  if (resource == "data" && op == "clearDemo") {
    // A result without a true "cleared" gives no message, so the user is not told that demo data
    // went away when the result does not say so.
    if (!json::isTrue(result, "cleared")) return std::nullopt;
    return "Demo data cleared. The tracker is now yours.";
  }
  // Both strings must match exactly, including case. The first match wins, so a second row for the
  // same pair would never be used.
  for (const Message& message : kMessages)
    if (message.resource == resource && message.op == op) return std::string(message.text);
  return std::nullopt;
}

MutationBefore mutationBefore(std::string_view resource, const json::Value& payload,
                              const json::Value& transactions) {
  MutationBefore before;
  // Other operations keep the default of false, as does a transaction list that is not an array,
  // and the message then falls back to the table's wording.
  if (resource != "transactions" || json::stringMember(payload, "op") != "delete" ||
      !transactions.IsArray())
    return before;
  const std::string_view id = json::stringMember(payload, "id");
  for (const json::Value& entry : transactions.GetArray())
    if (entry.IsObject() && json::stringMember(entry, "id") == id) {
      // The search ends at the first entry with this id. If none has it, the flag stays false and
      // the deletion is reported as an ordinary one.
      before.deletesPendingEntry = json::isTrue(entry, "pending");
      break;
    }
  return before;
}

} // namespace quorrel::web
