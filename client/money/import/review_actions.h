// The review's own steps that only change the flow: a row's transfer and ATM details, Smart
// Assign, the finishing list and the working rule list. Steps that store something live with the
// page, which holds the household's operations.
#pragma once

#include "client/core/json.h"
#include "client/money/import/import_flow.h"
#include "client/web/http_message.h"

#include <string_view>

namespace quorrel::statement {

// Takes `intent` when it is one of these steps; false when it is not.
bool reviewAction(ImportFlow& flow, std::string_view intent, const web::Parameters& fields,
                  const json::Value& accounts);

// Takes the amounts typed into the rows' received and fee fields that changed.
void readPostedAmounts(ImportFlow& flow, const web::Parameters& fields,
                       const json::Value& accounts);

// Opens Smart Assign over the current rows (an empty group list says nothing repeats).
void openSmartAssign(ImportFlow& flow);

// The working rule list as the editor's fields hold it (rules keep members the editor does not
// show).
void readPostedRules(ImportFlow& flow, const web::Parameters& fields);

// The Smart Assign choices as the panel's fields hold them.
void readPostedGroupChoices(ImportFlow& flow, const web::Parameters& fields);

// A decimal amount typed by a person (dot or comma as the decimal mark, no grouping); nullopt when
// it is not one.
std::optional<double> typedAmount(std::string_view text);

} // namespace quorrel::statement
