// Computing review rows and carrying decisions over.
#include "client/money/import/review_rows.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/description_key.h"
#include "client/core/rules/import_rules.h"
#include "client/core/rules/learned_categories.h"
#include "client/core/rules/rule_list.h"
#include "client/money/import/import_keys.h"
#include "client/money/import/row_decisions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorrel::statement {
namespace {

// Packs up to four bytes into one integer so that look-alikes compare as numbers: "USD" becomes
// 0x555344. An empty string gives 0, and anything past the fourth byte is ignored.
std::uint32_t currencyCode(std::string_view currency) {
  std::uint32_t code = 0;
  for (std::size_t index = 0; index < currency.size() && index < 4; ++index)
    code = code << 8 | static_cast<unsigned char>(currency[index]);
  return code;
}

// An unreadable date becomes the smallest number instead of an error, so entries without a usable
// date still sort and compare equal to one another by day.
std::int64_t dayNumber(std::string_view date) {
  const std::optional<CivilDate> civil = parseDate(date);
  return civil ? daysFromCivil(*civil) : std::numeric_limits<std::int64_t>::min();
}

// A recorded transfer as seen from the target account.
struct Candidate {
  std::string otherAccount;
  bool moneyOut = false;
  double size = 0;
  std::string currency;
  bool cross = false;
  std::int64_t day = 0;
  // Position among the kept candidates before they are sorted by day. It breaks ties between
  // transfers equally far from a row, in favour of the one stored first.
  std::size_t order = 0; // in the stored list
  // Set once a row has claimed the transfer, so two equal rows cannot both be explained by one
  // recorded transfer.
  bool used = false;
};

// Turns each dated transfer that touches the account into that account's own view of it:
// direction, size and currency as its statement would show them. Without a target account there is
// nothing to match, so the list is empty.
std::vector<Candidate> transferCandidates(const ReviewHousehold& household,
                                          std::string_view accountId) {
  std::vector<Candidate> candidates;
  if (accountId.empty() || !household.transfers || !household.transfers->IsArray())
    return candidates;
  for (const json::Value& transfer : household.transfers->GetArray()) {
    const std::string_view from = json::stringMember(transfer, "fromAccountId");
    const std::string_view to = json::stringMember(transfer, "toAccountId");
    if (from != accountId && to != accountId) continue;
    const std::optional<CivilDate> date = parseDate(json::stringMember(transfer, "date"));
    if (!date) continue;
    const std::string_view currency = json::stringMember(transfer, "currency");
    const std::string_view toCurrency = json::stringMember(transfer, "toCurrency");
    const bool cross = !toCurrency.empty() && toCurrency != currency;
    Candidate candidate;
    candidate.moneyOut = from == accountId;
    candidate.otherAccount = std::string(candidate.moneyOut ? to : from);
    candidate.cross = cross;
    candidate.day = daysFromCivil(*date);
    candidate.order = candidates.size();
    const double amount = json::numberMember(transfer, "amount").value_or(0);
    // The sending side, and either side within one currency, sees `amount`. Only the receiving
    // side of a cross-currency transfer sees `toAmount`. For 100 EUR arriving as 108 USD, the
    // source account gets a 100 EUR candidate and the destination a 108 USD one.
    if (candidate.moneyOut || !cross) {
      candidate.size = amount;
      candidate.currency = std::string(currency.empty() ? household.home : currency);
    } else {
      candidate.size = json::numberMember(transfer, "toAmount").value_or(0);
      candidate.currency = std::string(toCurrency);
    }
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}

// Knows lowercase letters only, so the text has to be lowercased first, as looksLikeAtm does.
// Bytes outside ASCII count as word breaks.
bool isWordCharacter(char character) {
  return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
         character == '_';
}

// The start and end of the text count as boundaries. "atm" matches in "atm-12" but not in "batman"
// or "atm2".
bool wholeWordAt(std::string_view text, std::size_t at, std::size_t length) {
  return (at == 0 || !isWordCharacter(text[at - 1])) &&
         (at + length >= text.size() || !isWordCharacter(text[at + length]));
}

bool containsWholeWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    if (wholeWordAt(text, at, word.size())) return true;
  return false;
}

} // namespace

