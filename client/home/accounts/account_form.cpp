// The account form's working copy, its draft and its checks.
#include "client/home/accounts/account_form.h"

#include "client/core/cash_accounts.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/locale_order.h"
#include "client/core/validation_error.h"
#include "client/core/validators/validators.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/display/locale_numbers.h"
#include "client/home/display/typed_amounts.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorrel::accounts {
namespace {

// Moves an account between its stored record, the text typed in the form and the draft record a
// submit checks. newAccountInput, editAccountInput and postedAccountInput each fill an
// AccountFormInput from a different source. submitAccount turns that text into a JSON draft and
// runs the validator on a copy of it, round after round, to gather the messages. Numbers must be
// written and read with the same locale tag, and rates are percentages in the form but fractions
// in the record. Nothing is remembered between calls.
std::string field(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// Tells a field posted empty from one not posted at all, which field() reports alike as an empty
// string.
bool hasField(const web::Parameters& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto& pair) { return pair.first == name; });
}

// Two decimals at most, without trailing zeros, in the form's number format.
std::string typedNumber(double value, std::string_view localeTag) {
  std::string text = display::LocaleNumbers(localeTag).fixed(value, 2, display::Grouping::None);
  const char mark = display::decimalMarkOf(localeTag);
  // Zeros are cut only behind a decimal mark; without this check 100 would shrink to 1. The loop
  // stops at the mark at the latest, so 12.50 becomes 12.5, and 12.00 becomes "12." and then 12.
  if (text.find(mark) != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == mark) text.pop_back();
  }
  return text;
}

std::string numberText(const json::Value& account, std::string_view key, std::string_view localeTag,
                       double scale = 1) {
  const std::optional<double> value = json::numberMember(account, key);
  if (!value) return {};
  // Rounds after scaling: a stored 0.19994 with scale 100 is 19.994, which rounds to 19.99.
  return typedNumber(std::round(*value * scale * 100) / 100, localeTag);
}

// A typed number as the draft carries it: the number, or text no reading takes for one, so the
// validator refuses it with the field's own message.
json::Value draftNumber(std::string_view text, std::string_view localeTag, double scale,
                        json::Allocator& allocator) {
  const display::TypedNumber number = display::readTypedNumber(text, localeTag);
  if (!number.readable() || !std::isfinite(number.value))
    return json::makeString("not a number", allocator);
  // The scale applies after reading, so a percentage typed as 19.99 with scale 0.01 goes in as
  // about 0.1999.
  return json::Value(number.value * scale);
}

// Text of blanks alone counts as not given, so its member is left out of the draft instead of
// being refused as unreadable.
bool given(std::string_view text) {
  return !jsTrim(text).empty();
}

// A value the validator accepts, put in place of a refused one so the next check can speak.
void neutralise(json::Value& draft, const std::string& name, json::Allocator& allocator) {
  // Called on the probe copy alone, so "other", "Account" and 0 put in here do not reach the draft
  // handed back to the caller. Members without a value of their own here are removed, and the next
  // round judges the record without them.
  if (name == "kind")
    json::setMember(draft, "kind", "other", allocator);
  else if (name == "name")
    json::setMember(draft, "name", "Account", allocator);
  else if (name == "openingBalance")
    json::setMember(draft, "openingBalance", 0.0, allocator);
  else if (name == "currency")
    json::removeMember(draft, "currency");
  else
    json::removeMember(draft, name);
}

} // namespace

void AccountFormErrors::add(std::string_view name, std::string_view message) {
  if (name.empty()) {
    if (general_.empty()) general_ = std::string(message);
    return;
  }
  // The first message for a field stays; later ones for the same field are dropped, as with the
  // general message above.
  if (of(name)) return;
  fields_.emplace_back(std::string(name), std::string(message));
}

// The pointer leads into fields_, so a later add() may move the messages and leave it dangling.
// Use it before adding more.
const std::string* AccountFormErrors::of(std::string_view name) const {
  for (const auto& [key, message] : fields_)
    if (key == name) return &message;
  return nullptr;
}

AccountFormInput newAccountInput(std::string_view presetKind, std::string_view home) {
  AccountFormInput input;
  input.currency = std::string(home);
  // A preset that is not one of the form's kinds is ignored: the form then opens at the first step
  // with no kind chosen.
  if (isFormKind(presetKind)) {
    input.kind = std::string(presetKind);
    input.presetKind = true;
    input.step = AccountFormStep::Details;
  }
  return input;
}

