// The resources and operations of `quorrel op`, with a payload example each.
#include "client/cli/operation_catalogue.h"

#include <array>

namespace quorrel::cli {
namespace {

// Keeps the resources, their operations and an example payload in one constant table and offers it
// in two forms: a span for code and a laid-out text for the help. The order of the rows is the
// order of the text. The table only describes; no code here checks its names or payloads. The row
// count is part of the array's type, so a new row needs a higher number, and a number too high
// would add blank entries at the end.
constexpr std::array<ResourceEntry, 13> kCatalogue = {{
    {"transactions", "create update delete confirm createBatch itemize reitemize unitemize",
     R"({"op":"create","type":"payment","method":"card","date":"2026-12-15","amount":"12.50","category":"groceries","payee":"Corner Shop"})"},
    {"goals", "create update delete addContribution deleteContribution",
     R"({"op":"create","name":"Holiday","target":1500,"targetDate":"2027-07-01"})"},
    {"bills", "create update delete setOccurrence",
     R"({"op":"create","name":"Rent","amount":950,"frequency":"monthly","startDate":"2027-01-01","category":"rent"})"},
    {"accounts",
     "create update delete archive unarchive reconcile reReconcile reconcileCash setValuePoint "
     "removeValuePoint sellAsset addTransfer deleteTransfer",
     R"({"op":"create","name":"Everyday","kind":"bank","openingBalance":1200,"currency":"USD"})"},
    {"holdings",
     "create update delete setSharePoint removeSharePoint sell buy editTrade deleteTrade import",
     R"({"op":"create","kind":"security","accountId":"BROKERAGE-ACCOUNT-ID","name":"Total market fund","ticker":"VTI","shares":10,"costBasis":2000})"},
    {"prices", "upsert delete",
     R"({"op":"upsert","ticker":"VTI","date":"2026-12-15","price":245.1})"},
    {"settings", "(no op: the payload is a patch of settings)",
     R"({"nickname":"Sam","locale":"en-GB"})"},
    {"rules", "save backfill", R"({"op":"backfill"})"},
    {"payees", "merge", R"({"op":"merge","to":"Corner Shop","from":["CORNER SHOP 123"]})"},
    {"scenarios", "save", R"({"op":"save","scenarios":[]})"},
    {"events", "save", R"({"op":"save","events":[]})"},
    {"import", "(no op: drafts, transferDrafts, reconcile, supersededTransactionIds)",
     R"({"drafts":[{"type":"payment","method":"card","date":"2026-12-01","amount":"4.20","category":"dining"}]})"},
    {"data", "restore seedDemo clearDemo thinMarketHistory", R"({"op":"thinMarketHistory"})"},
}};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ResourceEntry> operationCatalogue() {
  return kCatalogue;
}

std::string operationCatalogueText() {
  std::string text = "Resources and their operations:\n";
  for (const ResourceEntry& entry : kCatalogue) {
    text += "  ";
    text += entry.resource;
    // Pads the name to 14 columns: "goals" gets 9 spaces, "transactions" gets 2. A name of 14 or
    // more still gets one, and the test keeps the unsigned subtraction from wrapping around.
    text += std::string(entry.resource.size() < 14 ? 14 - entry.resource.size() : 1, ' ');
    text += entry.operations;
    // Two columns of indent and 14 of name put the example under the operations. The single quotes
    // make it one shell argument, so an example must not contain one itself.
    text += "\n                e.g. '";
    text += entry.example;
    text += "'\n";
  }
  text += "\nA payload of - is read from standard input, for batches too long for an argument:\n"
          "  quorrel op transactions - < batch.json\n";
  return text;
}

} // namespace quorrel::cli
