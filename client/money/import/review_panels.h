// What the review draws beyond its list: a row's transfer and ATM details, Smart Assign, the
// import settings, and the in-row "New account" dialog.
#pragma once

#include "client/core/json.h"
#include "client/home/display/money_format.h"
#include "client/money/import/import_flow.h"
#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::statement {

struct ReviewContext {
  const json::Value& accounts;
  const json::Value& settings;
  std::string_view accountId; // the import's account
  std::string_view locale;
  const display::MoneyFormat& money;
};

// The category names a picker offers for a type (ATM and the Other family left out), sorted.
std::vector<std::string> pickerCategories(const json::Value& settings, std::string_view type,
                                          std::string_view locale);

// The details of an ATM or transfer row: the other account, the amount received, the fee, with
// what is still missing marked. Empty for other rows.
web::ViewData rowDetails(const ReviewRow& row, const ReviewContext& context);

web::ViewData smartAssignPanel(const ImportFlow& flow, const ReviewContext& context);
web::ViewData settingsPanel(const ImportFlow& flow, const ReviewContext& context);
web::ViewData newAccountDialog(const ImportFlow& flow, const ReviewContext& context);
web::ViewData newCategoryDialog(const ImportFlow& flow, const ReviewContext& context);

} // namespace quorrel::statement
