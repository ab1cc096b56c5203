// The transaction validator with its rule matcher passed in, so that tests can supply one.
#pragma once

#include "client/core/json.h"
#include "client/core/validators/rule_matching.h"

namespace quorrel {

json::Value validateTransactionWith(const json::Value& draft, const json::Value& settings,
                                    const json::Value& accounts, const json::Value& rules,
                                    const RuleMatcher& matcher, json::Allocator& allocator);

} // namespace quorrel
