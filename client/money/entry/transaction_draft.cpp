// The entry form's draft and checks.
#include "client/money/entry/transaction_draft.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/validators/validators.h"
#include "client/home/display/typed_amounts.h"
#include "client/money/entry/category_choices.h"
#include "client/money/entry/currency_mode.h"
#include "client/money/entry/entry_household.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorrel::entry {
namespace {

// A typed amount: 0 when empty, nothing when unreadable.
std::optional<double> typedAmount(std::string_view text, const EntryHousehold& household) {
  // The two results callers must keep apart: a blank field gives 0, so an empty optional means the
  // person typed something that cannot be read as a number.
  const display::TypedNumber read = display::readTypedNumber(text, household.locale);
  if (read.empty()) return 0.0;
  if (!read.readable()) return std::nullopt;
  return read.value;
}

// One split row after reading. `readable` and `valid()` answer different questions: a row with a
// category and a blank amount is readable but not valid, while garbled text is neither, and only
// the first flag lets submitTransaction report it.
struct ReadPart {
  std::string category;
  double amount = 0;
  bool readable = true;
  bool valid() const { return !category.empty() && amount > 0; }
};

// Returns one entry for each row, in form order and including incomplete ones, so the first entry
// is the first row on screen. Callers filter with `valid()` themselves.
std::vector<ReadPart> readParts(const TransactionInput& input, const EntryHousehold& household) {
  std::vector<ReadPart> parts;
  for (const SplitPartInput& part : input.parts) {
    ReadPart read;
    // With no choice made the category stays empty, which keeps `valid()` false however good the
    // amount is.
    if (!part.category.empty()) read.category = composedCategory(part.category, part.description);
    const std::optional<double> amount = typedAmount(part.amount, household);
    read.readable = amount.has_value();
    // Unreadable text becomes 0 here, so the row adds nothing to the sum; `readable` keeps the
    // fact that something was typed.
    read.amount = amount.value_or(0);
    parts.push_back(std::move(read));
  }
  return parts;
}

// Counts the same rows that submitTransaction writes into `splits`, so the sum checked is the sum
// sent. Rows of 30 with a category and 20 without one add up to 30.
double sumOf(const std::vector<ReadPart>& parts) {
  double sum = 0;
  for (const ReadPart& part : parts)
    if (part.valid()) sum += part.amount;
  return sum;
}

// The allocator must be that of the document the list goes into, because RapidJSON values do not
// own the memory they are built from.
json::Value textList(const std::vector<std::string>& texts, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  for (const std::string& text : texts)
    list.PushBack(json::makeString(text, allocator), allocator);
  return list;
}

} // namespace

// Asked again on submission, not just when the form is drawn, so a change of type or account can
// end a split without touching `input.split`.
bool splitOffered(const TransactionInput& input, const EntryHousehold& household,
                  const FormPurpose& purpose) {
  if (input.type != "payment" || !purpose.categoryLock.empty()) return false;
  return currencyMode(household, input.type, household.account(input.accountId)).mode !=
         AmountMode::ForeignCard;
}

// Works on half-typed input and reports no errors: a blank or unreadable total counts as 0, so
// valid parts of 30 then leave -30 and show as over.
SplitBalance splitBalance(const TransactionInput& input, const EntryHousehold& household) {
  SplitBalance balance;
  balance.currency =
      currencyMode(household, input.type, household.account(input.accountId)).amountCurrency;
  const double total = typedAmount(input.amount, household).value_or(0);
  balance.remaining = total - sumOf(readParts(input, household));
  // The extra 1e-9 absorbs floating-point noise at the boundary. With a half unit of 0.005, parts
  // of 60.01 against 60 are over, while a stray 0.0000001 is not. submitTransaction uses the same
  // margin, and the two should change together.
  balance.over = -balance.remaining > halfMinorUnit(balance.currency) + 1e-9;
  return balance;
}

void startSplit(TransactionInput& input) {
  input.split = true;
  // Existing rows are kept as they are, even if the total has changed since they were filled in.
  if (!input.parts.empty()) return;
  // The amount is copied as typed text, so nothing is reformatted. A total of "50" gives rows of
  // "50" and blank, which already balance.
  input.parts.push_back({input.category, input.description, input.amount});
  input.parts.push_back({});
}

