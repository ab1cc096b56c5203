// What the page says when a mutation succeeds: the success toast of each operation.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::web {

// What the household looked like before the mutation, where a message depends on it.
struct MutationBefore {
  // A `delete` of a pending transaction rejects it rather than deleting it.
  bool deletesPendingEntry = false;
};

// The success message of an operation ("Transaction added.", "Settings saved.", the import and
// backfill summaries, …) from its resource, payload and result; nothing for an operation that
// reports no success of its own (a batch, the demo seed, thinning market history).
std::optional<std::string> successMessage(std::string_view resource, const json::Value& payload,
                                          const json::Value& result,
                                          const MutationBefore& before = {});

// Reads, before the mutation runs, what its message will depend on.
MutationBefore mutationBefore(std::string_view resource, const json::Value& payload,
                              const json::Value& transactions);

} // namespace quorrel::web