AccountFormInput editAccountInput(const json::Value& account, std::string_view localeTag) {
  AccountFormInput input;
  input.step = AccountFormStep::Details;
  input.editing = std::string(json::stringMember(account, "id"));
  input.kind = std::string(json::stringMember(account, "kind"));
  // Read before the amounts below, which are written out for this currency.
  input.currency = std::string(json::stringMember(account, "currency"));
  input.name = std::string(json::stringMember(account, "name"));
  if (const std::optional<double> opening = json::numberMember(account, "openingBalance"))
    input.balance = display::typedAmountText(std::fabs(*opening), input.currency, localeTag);
  if (const std::optional<double> invested = json::numberMember(account, "investmentValue"))
    input.investmentValue = display::typedAmountText(*invested, input.currency, localeTag);
  if (const std::optional<double> limit = json::numberMember(account, "creditLimit"))
    input.creditLimit = display::typedAmountText(*limit, input.currency, localeTag);
  // Stored as a fraction and typed as a percentage: 0.1999 shows as 19.99. submitAccount scales by
  // 0.01 on the way back, so the two factors must change together.
  input.apr = numberText(account, "apr", localeTag, 100);
  input.statementDay = numberText(account, "statementDay", localeTag);
  input.termMonths = numberText(account, "termMonths", localeTag);
  if (const std::optional<double> payment = json::numberMember(account, "minimumPayment"))
    input.minimumPayment = display::typedAmountText(*payment, input.currency, localeTag);
  input.originatedOn = std::string(json::stringMember(account, "originatedOn"));
  input.linkedAssetId = std::string(json::stringMember(account, "linkedAssetId"));
  input.institution = jsTrim(json::stringMember(account, "institutionName"));
  input.assetClass = std::string(json::stringMember(account, "assetClass"));
  input.growthRate = numberText(account, "growthRate", localeTag, 100);
  // The record holds the opposite of the switch, and an account without the member counts in
  // projections.
  input.countInProjections = !json::isTrue(account, "excludeFromProjection");
  input.note = std::string(json::stringMember(account, "note"));
  return input;
}

// Copies the text as posted, without trimming or checking; submitAccount does both. A field that
// was not posted reads as empty, and any step other than "details" means the first one.
AccountFormInput postedAccountInput(const web::Parameters& fields) {
  AccountFormInput input;
  input.step =
      field(fields, "step") == "details" ? AccountFormStep::Details : AccountFormStep::KindCurrency;
  input.editing = field(fields, "editing");
  input.presetKind = field(fields, "presetKind") == "1";
  input.failed = field(fields, "failed") == "1";
  input.kind = field(fields, "kind");
  input.currency = field(fields, "currency");
  input.name = field(fields, "name");
  input.balance = field(fields, "balance");
  input.investmentValue = field(fields, "investmentValue");
  input.creditLimit = field(fields, "creditLimit");
  input.apr = field(fields, "apr");
  input.statementDay = field(fields, "statementDay");
  input.termMonths = field(fields, "termMonths");
  input.minimumPayment = field(fields, "minimumPayment");
  input.originatedOn = field(fields, "originatedOn");
  input.linkedAssetId = field(fields, "linkedAssetId");
  input.institution = field(fields, "institution");
  input.newInstitution = field(fields, "newInstitution");
  input.assetClass = field(fields, "assetClass");
  input.growthRate = field(fields, "growthRate");
  // The switch is only posted on the details of an asset; elsewhere it keeps its default.
  if (hasField(fields, "projectionsShown"))
    input.countInProjections = field(fields, "countInProjections") == "1";
  input.note = field(fields, "note");
  return input;
}

