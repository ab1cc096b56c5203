// The account form as the sheet shows it: step 1 (kind and currency), step 2 (the details of the
// kind), and the edit form with its Delete and Archive buttons.
#pragma once

#include "client/home/accounts/account_form.h"
#include "client/web/view_data.h"

#include <string>

namespace quorrel::accounts {

struct AccountsContext;

struct AccountFormPanel {
  const AccountFormInput& input;
  const AccountFormErrors& errors;
  std::string focus; // the id of the field that takes focus; empty for the first
};

web::Html accountFormPanel(const AccountsContext& context, const AccountFormPanel& panel);

// The id of a field's input: "account-name", "account-balance", …; the validator's field names
// (openingBalance, institutionName) map to the form's.
std::string accountFieldId(std::string_view field);

} // namespace quorrel::accounts