// The 2 % leaves room for differing exchange rates: a cross-currency size of 100 matches within
// 2.00. Below a size of 0.25 the fixed 0.005 is the larger and takes over.
double matchTolerance(double size, bool crossCurrency) {
  return crossCurrency ? std::max(0.005, 0.02 * std::abs(size)) : 0.005;
}

bool looksLikeAtm(std::string_view description) {
  std::string text;
  text.reserve(description.size());
  for (char character : description)
    text += character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character;
  if (containsWholeWord(text, "atm") || containsWholeWord(text, "withdrawal") ||
      containsWholeWord(text, "cashpoint") || containsWholeWord(text, "bancomat"))
    return true;
  // "withdrawal" standing alone has matched by now, so this search adds the joined spelling
  // "cashwithdrawal", in which no word break precedes "withdrawal".
  for (std::size_t at = text.find("cash"); at != std::string::npos;
       at = text.find("cash", at + 1)) {
    std::size_t next = at + 4;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
      ++next;
    // `next` may equal the text's length, which compare accepts as an empty piece. The boundary
    // test spans from "cash" to the end of "withdrawal": 14 characters for the joined spelling.
    if (text.compare(next, 10, "withdrawal") == 0 && wholeWordAt(text, at, next + 10 - at))
      return true;
  }
  return false;
}

// Builds two indexes in one pass over the transactions: look-alikes for entries that merely
// resemble a row, and import keys for entries that came from a statement. Map keys and stored
// dates are views into the JSON, so changing those documents invalidates the result.
ReviewHousehold reviewHousehold(const json::Value& transactions, const json::Value& transfers,
                                const json::Value& accounts, const json::Value& settings) {
  ReviewHousehold household;
  household.home = std::string(json::stringMember(settings, "homeCurrency"));
  if (household.home.empty()) household.home = "USD";
  household.foreign = std::string(json::stringMember(settings, "foreignCurrency"));
  household.accounts = &accounts;
  household.transfers = &transfers;
  household.transactions = &transactions;
  household.settings = &settings;
  const std::uint32_t home = currencyCode(household.home);
  if (transactions.IsArray()) {
    household.lookAlikes.reserve(transactions.Size());
    for (const json::Value& entry : transactions.GetArray()) {
      const bool income = json::stringMember(entry, "type") == "income";
      const double amount = json::numberMember(entry, "amount").value_or(0);
      const std::string_view date = json::stringMember(entry, "date");
      const std::string_view currency = json::stringMember(entry, "currency");
      const std::string_view type = json::stringMember(entry, "type");
      // Only payments and incomes can resemble a statement row. Sizes are stored without sign and
      // the direction is kept in `income`, matching how computeReviewRows builds its probe.
      if (type == "payment" || income)
        household.lookAlikes.push_back(LookAlike{dayNumber(date), std::abs(amount),
                                                 currency.empty() ? home : currencyCode(currency),
                                                 income});
      const std::string_view key = json::stringMember(entry, "importKey");
      if (key.empty()) continue;
      // The first entry with a key wins. A payment's amount is stored negative so that it compares
      // directly with the signed amount of a parsed row.
      household.keys.try_emplace(
          key, StoredKey{date, type == "payment" ? -std::abs(amount) : std::abs(amount), true});
    }
  }
  // computeReviewRows finds equal looks with equal_range, which needs this order.
  std::sort(household.lookAlikes.begin(), household.lookAlikes.end());
  // Transfers go in after transactions, so a key held by both keeps the transaction's date and
  // amount. A transfer's key carries neither, and a row that meets it is a plain duplicate.
  if (transfers.IsArray())
    for (const json::Value& transfer : transfers.GetArray())
      if (const std::string_view key = json::stringMember(transfer, "importKey"); !key.empty())
        household.keys.try_emplace(key, StoredKey{});
  return household;
}

