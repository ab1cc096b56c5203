// Review steps over the flow's rows: transfer and ATM details, Smart Assign, finishing, rules.
#include "client/money/import/review_actions.h"

#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/money/import/row_decisions.h"

#include <charconv>
#include <cmath>

namespace quorrel::statement {
namespace {

// The first field of that name wins. An absent field and one posted blank both give an empty view;
// callers that must tell them apart ask hasParameter. The view refers to the posted fields, so it
// must not outlive them.
std::string_view parameter(const web::Parameters& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

bool hasParameter(const web::Parameters& fields, std::string_view name) {
  for (const auto& field : fields)
    if (field.first == name) return true;
  return false;
}

// Reads the number after a prefix: "received:12" with "received:" gives 12. The prefix alone, or
// any character that is not a digit, as in "fee:1x", gives nullopt. The result is not checked
// against a list, so callers compare it with the size themselves.
std::optional<std::size_t> indexIn(std::string_view intent, std::string_view prefix) {
  if (!intent.starts_with(prefix) || intent.size() == prefix.size()) return std::nullopt;
  std::size_t index = 0;
  for (char digit : intent.substr(prefix.size())) {
    // The limit is tested before the multiplication. The largest index that can come out is
    // 1,000,000,009, which fits even a 32-bit size.
    if (digit < '0' || digit > '9' || index > 100'000'000) return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(digit - '0');
  }
  return index;
}

// Builds the name of a numbered form field, the counterpart of indexIn: "fee" and 3 give "fee:3".
std::string field(std::string_view name, std::size_t index) {
  return std::string(name) + ":" + std::to_string(index);
}

void setMember(json::Value& rule, std::string_view name, std::string_view text,
               json::Allocator& allocator) {
  json::setMember(rule, name, text, allocator);
}

} // namespace

// Spaces and tabs around the amount are dropped, then the whole text has to be a number. "12,50"
// gives 12.5, while "1,234.50" gives nullopt because the comma stays in place once a dot is
// present. A lone comma is always the decimal mark, so "1,234" is 1.234. Negative numbers pass.
std::optional<double> typedAmount(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.empty() || text.size() > 32) return std::nullopt;
  std::string plain(text);
  // Only the first comma is turned into a dot. With "1,2,3" the text becomes "1.2,3", and the
  // check for unread characters below refuses it.
  if (plain.find('.') == std::string::npos)
    if (const std::size_t comma = plain.find(','); comma != std::string::npos) plain[comma] = '.';
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // from_chars stops quietly at the first character it can't use, so the end position is what
  // rejects "12 USD". It also accepts "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Goes through all posted fields rather than one intent, so amounts typed in several rows are
// taken together. The setters run only where a value differs from the one held, which leaves rows
// nobody edited as they are.
void readPostedAmounts(ImportFlow& flow, const web::Parameters& fields,
                       const json::Value& accounts) {
  if (!flow.session) return;
  std::vector<ReviewRow>& rows = flow.session->rows;
  for (const auto& [name, value] : fields) {
    const bool received = name.starts_with("received:");
    if (!received && !name.starts_with("fee:")) continue;
    const std::optional<std::size_t> index = indexIn(name, received ? "received:" : "fee:");
    if (!index || *index >= rows.size()) continue;
    ReviewRow& row = rows[*index];
    // Blank or unreadable text counts as 0. On a row whose fee is 0 that is no change and nothing
    // happens; on a row with a fee of 2.5 it clears the fee.
    const double typed = typedAmount(value).value_or(0);
    if (received) {
      if (typed != row.toAmount) setReceived(row, typed, accounts, flow.accountId);
    } else {
      // A row drawn without the choice of side posts no feeSide, so its present side is kept and
      // does not count as a change.
      const FeeSide side = parameter(fields, field("feeSide", *index)) == "source" ? FeeSide::Source
                           : parameter(fields, field("feeSide", *index)) == "destination"
                               ? FeeSide::Destination
                               : row.feeSide;
      // Switching the side alone is enough to set the fee again, even when the amount is the same.
      if (typed != row.fee || side != row.feeSide)
        setFee(row, typed, side, accounts, flow.accountId);
    }
  }
}

// Takes a snapshot of the payee groups and closes the finishing and settings panels. The groups
// are not rebuilt when the choices are read or applied, so a group's index means the same thing
// from drawing the panel to applying it.
void openSmartAssign(ImportFlow& flow) {
  flow.smartAssignOffered = true;
  flow.smartAssignOpen = true;
  flow.finishing = false;
  flow.settingsOpen = false;
  flow.groups = flow.session ? payeeGroups(flow.session->rows) : std::vector<PayeeGroup>();
  // Choices and groups are parallel lists joined by index, so the choices are sized after the
  // groups are known. Choices from an earlier opening are discarded, then each starts from its
  // group's own category and transfer account.
  flow.groupChoices.assign(flow.groups.size(), GroupChoice());
  for (std::size_t index = 0; index < flow.groups.size(); ++index) {
    flow.groupChoices[index].category = flow.groups[index].category;
    flow.groupChoices[index].account = flow.groups[index].transferAccount;
  }
}

void readPostedGroupChoices(ImportFlow& flow, const web::Parameters& fields) {
  for (std::size_t index = 0; index < flow.groups.size() && index < flow.groupChoices.size();
       ++index) {
    const std::string categoryField = field("groupCategory", index);
    // A group with neither field in the form keeps the choice it already has.
    if (!hasParameter(fields, categoryField) && !hasParameter(fields, field("groupAccount", index)))
      continue;
    GroupChoice& choice = flow.groupChoices[index];
    const PayeeGroup& group = flow.groups[index];
    const bool transfer = parameter(fields, field("groupTransfer", index)) == "1";
    choice.mode = transfer ? GroupMode::Transfer : GroupMode::Category;
    if (hasParameter(fields, categoryField))
      choice.category = std::string(parameter(fields, categoryField));
    if (hasParameter(fields, field("groupAccount", index)))
      choice.account = std::string(parameter(fields, field("groupAccount", index)));
    // "__new__" is the list entry that asks for a new account, not an account id, so it must not
    // stay behind as the chosen account.
    if (choice.account == "__new__") choice.account.clear();
    // A transfer always counts as touched. A category does only when it is filled in and differs
    // from the group's own: for a group already under "groceries", posting "groceries" gives false
    // and "dining" gives true.
    choice.touched =
        transfer ? true : !choice.category.empty() && choice.category != group.category;
  }
}

// Fields and rules are matched by position alone. This therefore has to run before a rule is added
// or removed, while the list still has the order in which the form was drawn.
void readPostedRules(ImportFlow& flow, const web::Parameters& fields) {
  if (!flow.rules.IsArray()) flow.rules.SetArray();
  auto& allocator = flow.rules.GetAllocator();
  rapidjson::SizeType index = 0;
  for (json::Value& rule : flow.rules.GetArray()) {
    const std::size_t at = index++;
    // The value field stands for the whole rule: when it was not posted, the rule is left
    // untouched. A blank value is still posted and is stored as blank.
    if (!rule.IsObject() || !hasParameter(fields, field("ruleValue", at))) continue;
    setMember(rule, "field",
              parameter(fields, field("ruleField", at)) == "payee" ? "payee" : "description",
              allocator);
    // Only "equals" and "regex" are taken as posted; a missing or unknown operator becomes
    // "contains".
    const std::string_view op = parameter(fields, field("ruleOp", at));
    setMember(rule, "op", op == "equals" || op == "regex" ? op : "contains", allocator);
    setMember(rule, "value", parameter(fields, field("ruleValue", at)), allocator);
    setMember(rule, "category", parameter(fields, field("ruleCategory", at)), allocator);
    // A rule that names a category of its own takes the one chosen here instead.
    if (rule.HasMember("setCategory")) rule.RemoveMember("setCategory");
  }
}

// The intent is either a fixed word or a prefix with a row number. True means the step was
// handled, even when Smart Assign was refused and only a message was set. False comes back without
// a session, for an unknown intent and for a row number out of range, since rowFor gives null for
// that too.
bool reviewAction(ImportFlow& flow, std::string_view intent, const web::Parameters& fields,
                  const json::Value& accounts) {
  if (!flow.session) return false;
  std::vector<ReviewRow>& rows = flow.session->rows;
  const std::string_view accountId = flow.accountId;
  // The colon is part of the prefix, so "transferUndo:3" can't be mistaken for "transfer:". The
  // pointer goes into the session's rows and holds as long as that vector is not resized.
  auto rowFor = [&](std::string_view prefix) -> ReviewRow* {
    const std::optional<std::size_t> index = indexIn(intent, prefix);
    return index && *index < rows.size() ? &rows[*index] : nullptr;
  };
  // Names the control that should have the focus when the page is drawn again: "fee" on row 3
  // gives "row-fee-3".
  auto keepFocus = [&](std::string_view control, const ReviewRow& row) {
    flow.focus = "row-" + std::string(control) + "-" + std::to_string(row.index);
  };

  if (ReviewRow* row = rowFor("transfer:")) {
    markTransfer(*row, true, accounts, accountId);
    keepFocus("other", *row);
  } else if (ReviewRow* row = rowFor("transferUndo:")) {
    markTransfer(*row, false, accounts, accountId);
    keepFocus("status", *row);
  } else if (ReviewRow* row = rowFor("atm:")) {
    markAtm(*row, true, accounts, accountId);
    keepFocus("other", *row);
  } else if (ReviewRow* row = rowFor("atmUndo:")) {
    markAtm(*row, false, accounts, accountId);
    keepFocus("status", *row);
  } else if (ReviewRow* row = rowFor("atmDismiss:")) {
    // Only the suggestion is withdrawn; the row's transfer and ATM marks stay as they are.
    row->suggestedAtm = false;
    keepFocus("status", *row);
  } else if (ReviewRow* row = rowFor("other:")) {
    const std::string chosen(parameter(fields, field("other", row->index)));
    // Choosing a new account only records which row asked for it. The group target is reset so
    // that the dialog serves one of the two, and the early return keeps "__new__" from being set
    // as the row's account.
    if (chosen == "__new__") {
      flow.newAccountRow = row->index;
      flow.newAccountGroup.reset();
      flow.newAccountFields.clear();
      flow.focus = "row-new-name";
      return true;
    }
    setOtherAccount(*row, chosen, accounts, accountId);
    keepFocus("other", *row);
  } else if (ReviewRow* row = rowFor("received:")) {
    const std::optional<double> received =
        typedAmount(parameter(fields, field("received", row->index)));
    // As in readPostedAmounts, text that is not an amount is stored as 0.
    setReceived(*row, received.value_or(0), accounts, accountId);
    keepFocus("received", *row);
  } else if (ReviewRow* row = rowFor("fee:")) {
    const std::optional<double> fee = typedAmount(parameter(fields, field("fee", row->index)));
    // Any value but "source", including no feeSide field at all, means the destination here.
    const FeeSide side = parameter(fields, field("feeSide", row->index)) == "source"
                             ? FeeSide::Source
                             : FeeSide::Destination;
    setFee(*row, fee.value_or(0), side, accounts, accountId);
    keepFocus("fee", *row);
  } else if (ReviewRow* row = rowFor("noFee:")) {
    setNoFee(*row, parameter(fields, field("noFee", row->index)) == "1", accounts, accountId);
    keepFocus("nofee", *row);
  } else if (intent == "smartAssign") {
    openSmartAssign(flow);
    flow.focus = "smart-assign-title";
  } else if (intent == "smartRefresh") {
    readPostedGroupChoices(flow, fields);
  } else if (intent == "smartApply") {
    // Choices changed since the panel was drawn exist only in the posted fields, so they are read
    // before being applied.
    readPostedGroupChoices(flow, fields);
    // On a refusal the panel stays open and its choices are kept, so the user can correct them and
    // apply again.
    if (const std::optional<std::string> refusal =
            applyGroupChoices(rows, flow.groups, flow.groupChoices, accounts, accountId)) {
      flow.message = *refusal;
      return true;
    }
    flow.smartAssignOpen = false;
    flow.focus = "import-chips";
  } else if (intent == "smartClose") {
    flow.smartAssignOpen = false;
    flow.focus = "import-smart-open";
  } else if (intent == "finishClose") {
    flow.finishing = false;
    flow.focus = "import-chips";
  } else if (intent == "settings") {
    flow.settingsOpen = true;
    flow.smartAssignOpen = false;
    flow.finishing = false;
    flow.focus = "import-settings-title";
  } else if (intent == "settingsClose") {
    readPostedRules(flow, fields);
    flow.settingsOpen = false;
    flow.focus = "import-settings-open";
  } else if (intent == "ruleAdd") {
    // Edits still in the form are stored first; otherwise drawing the longer list would lose them.
    readPostedRules(flow, fields);
    auto& allocator = flow.rules.GetAllocator();
    json::Value rule(rapidjson::kObjectType);
    setMember(rule, "id", newId(), allocator);
    setMember(rule, "field", "description", allocator);
    setMember(rule, "op", "contains", allocator);
    setMember(rule, "value", "", allocator);
    setMember(rule, "category", "", allocator);
    flow.rules.PushBack(rule, allocator);
    // The new rule is the last one, so its index is the size less one: the first rule added to an
    // empty list gets "rule-value-0".
    flow.focus = "rule-value-" + std::to_string(flow.rules.Size() - 1);
  } else if (const std::optional<std::size_t> removed = indexIn(intent, "ruleRemove:")) {
    // The fields are read while their numbers still fit the list. Erasing rule 1 of three first
    // would write its fields over the rule that moved into its place.
    readPostedRules(flow, fields);
    // A number beyond the list removes nothing, but the step still counts as handled.
    if (*removed < flow.rules.Size())
      flow.rules.Erase(flow.rules.Begin() + static_cast<rapidjson::SizeType>(*removed));
    flow.focus = "import-settings-title";
  } else {
    return false;
  }
  return true;
}

} // namespace quorrel::statement
