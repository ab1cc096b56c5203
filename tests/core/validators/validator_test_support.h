// Helpers of the validator tests: run a validator on draft JSON text and read the outcome.
#pragma once

#include "client/core/json.h"
#include "client/core/validation_error.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace quorrel::testing {

using Validator = std::function<json::Value(const json::Value& draft, json::Allocator& allocator)>;

inline json::Document parseJson(std::string_view text) {
  return json::parse(text);
}

using WithAccounts = json::Value (*)(const json::Value& draft, const json::Value& settings,
                                     const json::Value& accounts, json::Allocator& allocator);
using WithSettings = json::Value (*)(const json::Value& draft, const json::Value& settings,
                                     json::Allocator& allocator);

// A validator bound to settings and accounts given as JSON text.
inline Validator bind(WithAccounts validate, std::string_view settings, std::string_view accounts) {
  auto household = std::make_shared<std::pair<json::Document, json::Document>>(parseJson(settings),
                                                                               parseJson(accounts));
  return [validate, household](const json::Value& draft, json::Allocator& allocator) {
    return validate(draft, household->first, household->second, allocator);
  };
}

inline Validator bind(WithSettings validate, std::string_view settings) {
  auto parsed = std::make_shared<json::Document>(parseJson(settings));
  return [validate, parsed](const json::Value& draft, json::Allocator& allocator) {
    return validate(draft, *parsed, allocator);
  };
}

// The clean record's JSON text; fails the test when the draft is refused.
inline std::string cleanRecord(const Validator& validate, std::string_view draftText) {
  const json::Document draft = parseJson(draftText);
  json::Document result;
  try {
    return json::stringify(validate(draft, result.GetAllocator()));
  } catch (const ValidationError& error) {
    ADD_FAILURE() << "refused: " << error.what() << " (" << error.field() << ") for " << draftText;
    return {};
  }
}

struct Refusal {
  std::string message;
  std::string field;
  friend bool operator==(const Refusal&, const Refusal&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
    return out << '"' << refusal.message << "\" (" << refusal.field << ')';
  }
};

// The message and field the draft is refused with; fails the test when it is accepted.
inline Refusal refusal(const Validator& validate, std::string_view draftText) {
  const json::Document draft = parseJson(draftText);
  json::Document result;
  try {
    const std::string record = json::stringify(validate(draft, result.GetAllocator()));
    ADD_FAILURE() << "accepted: " << record << " for " << draftText;
  } catch (const ValidationError& error) {
    return {error.what(), error.field()};
  }
  return {};
}

// One row of a refusal table.
struct RefusalCase {
  const char* draft;
  const char* message;
  const char* field;
};

inline void expectRefusals(const Validator& validate, std::initializer_list<RefusalCase> cases) {
  for (const RefusalCase& row : cases)
    EXPECT_EQ(refusal(validate, row.draft), (Refusal{row.message, row.field})) << row.draft;
}

} // namespace quorrel::testing