// Each row passes through category, duplicate keys, recorded transfers and look-alikes, in that
// order, and the flags at the end combine the results. Rows are not independent: earlier ones lend
// categories and use up transfers and look-alikes, so file order affects the outcome.
std::vector<ReviewRow> computeReviewRows(const std::vector<ParsedRow>& rows,
                                         const ReviewHousehold& household, const json::Value& rules,
                                         std::string_view accountId) {
  const RuleList ruleList(rules);
  const json::Value* learnedList =
      household.settings ? json::member(*household.settings, "learnedCategories") : nullptr;
  const LearnedCategories learned(learnedList ? *learnedList : json::emptyArray());
  const bool hasLearned = learnedList && learnedList->IsArray() && !learnedList->Empty();
  // Statements repeat their merchants: each description is keyed once.
  std::unordered_map<std::string_view, std::string> descriptionKeys;
  std::vector<Candidate> candidates = transferCandidates(household, accountId);
  // By day, so each row looks only at the days within reach.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& left, const Candidate& right) { return left.day < right.day; });
  std::unordered_map<std::size_t, std::size_t> lookAlikesUsed; // by the first of equal looks
  std::unordered_map<std::string, std::string> fileCategories; // type, U+001F, description key
  // The date and amount of the first row in this file with each key. Later rows are compared with
  // that first one, even when one in between differed.
  std::unordered_map<std::string, std::pair<std::string, double>> seenKeys;
  const std::vector<std::string> keys = importKeys(rows);

  // The cash pot of each currency, for rows a rule marks as ATM withdrawals.
  std::unordered_map<std::string_view, std::string_view> cashAccounts;
  // If several active cash accounts share a currency, the first in the list is used.
  if (household.accounts && household.accounts->IsArray())
    for (const json::Value& account : household.accounts->GetArray())
      if (isCashAccount(account) && isActiveAccount(account))
        cashAccounts.try_emplace(json::stringMember(account, "currency"),
                                 json::stringMember(account, "id"));

  std::vector<ReviewRow> review;
  review.reserve(rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const ParsedRow& parsed = rows[index];
    ReviewRow row;
    row.index = index;
    row.importKey = keys[index];
    row.id = std::to_string(index) + "-" + row.importKey;
    row.source = parsed;
    row.currency = parsed.currency.empty() ? household.home : parsed.currency;
    // The sign alone decides the type, so a zero amount counts as income.
    row.type = parsed.amount < 0 ? "payment" : "income";
    row.pending = parsed.pending;
    row.payee = parsed.payee;

    const std::optional<ImportRuleResult> rule =
        ruleList.empty() ? std::nullopt
                         : importRuleResult(parsed.payee, parsed.description, ruleList);
    auto known = descriptionKeys.find(parsed.description);
    if (known == descriptionKeys.end())
      known = descriptionKeys.emplace(parsed.description, descriptionKey(parsed.description)).first;
    // The type is part of the slot, so a refund does not take over the category of a payment with
    // the same description.
    const std::string descriptionSlot = row.type + '\x1F' + known->second;
    std::string ruleCategory;
    if (rule) {
      ruleCategory = rule->category;
      if (!rule->payee.empty()) row.payee = rule->payee;
    }
    // A rule's category comes first, then a learned one, then the one last used for the same
    // description and type earlier in this file. Only the latter two are recorded as suggestions.
    if (!ruleCategory.empty()) {
      row.category = ruleCategory;
    } else {
      std::string suggestion(hasLearned ? learned.lookup(parsed.description, parsed.amount)
                                        : std::string_view());
      if (suggestion.empty())
        if (const auto earlier = fileCategories.find(descriptionSlot);
            earlier != fileCategories.end())
          suggestion = earlier->second;
      if (!suggestion.empty()) {
        row.category = suggestion;
        row.suggestedCategory = suggestion;
      }
    }
    // Other and ATM are not passed on to later rows. A later category for the same description
    // replaces the earlier one.
    if (!isOtherCategory(row.category) && !isAtmCategory(row.category))
      fileCategories[descriptionSlot] = row.category;

    // Duplicates: the key is stored or earlier in this file, unless a reused FITID now names
    // another date or amount.
    bool reusedKey = false;
    if (const auto stored = household.keys.find(row.importKey); stored != household.keys.end()) {
      // Only keys starting with "ofx:" get this leniency against stored entries. If a stored
      // transaction has the row's key with -20.00 and the row says -35.00, the key counts as
      // reused and the row ends up a probable duplicate.
      if (stored->second.transaction && row.importKey.starts_with("ofx:") &&
          (stored->second.date != parsed.date || stored->second.amount != parsed.amount))
        reusedKey = true;
      else
        row.duplicate = true;
    }
    if (const auto earlier = seenKeys.find(row.importKey); earlier != seenKeys.end()) {
      if (earlier->second.first != parsed.date || earlier->second.second != parsed.amount)
        reusedKey = true;
      else
        row.duplicate = true;
    } else {
      seenKeys.emplace(row.importKey, std::make_pair(parsed.date, parsed.amount));
    }

    const std::int64_t day = dayNumber(parsed.date);
    // A duplicate is already accounted for, so it must not use up a transfer that another row may
    // need.
    if (!row.duplicate && !candidates.empty()) {
      const bool moneyOut = parsed.amount < 0;
      Candidate* nearest = nullptr;
      std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
      // Candidates are sorted by day, so the search jumps to the first one at most five days
      // earlier and the loop stops five days after the row.
      auto first = std::lower_bound(
          candidates.begin(), candidates.end(), day - 5,
          [](const Candidate& candidate, std::int64_t from) { return candidate.day < from; });
      for (auto it = first; it != candidates.end() && it->day <= day + 5; ++it) {
        Candidate& candidate = *it;
        if (candidate.used || candidate.moneyOut != moneyOut || candidate.currency != row.currency)
          continue;
        const std::int64_t distance = std::abs(candidate.day - day);
        // The nearest day wins, then stored order. `nearest` is set whenever distances can tie,
        // because the starting distance is far above the five days allowed.
        if (distance > 5 || distance > nearestDistance ||
            (distance == nearestDistance && candidate.order > nearest->order))
          continue;
        // The tolerance comes from the transfer's size. A 108 USD cross-currency transfer accepts
        // a row of 106 USD, since 2 is within 2.16, while a same-currency transfer needs
        // practically the same amount.
        if (std::abs(candidate.size - row.size()) > matchTolerance(candidate.size, candidate.cross))
          continue;
        nearest = &candidate;
        nearestDistance = distance;
      }
      if (nearest) {
        nearest->used = true;
        row.counterpartTransfer = true;
        row.counterpartAccountId = nearest->otherAccount;
      }
    }

    const LookAlike lookAlike{day, row.size(), currencyCode(row.currency), row.type == "income"};
    // Unlike the transfer match, this needs the same day and the exact same size, currency and
    // type.
    const auto [from, to] =
        std::equal_range(household.lookAlikes.begin(), household.lookAlikes.end(), lookAlike);
    if (from != to) {
      // The position of the first equal entry identifies the whole group, so all rows with the
      // same look share one counter.
      std::size_t& used =
          lookAlikesUsed[static_cast<std::size_t>(from - household.lookAlikes.begin())];
      // Each stored entry explains one row. With two equal stored entries and three equal rows,
      // the third is treated as new. Rows already flagged as duplicates or transfers count too,
      // otherwise their stored entry would wrongly mark the next equal row.
      if (used < static_cast<std::size_t>(to - from)) {
        ++used;
        if (!row.duplicate && !row.counterpartTransfer) row.probableDuplicate = true;
      }
    }
    if (reusedKey && !row.counterpartTransfer) row.probableDuplicate = true;

    // Only a rule's category makes a row ATM here. A learned or borrowed suggestion does not, and
    // a telling description only sets the hint `suggestedAtm`.
    row.isAtm = row.type == "payment" && isAtmCategory(ruleCategory);
    if (row.isAtm)
      if (const auto cash = cashAccounts.find(row.currency); cash != cashAccounts.end())
        row.toAccountId = std::string(cash->second);
    row.suggestedAtm = row.type == "payment" && !row.isAtm && looksLikeAtm(parsed.description);
    row.unknownCurrency = row.currency != household.home && row.currency != household.foreign;
    // Anything possibly recorded already, or in a currency that is neither home nor foreign,
    // starts excluded.
    row.include = !row.duplicate && !row.probableDuplicate && !row.unknownCurrency &&
                  !row.counterpartTransfer;
    // A matched transfer leaves nothing to decide. An ATM row starts open even with its cash
    // account filled in, because its fee has not been settled.
    row.reviewed = row.counterpartTransfer || (!row.isAtm && !isOtherCategory(row.category));
    review.push_back(std::move(row));
  }
  return review;
}

