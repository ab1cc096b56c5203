// The two-step account form's working copy and its checks: the kind and currency first, then
// the details of that kind, turned into the record the account operations store.
#pragma once

#include "client/core/json.h"
#include "client/web/http_message.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::accounts {

enum class AccountFormStep { KindCurrency, Details };

// Shown beside the submit button when every message sits under a field.
inline constexpr std::string_view kFillRequiredFields = "Please fill in the required fields.";

// The value the institution choice takes for a name typed anew.
inline constexpr std::string_view kNewInstitution = "__new__";

// What the form holds, as typed.
struct AccountFormInput {
  AccountFormStep step = AccountFormStep::KindCurrency;
  std::string editing; // the account edited; empty for a new one
  bool presetKind = false;
  bool failed = false; // a submit failed: the checks rerun on every change
  std::string kind;
  std::string currency;
  std::string name;
  std::string balance;
  std::string investmentValue;
  std::string creditLimit;
  std::string apr; // percent
  std::string statementDay;
  std::string termMonths;
  std::string minimumPayment;
  std::string originatedOn;
  std::string linkedAssetId;
  std::string institution; // a name, empty for none, or kNewInstitution
  std::string newInstitution;
  std::string assetClass;
  std::string growthRate; // percent
  bool countInProjections = true;
  std::string note;
};

// A new account; a preset kind (one of the form's kinds) starts at the details.
AccountFormInput newAccountInput(std::string_view presetKind, std::string_view home);
// An account as stored: rates as percentages (two decimals), the balance as its size.
AccountFormInput editAccountInput(const json::Value& account, std::string_view localeTag);
// The posted form's fields.
AccountFormInput postedAccountInput(const web::Parameters& fields);

// The messages of a refused form: one per field, and one above the form.
class AccountFormErrors {
public:
  void add(std::string_view field, std::string_view message);
  const std::string* of(std::string_view field) const;
  const std::string& general() const { return general_; }
  bool empty() const { return fields_.empty() && general_.empty(); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
  std::vector<std::pair<std::string, std::string>> fields_;
  std::string general_;
};

struct AccountSubmission {
  json::Document draft{rapidjson::kObjectType};
  AccountFormErrors errors;
  bool ok() const { return errors.empty(); }
};

// The draft the form sends (trimmed name, kind, opening balance, currency, `active`, and each
// detail of the kind only when given), checked by the account validator against the household's
// settings and accounts. Every field at fault gets its message; with only field messages the
// general one is kFillRequiredFields. `active` keeps an edited account's state.
AccountSubmission submitAccount(const AccountFormInput& input, const json::Value& settings,
                                const json::Value& accounts, std::string_view localeTag);

// The institution names already used, once each (compared without case, the first spelling
// kept), sorted in the locale's order.
std::vector<std::string> institutionNames(const json::Value& accounts, std::string_view localeTag);

} // namespace quorrel::accounts
