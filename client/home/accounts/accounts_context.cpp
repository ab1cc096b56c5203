// Reading the household once per request.
#include "client/home/accounts/accounts_context.h"

#include "client/core/clock.h"
#include "client/core/dates.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/home/accounts/figures/investment_values.h"

namespace quorrel::accounts {

// Gathers what the accounts page needs for one request: the household data, formatting, today's
// date, the book and the computed rows. Later members are built from earlier ones, with rows
// drawing on data, book, converter and today, so their declaration order must keep to this
// sequence.
AccountsContext::AccountsContext(const web::PageRequest& request,
                                 const display::CurrencyConverter& currencyConverter)
    : page(request), data(request.services.household.data()), converter(currencyConverter),
      format(converter.currencies().locale, request.services.display.masking()),
      mode(request.services.display.displayCurrency()), money(converter, format, mode),
      today(localToday()), userKey(operations::currentUserKey()), book(data, today),
      rows(accountRows(data, book, converter, today)) {}

// Defined here, where InvestmentValues is a complete type, as destroying the owned object
// requires.
AccountsContext::~AccountsContext() = default;

// The pointer leads into rows and is valid only as long as they are.
const AccountRow* AccountsContext::row(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const AccountRow& candidate : rows)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

bool AccountsContext::canEdit(const AccountRow& row) const {
  return operations::canEditAccount(*row.account, userKey);
}

// Built on first use, so requests that show no investments skip the work; later calls return the
// same object.
const InvestmentValues& AccountsContext::investments() const {
  if (!investments_) investments_ = std::make_unique<InvestmentValues>(data, converter);
  return *investments_;
}

std::string AccountsContext::showHome(double amount, display::MoneyStyle style) const {
  return money.showHome(amount, today, style);
}

// "groceries" becomes "Groceries"; "atm" needs its own case, as raising one letter would give
// "Atm".
std::string categoryLabel(std::string_view category) {
  if (category == "atm") return "ATM";
  if (category.empty()) return "Other";
  std::string label(category);
  // Only a first letter of one byte is raised: a longer one would be cut in half.
  if (label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  return label;
}

} // namespace quorrel::accounts
