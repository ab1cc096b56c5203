// The review of a statement: one row per parsed row with what the household already holds about
// it (duplicates, look-alikes, the other side of a recorded transfer), its category from the
// import rules or what was learned, and the person's decisions.
#pragma once

#include "client/core/json.h"
#include "client/money/import/statement_rows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorrel::statement {

enum class FeeSide { Destination, Source };

struct ReviewRow {
  std::size_t index = 0;
  std::string id; // index, `-`, import key
  ParsedRow source;
  std::string currency; // the row's, else home
  std::string type;     // payment or income
  std::string category = "other";
  std::string suggestedCategory;
  bool categoryChosen = false; // the person set the category (not a rule or what was learned)
  bool suggestedAtm = false;
  std::string payee;
  std::string importKey;
  bool duplicate = false;
  bool probableDuplicate = false;
  bool counterpartTransfer = false;
  std::string counterpartAccountId;
  bool unknownCurrency = false;
  bool pending = false;
  bool include = true;
  bool isAtm = false;
  bool isTransfer = false;
  std::string transferAccountId;
  std::string toAccountId; // ATM: the cash account
  double toAmount = 0;
  double fee = 0;
  FeeSide feeSide = FeeSide::Destination;
  bool noFee = false;
  bool reviewed = false;

  double size() const { return source.amount < 0 ? -source.amount : source.amount; }
};

// An entry's look: its day, size, currency and type, packed for counting many.
struct LookAlike {
  std::int64_t day = 0;
  double size = 0;
  std::uint32_t currency = 0; // three letters
  bool income = false;
  friend auto operator<=>(const LookAlike&, const LookAlike&) = default;
};

// A stored import key: the date and signed amount of the first transaction that had it (none for
// a transfer's).
struct StoredKey {
  std::string_view date;
  double amount = 0;
  bool transaction = false;
};

// What the review needs from the household, gathered once per stored document: it is the part
// that counts every stored entry, and it does not depend on the file. It reads the household's
// lists in place, so they must outlive it.
struct ReviewHousehold {
  std::string home;
  std::string foreign;
  std::unordered_map<std::string_view, StoredKey> keys;
  // Every stored payment and income, sorted: equal looks sit together, found by binary search
  // without a hash node per entry.
  std::vector<LookAlike> lookAlikes;

  bool hasKey(std::string_view key) const { return keys.contains(key); }
  const json::Value* accounts = nullptr;
  const json::Value* transfers = nullptr;
  const json::Value* transactions = nullptr;
  const json::Value* settings = nullptr;
};

// `document` must outlive the result (its lists are read in place).
ReviewHousehold reviewHousehold(const json::Value& transactions, const json::Value& transfers,
                                const json::Value& accounts, const json::Value& settings);

// The size within which two amounts count as the same: 0.005, or across currencies the larger of
// 0.005 and 2 % of the size.
double matchTolerance(double size, bool crossCurrency);

// Review rows for the parsed rows, in file order. `rules` is the working rule list (a JSON list of
// category rules), `accountId` the target account (empty for none yet).
//
// A repeated OFX FITID whose date or amount differs from the row (or stored entry) that first had
// it is not a duplicate: banks reuse them, so the row is marked a probable duplicate instead.
std::vector<ReviewRow> computeReviewRows(const std::vector<ParsedRow>& rows,
                                         const ReviewHousehold& household, const json::Value& rules,
                                         std::string_view accountId);

// The person's decisions carried from `before` to the rows with the same import key. A category
// is carried only when the person chose it, so a changed rule list shows on the rows it affects.
void carryDecisionsOver(const std::vector<ReviewRow>& before, std::vector<ReviewRow>& after);

// A row carries the person's edits: excluded, marked ATM or transfer, an account, a fee or
// received amount, the source fee side, "No fee", or a category other than Other.
bool carriesEdits(const ReviewRow& row);

// The details an ATM or transfer row still misses (empty for other rows): the destination, the
// received amount across currencies, the fee (or "No fee") for a cash destination.
bool missesDetails(const ReviewRow& row, const json::Value& accounts, std::string_view accountId);

// Sets a row's category: it is reviewed when complete, its suggestion cleared, and (unless the
// category is Other or ATM) the same category is suggested to every other row not reviewed, not
// ATM, not a transfer, of the same type, still Other, with the same description key.
void setRowCategory(std::vector<ReviewRow>& rows, std::size_t index, const std::string& category,
                    const json::Value& accounts, std::string_view accountId);

// The description names an ATM withdrawal: the whole word atm, cash withdrawal (any spacing),
// withdrawal, cashpoint or bancomat, in any case.
bool looksLikeAtm(std::string_view description);

} // namespace quorrel::statement