// Compares the row with the defaults of ReviewRow, not with what was computed for it, so a
// category from a rule or an automatic exclusion also answers true.
bool carriesEdits(const ReviewRow& row) {
  return !row.include || row.isAtm || row.isTransfer || !row.toAccountId.empty() ||
         !row.transferAccountId.empty() || row.fee != 0 || row.toAmount != 0 ||
         row.feeSide != FeeSide::Destination || row.noFee || !isOtherCategory(row.category);
}

void carryDecisionsOver(const std::vector<ReviewRow>& before, std::vector<ReviewRow>& after) {
  // Holds pointers and key views into `before`, which must stay unchanged during the loop. When
  // keys repeat, the first row's decisions go to all matching rows.
  std::unordered_map<std::string_view, const ReviewRow*> byKey;
  for (const ReviewRow& row : before)
    byKey.try_emplace(row.importKey, &row);
  for (ReviewRow& row : after) {
    const auto found = byKey.find(row.importKey);
    if (found == byKey.end()) continue;
    const ReviewRow& old = *found->second;
    const bool decided = old.categoryChosen || old.isAtm || old.isTransfer;
    // Clearing the suggestion keeps a freshly computed guess from standing beside the person's own
    // choice.
    if (old.categoryChosen) {
      row.category = old.category;
      row.suggestedCategory.clear();
      row.categoryChosen = true;
    }
    row.isAtm = old.isAtm;
    row.isTransfer = old.isTransfer;
    row.toAccountId = old.toAccountId;
    row.transferAccountId = old.transferAccountId;
    row.toAmount = old.toAmount;
    row.fee = old.fee;
    row.feeSide = old.feeSide;
    row.noFee = old.noFee;
    row.suggestedAtm = old.suggestedAtm;
    // A decision can only add to the reviewed state. For an undecided row the fresh value stands,
    // since its category may have changed with the rules.
    if (decided) row.reviewed = old.reviewed || row.reviewed;
    // A flagged row keeps the exclusion just computed, so an earlier inclusion cannot bring in an
    // entry the household now holds.
    if (!row.duplicate && !row.probableDuplicate && !row.counterpartTransfer &&
        !row.unknownCurrency)
      row.include = old.include;
  }
}

