// A small household for the review and the import's payload: a USD checking account, a savings
// account, a EUR card, the cash pots, and the entries and transfers a test adds.
#pragma once

#include "client/core/json.h"
#include "client/money/import/review_rows.h"

#include <string>

namespace quorrel::statement::testing {

// The arguments are spliced in as raw JSON, so the first two must be whole arrays. extraSettings
// lands straight after the locale and has to bring its own leading comma, as in
// ,"learnedCategories":[...], or the settings object is malformed.
inline std::string householdText(const std::string& transactions = "[]",
                                 const std::string& transfers = "[]",
                                 const std::string& extraSettings = "") {
  return R"({"settings":{"homeCurrency":"USD","foreignCurrency":"EUR","locale":"en-US")" +
         extraSettings + R"(},
  "accounts":[
    {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true},
    {"id":"checking","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true,"reconciledOn":"2024-01-31","reconciledBalance":10},
    {"id":"savings","name":"Savings","kind":"savings","openingBalance":0,"currency":"USD","active":true},
    {"id":"euro-card","name":"Euro card","kind":"card","openingBalance":0,"currency":"EUR","active":true}],
  "transactions":)" +
         transactions + R"(,"transfers":)" + transfers + "}";
}

struct TestHousehold {
  // The text is parsed in the initializer list, so the document is complete before the body reads
  // its four parts. Tests hold references into it, such as document["accounts"], and the household
  // must outlive them.
  explicit TestHousehold(const std::string& text) : document(json::parse(text)) {
    review = reviewHousehold(document["transactions"], document["transfers"], document["accounts"],
                             document["settings"]);
  }
  json::Document document;
  ReviewHousehold review;
};

inline ParsedRow row(std::string date, std::string description, double amount,
                     std::string currency = "USD") {
  ParsedRow parsed;
  parsed.date = std::move(date);
  parsed.description = std::move(description);
  parsed.amount = amount;
  parsed.currency = std::move(currency);
  return parsed;
}

// The static keeps the parsed array alive after the call; a plain local would leave the returned
// reference dangling.
inline const json::Value& noRules() {
  static const json::Document rules = json::parse("[]");
  return rules;
}

} // namespace quorrel::statement::testing