// Only the details of the chosen kind go into the draft. A credit limit typed before switching
// from card to loan stays in the input but is not sent.
AccountSubmission submitAccount(const AccountFormInput& input, const json::Value& settings,
                                const json::Value& accounts, std::string_view localeTag) {
  AccountSubmission submission;
  json::Document& draft = submission.draft;
  auto& allocator = draft.GetAllocator();
  const std::string& kind = input.kind;
  json::setMember(draft, "name", jsTrim(input.name), allocator);
  json::setMember(draft, "kind", kind, allocator);
  // A blank balance is left out rather than sent as 0, so it is the validator that decides whether
  // that will do.
  if (given(input.balance))
    json::setMember(draft, "openingBalance", draftNumber(input.balance, localeTag, 1, allocator),
                    allocator);
  json::setMember(draft, "currency", input.currency, allocator);
  // Stays true for a new account, and for an edited id not found among the accounts.
  bool active = true;
  if (!input.editing.empty() && accounts.IsArray())
    for (const json::Value& account : accounts.GetArray())
      if (json::stringMember(account, "id") == input.editing) active = isActiveAccount(account);
  json::setMemberBool(draft, "active", active, allocator);
  if (const std::string note = jsTrim(input.note); !note.empty())
    json::setMember(draft, "note", note, allocator);
  if (kind != "asset") {
    // The marker for a new name is swapped for the name typed beside it, so the marker is not
    // stored as an institution. If that name is blank, the member is left out.
    const std::string institution =
        jsTrim(input.institution == kNewInstitution ? input.newInstitution : input.institution);
    if (!institution.empty()) json::setMember(draft, "institutionName", institution, allocator);
  }
  // Blank text adds no member, while unreadable text is added as a string for the validator to
  // refuse. The two must stay apart, or a typing mistake would pass as an empty field.
  const auto number = [&](std::string_view key, const std::string& text, double scale = 1) {
    if (given(text))
      json::setMember(draft, key, draftNumber(text, localeTag, scale, allocator), allocator);
  };
  if (kind == "brokerage") number("investmentValue", input.investmentValue);
  if (kind == "asset") {
    if (!input.assetClass.empty())
      json::setMember(draft, "assetClass", input.assetClass, allocator);
    // A typed 3.5 is stored as 0.035. Unlike the apr below, a negative rate is kept, so an asset
    // can lose value.
    number("growthRate", input.growthRate, 0.01);
    if (!input.countInProjections)
      json::setMemberBool(draft, "excludeFromProjection", true, allocator);
  }
  if (kind == "card" || kind == "loan") {
    // Unreadable text arrives here as a string; the number check below passes over it, which
    // leaves it for the validator to refuse.
    number("apr", input.apr, 0.01);
    // A negative rate is no rate: it is sent as 0.
    if (json::Value* apr = json::member(draft, "apr");
        apr && apr->IsNumber() && apr->GetDouble() < 0)
      *apr = json::Value(0.0);
  }
  if (kind == "card") {
    number("creditLimit", input.creditLimit);
    number("statementDay", input.statementDay);
  }
  if (kind == "loan") {
    number("termMonths", input.termMonths);
    if (given(input.originatedOn))
      json::setMember(draft, "originatedOn", jsTrim(input.originatedOn), allocator);
    number("minimumPayment", input.minimumPayment);
    if (!input.linkedAssetId.empty())
      json::setMember(draft, "linkedAssetId", input.linkedAssetId, allocator);
  }

  // The validator stops at its first refusal; each refused value is set aside in a copy and the
  // check runs again, so every field at fault shows its message at once.
  json::Document probe;
  // A deep copy, so the values set aside in later rounds leave the draft as it was typed.
  probe.CopyFrom(draft, probe.GetAllocator());
  std::set<std::string> refused;
  for (int round = 0; round < 16; ++round) {
    try {
      // Only whether the validator throws matters here. What it allocates goes into this document,
      // which is dropped after each round.
      json::Document scratch;
      validateAccount(probe, settings, accounts, scratch.GetAllocator());
      break;
    } catch (const ValidationError& error) {
      submission.errors.add(error.field(), error.what());
      // Without a field there is nothing to set aside. A field refused a second time means its
      // replacement did not help, and further rounds would only repeat the refusal.
      if (error.field().empty() || !refused.insert(error.field()).second) break;
      neutralise(probe, error.field(), probe.GetAllocator());
    }
  }
  // A general message from the validator takes precedence over the standard one.
  if (!submission.errors.fields().empty() && submission.errors.general().empty())
    submission.errors.add("", kFillRequiredFields);
  // The draft is returned even when refused, still holding the refused values, so callers need to
  // check ok() before storing it.
  return submission;
}

// Archived accounts count too, so their institutions stay on offer.
std::vector<std::string> institutionNames(const json::Value& accounts, std::string_view localeTag) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  if (accounts.IsArray())
    for (const json::Value& account : accounts.GetArray()) {
      std::string name = jsTrim(json::stringMember(account, "institutionName"));
      if (name.empty() || !seen.insert(jsLowerCase(name)).second) continue;
      names.push_back(std::move(name));
    }
  const LocaleOrder order(localeTag);
  // Names the locale's order treats as equal keep the order of the accounts, so the list comes out
  // the same each time.
  std::stable_sort(
      names.begin(), names.end(),
      [&](const std::string& left, const std::string& right) { return order.less(left, right); });
  return names;
}

} // namespace quorrel::accounts
