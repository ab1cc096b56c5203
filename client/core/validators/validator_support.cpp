// The household's currencies, account look-up, amount checks and the record builder.
#include "client/core/validators/validator_support.h"

#include "client/core/currencies.h"
#include "client/core/document.h"
#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <cmath>

namespace quorrel::validation {
namespace {

// 2000 as "2,000", as the messages write counts.
std::string withThousandsSeparators(std::size_t number) {
  std::string digits = std::to_string(number);
  // Inserts from the right, so the positions still to come are not shifted: 1234567 becomes
  // "1234,567" and then "1,234,567". Stopping at 3 keeps a leading comma off numbers such as 100.
  for (std::size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, ",");
  return digits;
}

} // namespace

Household readHousehold(const json::Value& settings) {
  Household household;
  household.home = std::string(json::stringMember(settings, "homeCurrency"));
  // Guarantees a home currency that is never empty, which validators can use as their last
  // fallback.
  if (household.home.empty()) household.home = "USD";
  household.foreign = std::string(json::stringMember(settings, "foreignCurrency"));
  household.defaultRate = json::numberMember(settings, "defaultRate").value_or(0);
  return household;
}

std::string draftCurrency(const json::Value& draft, std::string_view key,
                          std::string_view fallback) {
  std::string code = draftText(draft, key);
  // The fallback is returned as given, without being checked against the known codes.
  return isKnownCurrency(code) ? code : std::string(fallback);
}

const json::Value* Accounts::find(std::string_view id) const {
  // Calling GetArray on something that is not an array breaks RapidJSON's precondition, so an
  // unknown list has to leave here.
  if (!known()) return nullptr;
  // Entries that are not objects are skipped, and the first match wins if an id occurs twice. The
  // pointer leads into the caller's list and is good only as long as that list is alive and
  // unchanged.
  for (const json::Value& account : list_.GetArray())
    if (account.IsObject() && json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

bool Accounts::isActive(const json::Value& account) {
  const json::Value* active = json::member(account, "active");
  // Only a literal false makes an account inactive; a missing member, null, 0 or a text leaves it
  // active.
  return active == nullptr || !active->IsFalse();
}

void Accounts::requireExisting(std::string_view id, std::string_view field) const {
  // An empty id passes, so a caller that requires an account must test for that itself, as
  // validateTransfer does.
  if (!id.empty() && known() && find(id) == nullptr) fail(kNoSuchAccount, field);
}

std::string lengthMessage(std::string_view what, std::size_t limit) {
  return "Keep " + std::string(what) + " to " + withThousandsSeparators(limit) +
         " characters or fewer.";
}

void requireFormValue(const json::Value& draft, std::string_view key, std::string_view message,
                      std::string_view field) {
  if (!draftHoldsFormValue(draft, key)) fail(message, field.empty() ? key : field);
}

std::string freeText(const json::Value& draft, std::string_view key, std::string_view label,
                     std::size_t limit, std::string_view field) {
  // Settled first so that both refusals below name the same field.
  if (field.empty()) field = key;
  requireFormValue(draft, key, "Enter the " + std::string(label) + " as text.", field);
  std::string text = draftText(draft, key);
  // The limit itself is allowed. A character outside the Basic Multilingual Plane, such as most
  // emoji, counts as two units.
  if (utf16Length(text) > limit) fail(lengthMessage("the " + std::string(label), limit), field);
  return text;
}

bool isWholeNumber(double number) {
  // The finite test is needed because the floor of infinity equals infinity and would pass as
  // whole.
  return std::isfinite(number) && std::floor(number) == number;
}

void checkCeiling(double number, std::string_view field, std::string_view message) {
  // Bounds the top only: negative numbers and NaN pass, so callers test the sign first. The
  // ceiling itself is accepted.
  if (number > kAmountCeiling) fail(message, field);
}

RecordBuilder& RecordBuilder::value(std::string_view key, json::Value value) {
  // RapidJSON's AddMember does not look for an existing key, so adding one twice leaves two
  // members. It also moves from `value`, which is therefore taken by copy.
  record_.AddMember(json::makeString(key, allocator_), value, allocator_);
  return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view key, std::string_view text) {
  return value(key, json::makeString(text, allocator_));
}

RecordBuilder& RecordBuilder::optionalText(std::string_view key, std::string_view text) {
  // The parameter hides the method of the same name, hence `this->text`.
  return text.empty() ? *this : this->text(key, text);
}

RecordBuilder& RecordBuilder::number(std::string_view key, double number) {
  return value(key, json::Value(number));
}

RecordBuilder& RecordBuilder::flag(std::string_view key, bool flag) {
  return value(key, json::Value(flag));
}

RecordBuilder& RecordBuilder::optionalTexts(std::string_view key,
                                            std::span<const std::string> values) {
  return values.empty() ? *this : value(key, stringList(values, allocator_));
}

json::Value stringList(std::span<const std::string> values, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  // The final size is known, so reserving once spares PushBack from growing the array as it goes.
  list.Reserve(static_cast<rapidjson::SizeType>(values.size()), allocator);
  for (const std::string& text : values)
    list.PushBack(json::makeString(text, allocator), allocator);
  return list;
}

} // namespace quorrel::validation