void switchType(TransactionInput& input, std::string_view type) {
  // Choosing the current type again must not wipe the category, so this returns before anything is
  // cleared.
  if (input.type == type) return;
  input.type = std::string(type);
  input.category.clear();
  input.description.clear();
  input.group.clear();
  // A switch to withdrawal leaves the rows in place; they have no effect there because
  // splitOffered accepts payments only.
  if (type == "income") {
    input.split = false;
    input.parts.clear();
  }
}

// Builds the whole draft even when something has already failed, with unreadable amounts standing
// as 0, so that the remaining checks can still run and their messages are gathered in one pass.
// The draft is therefore meaningful only when `ok()` holds.
TransactionSubmission submitTransaction(const TransactionInput& input,
                                        const EntryHousehold& household,
                                        const FormPurpose& purpose) {
  TransactionSubmission submission;
  FormErrors& errors = submission.errors;
  json::Document& draft = submission.draft;
  // Everything stored in the draft is allocated here, since this memory lives as long as the
  // document that is returned.
  auto& allocator = draft.GetAllocator();

  const bool withdrawal = input.type == "withdrawal";
  const json::Value* account = household.account(input.accountId);
  const CurrencyMode mode = currencyMode(household, input.type, account);
  // The flag can outlast the conditions for it, for instance after a foreign-card account is
  // picked. The entry then goes out unsplit, with its own category.
  const bool split = input.split && splitOffered(input, household, purpose);
  const bool locked = !purpose.categoryLock.empty();

  const std::optional<double> amount = typedAmount(input.amount, household);
  if (!amount) errors.add("amount", "Amount must be a positive number.");
  std::optional<double> foreignAmount = 0.0;
  if (!mode.foreignCurrency.empty()) {
    foreignAmount = typedAmount(input.foreignAmount, household);
    if (!foreignAmount)
      errors.add("foreignAmount", "Enter the " + mode.foreignCurrency + " amount as a number.");
  }
  // Without a split the list is empty, so the loops, the sum and the count of valid parts below
  // need no separate case.
  const std::vector<ReadPart> parts = split ? readParts(input, household) : std::vector<ReadPart>();
  for (const ReadPart& part : parts)
    if (!part.readable) errors.add("splits", "Each split part needs a positive amount.");

  // 1. type, method and date
  json::setMember(draft, "type", input.type, allocator);
  // An empty or unknown account id gives a null account, which counts as not cash.
  const bool cashAccount = account && json::stringMember(*account, "kind") == "cash";
  json::setMember(draft, "method", withdrawal || cashAccount ? "cash" : "card", allocator);
  json::setMember(draft, "date", input.date, allocator);

  // 2. amounts: a foreign-card entry given only in the foreign amount is held in that currency
  const double home = amount.value_or(0);
  const double foreign = foreignAmount.value_or(0);
  // Only 60 in the foreign field is stored as amount 60 in the foreign currency. With 50 in the
  // home field as well, the amount is 50 in the field's own currency and 60 goes along as
  // `foreignAmount`.
  if (mode.mode == AmountMode::ForeignCard && !(home > 0) && foreign > 0) {
    json::setMember(draft, "amount", foreign, allocator);
    json::setMember(draft, "currency", mode.foreignCurrency, allocator);
  } else {
    json::setMember(draft, "amount", home, allocator);
    json::setMember(draft, "currency", mode.amountCurrency, allocator);
    if (!mode.foreignCurrency.empty() && foreign > 0)
      json::setMember(draft, "foreignAmount", foreign, allocator);
  }

  // 3. and 4. category and group
  std::string category;
  // The order is the precedence: a withdrawal beats a lock, a lock beats a split, and a split
  // takes its first row's category even when that row has no amount.
  if (withdrawal)
    category = "atm";
  else if (locked)
    category = purpose.categoryLock;
  else if (split)
    category = parts.empty() ? std::string() : parts.front().category;
  else if (!input.category.empty())
    category = composedCategory(input.category, input.description);
  json::setMember(draft, "category", category, allocator);
  const std::vector<Choice> groups =
      withdrawal || locked || split ? std::vector<Choice>() : groupChoices(household, category);
  // The group must be in the list for the current category, so one left over from an earlier
  // category is not sent. With fewer than two groups there is nothing to choose and none is sent.
  const bool groupChosen =
      groups.size() >= 2 && std::any_of(groups.begin(), groups.end(), [&](const Choice& group) {
        return group.value == input.group;
      });
  if (groupChosen) json::setMember(draft, "group", input.group, allocator);

  // 5. the details, the split, attachments and the account
  const bool editing = purpose.editing != nullptr;
  // An edit sends a cleared payee or note as empty text, which removes the stored one.
  if (!locked && (editing || !input.payee.empty()))
    json::setMember(draft, "payee", input.payee, allocator);
  if (editing || !input.note.empty()) json::setMember(draft, "note", input.note, allocator);
  if (!withdrawal && !input.tags.empty())
    json::setMember(draft, "tags", textList(input.tags, allocator), allocator);

  std::size_t validParts = 0;
  for (const ReadPart& part : parts)
    validParts += part.valid() ? 1 : 0;
  // Positive when the parts exceed the total: 30 and 25 against 50 give 5, while 30 and 15 give
  // -5. The two sum messages further down depend on this sign.
  const double difference = sumOf(parts) - home;
  const double tolerance = halfMinorUnit(mode.amountCurrency) + 1e-9;
  // The split is attached only when it is consistent; otherwise the checks below say why. Blank
  // rows are skipped, so three rows with two filled in make a split of two.
  if (split && validParts >= 2 && std::fabs(difference) <= tolerance) {
    json::Value splits(rapidjson::kArrayType);
    for (const ReadPart& part : parts) {
      if (!part.valid()) continue;
      json::Value item(rapidjson::kObjectType);
      json::setMember(item, "category", part.category, allocator);
      json::setMember(item, "amount", part.amount, allocator);
      splits.PushBack(std::move(item), allocator);
    }
    json::setMember(draft, "splits", std::move(splits), allocator);
  }
  // Attachments are carried over from the stored entry, as the form input has no field for them.
  // The deep copy is needed because the draft cannot share values held in another document's
  // memory.
  if (editing && !withdrawal)
    if (const json::Value* attachments = json::arrayMember(*purpose.editing, "attachments"))
      json::setMember(draft, "attachments", json::deepCopy(*attachments, allocator), allocator);
  if (!input.accountId.empty()) json::setMember(draft, "accountId", input.accountId, allocator);

  // The form's own checks.
  if (input.accountId.empty() && !withdrawal) errors.add("accountId", "Pick an account.");
  // The other three cases get their category elsewhere, so there is no choice to check. The chain
  // reports one problem at a time, category before group.
  if (!withdrawal && !split && !locked) {
    if (input.category.empty())
      errors.add("category", "Choose a category.");
    else if (input.category == kOtherChoice && jsTrim(input.description).empty())
      errors.add("category", "Describe the \"Other\" category.");
    else if (groups.size() >= 2 && !groupChosen)
      errors.add("group", "Choose a group.");
  }
  if (split && !withdrawal) {
    // The number of parts is checked before the sum, so a half-filled split is told to add parts
    // instead of being told about a total.
    if (validParts < 2)
      errors.add("splits", "A split needs at least two parts, each with a category and amount.");
    else if (difference > tolerance)
      errors.add("splits",
                 "Split parts add up to more than the total. Lower a part or raise the amount.");
    else if (-difference > tolerance)
      errors.add("splits", "Split parts must add up to the total.");
  }
  // The validator refuses by throwing, so it adds at most one message to those above, and it runs
  // even when they exist.
  try {
    // Holds the validator's working values only until the block ends, so nothing allocated from it
    // may be put into the draft.
    json::Allocator scratch;
    validateTransaction(draft, household.settings, household.accounts, json::emptyArray(), scratch);
  } catch (const ValidationError& refusal) {
    errors.add(refusal.field(), refusal.what());
  }
  // Must stay last, because the closing message depends on all the failures collected before it.
  errors.closeWithGeneral();
  return submission;
}

} // namespace quorrel::entry
