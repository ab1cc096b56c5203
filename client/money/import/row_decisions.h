// The person's decisions on one review row: marking it a transfer or an ATM withdrawal, the other
// account, the amount received on the other side and the fee.
#pragma once

#include "client/core/json.h"
#include "client/money/import/review_rows.h"

#include <string>
#include <string_view>

namespace quorrel::statement {

// What an ATM or transfer row still lacks before it can be imported.
struct MissingDetails {
  bool account = false;  // no destination (a cash account for ATM, another own account otherwise)
  bool received = false; // the other account's currency differs and no received amount above 0
  bool fee = false;      // a cash destination with neither a fee above 0 nor "No fee"
  bool any() const { return account || received || fee; }
};

MissingDetails missingDetails(const ReviewRow& row, const json::Value& accounts,
                              std::string_view accountId);

// Source units per destination unit for amount `amount` that arrived as `received`, with the fee
// taken on its side; 0 when nothing was received.
double effectiveRate(double amount, double received, double fee, FeeSide side);

// The rate shown on an ATM or transfer row (0 when there is none to show).
double rowRate(const ReviewRow& row);

// Marks the row a transfer (clearing the ATM mark), or takes the mark off.
void markTransfer(ReviewRow& row, bool transfer, const json::Value& accounts,
                  std::string_view accountId);

// Marks the row an ATM withdrawal (clearing the transfer mark and the suggestion), preselecting
// the active cash account of the row's currency; or takes the mark off.
void markAtm(ReviewRow& row, bool atm, const json::Value& accounts, std::string_view accountId);

// The other account of a transfer row, or the cash account of an ATM row.
void setOtherAccount(ReviewRow& row, std::string_view otherId, const json::Value& accounts,
                     std::string_view accountId);

// The amount received on the other side; a value that is not a number above 0 clears it.
void setReceived(ReviewRow& row, double received, const json::Value& accounts,
                 std::string_view accountId);

// A fee above 0 clears "No fee"; "No fee" clears the fee.
void setFee(ReviewRow& row, double fee, FeeSide side, const json::Value& accounts,
            std::string_view accountId);
void setNoFee(ReviewRow& row, bool noFee, const json::Value& accounts, std::string_view accountId);

} // namespace quorrel::statement
