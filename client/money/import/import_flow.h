// One open import flow: where it is, what it was opened with, and its session.
#pragma once

#include "client/core/json.h"
#include "client/money/import/import_session.h"
#include "client/money/import/smart_assign.h"

#include <map>
#include <memory>
#include <string>

namespace quorrel::statement {

enum class FlowStep { Upload, Map, Review, Confirm };

struct ImportFlow {
  std::string id;
  bool sheet = false;
  std::string fixedAccount; // set: the account cannot change
  std::string accountId;    // the chosen account
  std::string kind;         // the account kind asked for (page variant)
  FlowStep step = FlowStep::Upload;
  std::optional<ImportSession> session;
  json::Document rules{rapidjson::kArrayType}; // the working rule list
  std::string message;                         // under the step
  std::string focus;                           // the control to focus once drawn
  bool showAssigned = false;
  std::size_t shown = 100; // rows shown in the list

  // Panels over the review: one at a time.
  bool smartAssignOffered = false; // it opens by itself once, when the rows are first built
  bool smartAssignOpen = false;
  std::vector<PayeeGroup> groups;
  std::vector<GroupChoice> groupChoices;
  bool finishing = false;
  std::vector<std::size_t> finishRows; // the rows that missed details when "Finish" opened
  bool settingsOpen = false;
  // A new mapping that changes which rows are which, waiting for the person to agree; the number
  // of their edits it would reset.
  std::optional<std::size_t> remapEdits;
  std::optional<ColumnMapping> reviewedMapping; // the mapping the review rows came from
  // Going back to the start would drop the person's edits: how many, while they are asked.
  std::optional<std::size_t> discardEdits;
  // The in-row "New account" dialog: the row (or Smart Assign group) it is for.
  std::optional<std::size_t> newAccountRow;
  std::optional<std::size_t> newAccountGroup;
  std::map<std::string, std::string, std::less<>> newAccountFields; // as typed so far
  // The "New category" dialog: the row (or Smart Assign group) it is for, what was typed, and
  // the messages under its fields.
  std::optional<std::size_t> newCategoryRow;
  std::optional<std::size_t> newCategoryGroup;
  bool newCategoryIncome = false;
  std::map<std::string, std::string, std::less<>> newCategoryFields;
  std::string newCategoryNameError;
  std::string newCategoryGroupError;
};

// The open flows, by id. Old flows are dropped once more than a few are open: a flow whose
// window went away is never closed by it.
class ImportFlows {
public:
  ImportFlow& open(bool sheet, std::string fixedAccount);
  ImportFlow* find(std::string_view id);

private:
  std::map<std::string, std::unique_ptr<ImportFlow>, std::less<>> flows_;
  std::vector<std::string> order_;
};

} // namespace quorrel::statement