bool missesDetails(const ReviewRow& row, const json::Value& accounts, std::string_view accountId) {
  return missingDetails(row, accounts, accountId).any();
}

void setRowCategory(std::vector<ReviewRow>& rows, std::size_t index, const std::string& category,
                    const json::Value& accounts, std::string_view accountId) {
  // An index out of range throws std::out_of_range before anything changes.
  ReviewRow& row = rows.at(index);
  row.category = category;
  row.categoryChosen = true;
  row.suggestedCategory.clear();
  // An ATM or transfer row is judged by its details, not its category, so choosing a category
  // alone does not complete it.
  const bool complete = (row.isAtm || row.isTransfer) ? !missesDetails(row, accounts, accountId)
                                                      : !isOtherCategory(category);
  if (complete) row.reviewed = true;
  if (isOtherCategory(category) || isAtmCategory(category)) return;
  const std::string key = descriptionKey(row.source.description);
  for (ReviewRow& other : rows) {
    if (&other == &row || other.reviewed || other.isAtm || other.isTransfer ||
        other.type != row.type || !isOtherCategory(other.category))
      continue;
    if (descriptionKey(other.source.description) != key) continue;
    // The other rows get a suggestion, not a choice: `categoryChosen` and `reviewed` stay unset,
    // so the person still confirms them and carryDecisionsOver does not treat them as decided.
    other.category = category;
    other.suggestedCategory = category;
  }
}

} // namespace quorrel::statement
