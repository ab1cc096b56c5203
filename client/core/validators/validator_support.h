// What the record validators share: the household's currencies, account look-up, the amount
// checks, tag and attachment lists, and a builder that lays out a clean record.
#pragma once

#include "client/core/json.h"
#include "client/core/tags.h"
#include "client/core/validation_error.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::validation {

inline constexpr std::string_view kTooLarge = "That amount looks too large — double-check it.";
inline constexpr std::string_view kNameRequired = "A name is required.";
inline constexpr std::string_view kDateRequired = "A valid date (YYYY-MM-DD) is required.";
inline constexpr std::string_view kNoSuchAccount = "That account does not exist.";

[[noreturn]] inline void fail(std::string_view message, std::string_view field = {}) {
  throw ValidationError(std::string(message), std::string(field));
}

// The currencies a household tracks, read tolerantly from its settings.
struct Household {
  std::string home;    // "USD" when unset
  std::string foreign; // empty when none
  double defaultRate = 0;
  // A second currency, other than home, is tracked.
  bool tracksForeign() const { return !foreign.empty() && foreign != home; }
};
Household readHousehold(const json::Value& settings);

// The draft's currency when it is a known code, else `fallback`.
std::string draftCurrency(const json::Value& draft, std::string_view key,
                          std::string_view fallback);

// The household's accounts; an empty list or a non-list is "not known".
class Accounts {
public:
  explicit Accounts(const json::Value& list) : list_(list) {}
  bool known() const { return list_.IsArray() && !list_.Empty(); }
  // The account with that id, active or not; nullptr when absent or not known.
  const json::Value* find(std::string_view id) const;
  // An account counts as active unless it says `active` false.
  static bool isActive(const json::Value& account);
  // Refuses an id (a given one: not empty) that names no account, active or not, when the list
  // is known: "That account does not exist." on `field`.
  void requireExisting(std::string_view id, std::string_view field) const;

private:
  const json::Value& list_;
};

// Refuses a list, object or boolean under `key` (see isFormValue) with `message` on `field`, the
// key when empty. For fields whose reading would otherwise drop such a value without a word.
void requireFormValue(const json::Value& draft, std::string_view key, std::string_view message,
                      std::string_view field = {});

// "Keep {what} to {limit} characters or fewer." ("the payee", 2000 gives "… to 2,000 …").
std::string lengthMessage(std::string_view what, std::size_t limit);

// A free text the person typed, trimmed. A list, object or boolean is refused with "Enter the
// {label} as text.", a text of more than `limit` UTF-16 code units with "Keep the {label} to
// {limit} characters or fewer.", both on `field` (the key when empty).
std::string freeText(const json::Value& draft, std::string_view key, std::string_view label,
                     std::size_t limit, std::string_view field = {});

bool isWholeNumber(double number);
// Refuses a number above the amount ceiling.
void checkCeiling(double number, std::string_view field, std::string_view message = kTooLarge);

// The tag rules live in the core; the attachment rule on plain texts.
using quorrel::normalizedTags;
using quorrel::tagTexts;
std::vector<std::string> normalizedAttachments(const json::Value& value);

// Appends members in the order they are added; every string is copied into the allocator.
class RecordBuilder {
public:
  explicit RecordBuilder(json::Allocator& allocator)
      : record_(rapidjson::kObjectType), allocator_(allocator) {}
  RecordBuilder& text(std::string_view key, std::string_view value);
  // Only when `value` is not empty.
  RecordBuilder& optionalText(std::string_view key, std::string_view value);
  RecordBuilder& number(std::string_view key, double value);
  RecordBuilder& flag(std::string_view key, bool value);
  RecordBuilder& value(std::string_view key, json::Value value);
  // Only when the list is not empty.
  RecordBuilder& optionalTexts(std::string_view key, std::span<const std::string> values);
  json::Allocator& allocator() { return allocator_; }
  json::Value take() { return std::move(record_); }

private:
  json::Value record_;
  json::Allocator& allocator_;
};

json::Value stringList(std::span<const std::string> values, json::Allocator& allocator);

} // namespace quorrel::validation
