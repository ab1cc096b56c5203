// The accounts a statement can go into, as the import steps and their panel both read them.
#pragma once

#include "client/core/json.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::statement {

// The kinds a new account made for a statement can take, with their labels.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6>
    kStatementAccountKinds{{
        {"bank", "Bank"},
        {"savings", "Savings"},
        {"card", "Credit card"},
        {"brokerage", "Brokerage"},
        {"loan", "Loan"},
        {"other", "Other"},
    }};

const json::Value* accountById(const json::Value& accounts, std::string_view id);
// Active, not a manual asset, not a cash pot.
bool takesStatements(const json::Value& account);
// The account's currency, else the household's home currency.
std::string statementCurrency(const operations::FinanceData& data, std::string_view accountId);

// "1 edit", "3 edits".
std::string plural(std::size_t count, std::string_view word);

} // namespace quorrel::statement
