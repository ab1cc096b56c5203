// Building the import's payload and its settings patch.
#include "client/money/import/import_commit.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/learned_categories.h"
#include "client/money/import/import_profiles.h"
#include "client/money/import/row_decisions.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace quorrel::statement {
namespace {

// Turns the reviewed rows into the import's payload, and separately into a patch for the settings.
// planImport goes over the rows twice, first for ATM withdrawals and transfers and then for
// ordinary entries, with one set of taken import keys shared by both passes. The transfer pass
// also compares rows with the household's stored transfers and entries, to leave out what is
// already recorded and to list entries that a transfer replaces. A missing account or received
// amount ends planning with an error before the drafts join the payload. settingsAfterImport does
// not use the plan and works from the rows again.
const json::Value* accountById(const json::Value* accounts, std::string_view id) {
  if (id.empty() || !accounts || !accounts->IsArray()) return nullptr;
  for (const json::Value& account : accounts->GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

// A null account and an account without a currency both take the fallback.
std::string currencyOf(const json::Value* account, std::string_view fallback) {
  const std::string_view currency = account ? json::stringMember(*account, "currency") : "";
  return std::string(currency.empty() ? fallback : currency);
}

// Day numbers let two dates be subtracted; a date that does not parse counts as day 0.
std::int64_t dayOf(std::string_view date) {
  const std::optional<CivilDate> civil = parseDate(date);
  return civil ? daysFromCivil(*civil) : 0;
}

// `amount` is in the sending account's currency and `toAmount` in the receiving one's. When both
// currencies are equal, `toAmount` and `rate` stay 0.
struct TransferDraft {
  std::string from, to, currency, toCurrency;
  double amount = 0, toAmount = 0, rate = 0;
  bool cross = false;
};

// The sign of the statement amount sets the direction: negative means money left the statement's
// account. The row's own size belongs to the statement's side and `toAmount` to the other side, so
// they swap places for incoming money. With a USD statement, a EUR account, a size of 110 and a
// `toAmount` of 100, money out gives amount 110 and toAmount 100, while money in gives amount 100
// and toAmount 110.
TransferDraft transferDraftOf(const ReviewRow& row, const json::Value* accounts,
                              std::string_view accountId, std::string_view other,
                              std::string_view home) {
  TransferDraft draft;
  const bool moneyOut = row.source.amount < 0;
  draft.from = std::string(moneyOut ? accountId : other);
  draft.to = std::string(moneyOut ? other : accountId);
  draft.currency = currencyOf(accountById(accounts, draft.from), home);
  draft.toCurrency = currencyOf(accountById(accounts, draft.to), home);
  draft.cross = draft.currency != draft.toCurrency;
  const double received = row.toAmount > 0 ? row.toAmount : 0;
  draft.amount = draft.cross && !moneyOut ? received : row.size();
  if (draft.cross) {
    draft.toAmount = moneyOut ? received : row.size();
    draft.rate =
        draft.toAmount > 0 ? effectiveRate(draft.amount, draft.toAmount, row.fee, row.feeSide) : 0;
  }
  return draft;
}

} // namespace

// Dates are compared as text. A statement ending on the day of the last reconciliation still
// counts, while an older one must not replace a newer balance: after "2024-05-10", the date
// "2024-05-10" passes and "2024-04-30" does not.
bool balanceReconciles(const std::optional<StatementBalance>& balance, const json::Value* account) {
  if (!balance || !account) return false;
  const std::string_view last = json::stringMember(*account, "reconciledOn");
  return last.empty() || last <= balance->date;
}

// Callers must look at `error` first: after an early return the counts may already include rows
// handled before the failing one.
ImportPlan planImport(const std::vector<ReviewRow>& rows, const ReviewHousehold& household,
                      std::string_view accountId, const std::optional<StatementBalance>& balance) {
  ImportPlan plan;
  const json::Value* account = accountById(household.accounts, accountId);
  if (!account) {
    plan.error = "Choose which account this statement is for.";
    return plan;
  }
  const std::string accountCurrency = currencyOf(account, household.home);
  json::Document& payload = plan.payload;
  // All drafts are built with the payload's allocator because they are moved into the payload at
  // the end and must live as long as it does.
  auto& allocator = payload.GetAllocator();
  json::Value drafts(rapidjson::kArrayType);
  json::Value transferDrafts(rapidjson::kArrayType);
  json::Value superseded(rapidjson::kArrayType);

  // Keys already taken by earlier rows of this import. A row the person keeps although it is
  // a duplicate keeps its key (the operation skips it and says so); a reused FITID is made unique.
  std::unordered_set<std::string> usedKeys;
  auto keyFor = [&](const ReviewRow& row) -> std::string {
    if (row.duplicate) return row.importKey;
    // Each call reserves a key, so it is made once per drafted row. Three rows with the unused key
    // "A1" get "A1", "A1#2" and "A1#3".
    if (!household.hasKey(row.importKey) && usedKeys.insert(row.importKey).second)
      return row.importKey;
    for (int suffix = 2;; ++suffix) {
      std::string key = row.importKey + "#" + std::to_string(suffix);
      if (!household.hasKey(key) && usedKeys.insert(key).second) return key;
    }
  };

  // One flag for each stored transfer lets it account for a single row. Of two identical rows
  // facing one stored transfer, the first is already recorded and the second becomes a draft.
  std::vector<bool> storedTransferTaken(
      household.transfers && household.transfers->IsArray() ? household.transfers->Size() : 0);
  std::unordered_set<std::size_t> supersededIndexes;

  for (const ReviewRow& row : rows) {
    if (!row.include) continue;
    if (row.isAtm) {
      const json::Value* cash = accountById(household.accounts, row.toAccountId);
      if (!cash) {
        plan.error =
            "The ATM withdrawal on " + row.source.date + " needs the account the cash landed in.";
        return plan;
      }
      // Without a currency difference the row's own size is enough, so an amount received is asked
      // for only across currencies.
      if (currencyOf(cash, household.home) != accountCurrency && !(row.toAmount > 0)) {
        plan.error =
            "The ATM withdrawal on " + row.source.date + " needs the cash amount received.";
        return plan;
      }
    }
    if (!row.isAtm && !row.isTransfer) continue;
    const std::string other = row.isAtm ? row.toAccountId : row.transferAccountId;
    const TransferDraft draft =
        transferDraftOf(row, household.accounts, accountId, other, household.home);

    // ATM withdrawals are not matched against stored transfers. A transfer with no account chosen
    // skips the search too and meets the error below.
    if (row.isTransfer && !other.empty() && household.transfers && household.transfers->IsArray()) {
      // Already recorded from the other account: the first matching stored transfer, once.
      bool recorded = false;
      const auto& stored = household.transfers->GetArray();
      for (rapidjson::SizeType index = 0; index < stored.Size(); ++index) {
        if (storedTransferTaken[index]) continue;
        const json::Value& transfer = stored[index];
        if (json::stringMember(transfer, "fromAccountId") != draft.from ||
            json::stringMember(transfer, "toAccountId") != draft.to ||
            json::stringMember(transfer, "currency") != draft.currency)
          continue;
        const double amount = json::numberMember(transfer, "amount").value_or(0);
        if (std::abs(amount - draft.amount) > matchTolerance(draft.amount, draft.cross)) continue;
        // Five days apart still matches, six does not: a row of March 10 can pair with a transfer
        // of March 15 but not of March 16.
        if (std::abs(dayOf(json::stringMember(transfer, "date")) - dayOf(row.source.date)) > 5)
          continue;
        storedTransferTaken[index] = true;
        recorded = true;
        break;
      }
      if (recorded) {
        ++plan.alreadyRecorded;
        continue;
      }
    }
    if (row.isTransfer) {
      // An empty id finds no account, so an unchosen account and an unknown one end in the same
      // error. These checks follow the search above, so a transfer found there is not held up by
      // them.
      if (!accountById(household.accounts, other)) {
        plan.error =
            "The transfer on " + row.source.date + " needs the account it was transferred to.";
        return plan;
      }
      if (draft.cross && !(row.toAmount > 0)) {
        plan.error = "The transfer on " + row.source.date + " needs the amount received.";
        return plan;
      }
      // The imported entry on the other account that this transfer replaces.
      const json::Value* otherAccount = accountById(household.accounts, other);
      const std::string otherCurrency = currencyOf(otherAccount, household.home);
      const bool cross = otherCurrency != accountCurrency;
      const double otherSize = cross ? row.toAmount : row.size();
      // The two sides of a transfer show up as opposite types, so a payment here is looked for as
      // income on the other account, in that account's currency and size.
      const std::string_view oppositeType = row.type == "payment" ? "income" : "payment";
      std::optional<std::size_t> nearest;
      std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
      if (household.transactions && household.transactions->IsArray()) {
        const auto& entries = household.transactions->GetArray();
        for (rapidjson::SizeType index = 0; index < entries.Size(); ++index) {
          const json::Value& entry = entries[index];
          // Entries without an import key are passed over, so one entered by hand is not replaced.
          // Those already claimed by an earlier row are passed over as well.
          if (supersededIndexes.contains(index) || json::stringMember(entry, "importKey").empty() ||
              json::stringMember(entry, "accountId") != other ||
              json::stringMember(entry, "type") != oppositeType)
            continue;
          std::string_view currency = json::stringMember(entry, "currency");
          // An entry that names no currency is taken to be in the home currency.
          if ((currency.empty() ? std::string_view(household.home) : currency) != otherCurrency)
            continue;
          const double size = std::abs(json::numberMember(entry, "amount").value_or(0));
          if (std::abs(size - otherSize) > matchTolerance(otherSize, cross)) continue;
          const std::int64_t distance =
              std::abs(dayOf(json::stringMember(entry, "date")) - dayOf(row.source.date));
          // The closest date wins and a tie keeps the earlier entry in the list: distances of 2, 1
          // and 1 days select the second.
          if (distance > 5 || distance >= nearestDistance) continue;
          nearest = index;
          nearestDistance = distance;
        }
      }
      if (nearest) {
        supersededIndexes.insert(*nearest);
        superseded.PushBack(
            json::makeString(
                json::stringMember(
                    (*household.transactions)[static_cast<rapidjson::SizeType>(*nearest)], "id"),
                allocator),
            allocator);
      }
    }

    json::Value transfer(rapidjson::kObjectType);
    json::setMember(transfer, "date", row.source.date, allocator);
    json::setMember(transfer, "fromAccountId", draft.from, allocator);
    json::setMember(transfer, "toAccountId", draft.to, allocator);
    json::setMember(transfer, "amount", draft.amount, allocator);
    json::setMember(transfer, "currency", draft.currency, allocator);
    json::setMember(transfer, "importKey", keyFor(row), allocator);
    if (draft.cross) {
      json::setMember(transfer, "toCurrency", draft.toCurrency, allocator);
      json::setMember(transfer, "toAmount", draft.toAmount, allocator);
      json::setMember(transfer, "rate", draft.rate, allocator);
    }
    // A fee is charged on one side of the transfer, so its currency follows `feeSide`.
    if (row.fee > 0) {
      json::setMember(transfer, "fee", row.fee, allocator);
      json::setMember(transfer, "feeCurrency",
                      row.feeSide == FeeSide::Source ? draft.currency : draft.toCurrency,
                      allocator);
    }
    json::setMember(transfer, "note", row.payee.empty() ? row.source.description : row.payee,
                    allocator);
    transferDrafts.PushBack(transfer, allocator);
    ++(row.isAtm ? plan.atmWithdrawals : plan.transfers);
  }

  // Running after the transfer pass means transfers take their keys first, and an ordinary row
  // with the same key gets the suffix.
  for (const ReviewRow& row : rows) {
    if (!row.include || row.isAtm || row.isTransfer) continue;
    json::Value draft(rapidjson::kObjectType);
    json::setMember(draft, "type", row.type, allocator);
    json::setMember(draft, "method", "card", allocator);
    json::setMember(draft, "date", row.source.date, allocator);
    json::setMember(draft, "currency", row.currency, allocator);
    json::setMember(draft, "category", row.category, allocator);
    json::setMember(draft, "importKey", keyFor(row), allocator);
    if (!row.payee.empty()) json::setMember(draft, "payee", row.payee, allocator);
    // The statement's own words stay with the entry: without a payee column they are all there is.
    if (!row.source.description.empty() && row.source.description != row.payee)
      json::setMember(draft, "note", row.source.description, allocator);
    json::setMember(draft, "amount", row.size(), allocator);
    // An entry in another currency is left without an account, since its amount is not in the
    // account's currency.
    if (row.currency == accountCurrency) json::setMember(draft, "accountId", accountId, allocator);
    if (row.pending) json::setMemberBool(draft, "pending", true, allocator);
    drafts.PushBack(draft, allocator);
    ++plan.transactions;
  }

  // The count has to be read before AddMember, which moves the array out and leaves `superseded`
  // null.
  plan.superseded = superseded.Size();
  payload.AddMember("drafts", drafts, allocator);
  payload.AddMember("transferDrafts", transferDrafts, allocator);
  // A true result also means `balance` holds a value, which the lines below rely on.
  if (balanceReconciles(balance, account)) {
    plan.reconciles = true;
    json::Value reconcile(rapidjson::kObjectType);
    json::setMember(reconcile, "accountId", accountId, allocator);
    json::setMember(reconcile, "balance", balance->amount, allocator);
    json::setMember(reconcile, "date", balance->date, allocator);
    payload.AddMember("reconcile", reconcile, allocator);
  }
  payload.AddMember("supersededTransactionIds", superseded, allocator);
  return plan;
}

// The patch carries only the members to be written and may be empty. A null mapping leaves the
// profiles alone, but categories are still learned.
json::Document settingsAfterImport(const json::Value& settings, const std::vector<ReviewRow>& rows,
                                   const ColumnMapping* mapping, std::string_view fingerprint,
                                   std::string_view accountId, std::string_view accountName,
                                   std::string_view profileId, std::string_view today) {
  json::Document patch(rapidjson::kObjectType);
  auto& allocator = patch.GetAllocator();
  if (mapping) {
    const json::Value* saved = findProfile(settings, fingerprint);
    ColumnMapping savedMapping;
    if (saved) savedMapping = mappingFromProfile(*saved, *mapping, mapping->currency);
    // Any differing field counts, even just the decimal mark or the inverted sign, and so does
    // using the layout for another account. An unchanged profile is not written again.
    const bool changed = !saved || json::stringMember(*saved, "accountId") != accountId ||
                         !(savedMapping == *mapping);
    if (changed) {
      // The account's name comes first, then the name already saved, then a fixed one.
      std::string name(accountName);
      if (name.empty() && saved) name = std::string(json::stringMember(*saved, "name"));
      if (name.empty()) name = "Imported statement";
      // Keeping the saved id makes this an update of the same profile; `profileId` serves a new
      // profile or a saved one without an id.
      const std::string id = saved && !json::stringMember(*saved, "id").empty()
                                 ? std::string(json::stringMember(*saved, "id"))
                                 : std::string(profileId);
      const json::Value profile =
          makeProfile(*mapping, id, name, fingerprint, accountId, allocator);
      json::Value list = profilesWith(settings, profile, allocator);
      patch.AddMember("importProfiles", list, allocator);
    }
  }
  // Every included row is passed on, transfers and ATM withdrawals too, the latter marked by their
  // flag.
  std::vector<ImportedRow> imported;
  for (const ReviewRow& row : rows)
    if (row.include)
      imported.push_back({row.source.description, row.source.amount, row.category, row.isAtm});
  const json::Value* before = json::member(settings, "learnedCategories");
  const bool hadList = before && before->IsArray() && !before->Empty();
  json::Value learned =
      updateLearnedCategories(before ? *before : json::emptyArray(), imported, today, allocator);
  // A list that had entries is written even if the update leaves it empty, as otherwise the old
  // entries would stay in the settings. With no earlier entries and nothing learned, the member is
  // left out.
  if (hadList || (learned.IsArray() && !learned.Empty()))
    patch.AddMember("learnedCategories", learned, allocator);
  return patch;
}

} // namespace quorrel::statement
