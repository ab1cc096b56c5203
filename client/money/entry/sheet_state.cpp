// Reading and writing the sheet's state.
#include "client/money/entry/sheet_state.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace quorrel::entry {
namespace {

// Percent-encodes byte by byte, so a space becomes %20 and a UTF-8 "é" becomes %C3%A9.
std::string encoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A plain char may be negative, which std::isalnum does not accept and which would print as
    // more than two hex digits.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      std::array<char, 4> escape{};
      std::snprintf(escape.data(), escape.size(), "%%%02X", byte);
      out.append(escape.data());
    }
  }
  return out;
}

} // namespace

std::string_view sheetModeName(SheetMode mode) {
  switch (mode) {
  case SheetMode::Edit:
    return "edit";
  case SheetMode::Details:
    return "details";
  case SheetMode::Reconcile:
    return "reconcile";
  case SheetMode::New:
    break;
  }
  return "new";
}

std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

SheetState sheetStateFrom(const web::Parameters& parameters) {
  SheetState state;
  // Copies each value, so the state does not depend on the parameters staying alive.
  auto text = [&](std::string_view name) { return std::string(parameterOf(parameters, name)); };
  // Only "1" sets a flag; "true" or an absent parameter reads as false.
  auto flag = [&](std::string_view name) { return parameterOf(parameters, name) == "1"; };
  state.sheet = flag("sheet");
  const std::string_view mode = parameterOf(parameters, "mode");
  if (mode == "edit") state.mode = SheetMode::Edit;
  if (mode == "details") state.mode = SheetMode::Details;
  if (mode == "reconcile") state.mode = SheetMode::Reconcile;
  state.transfer = parameterOf(parameters, "form") == "transfer";
  state.id = text("id");
  state.pool = text("pool");
  state.untracked = text("untracked");
  state.account = text("account");
  state.lockAccount = flag("lock");
  state.categoryLock = text("categoryLock");
  state.label = text("label");
  state.date = text("date");
  state.since = text("since");
  state.failed = flag("failed");
  state.raw = flag("raw");
  return state;
}

// The names must match those sheetStateFrom reads, or a field is lost on the way back. The failed
// flag is left out, so a sheet opened from this query starts without it.
std::string sheetQuery(const SheetState& state) {
  // The mode is always written, so each later parameter can simply start with "&".
  std::string query = state.sheet ? "sheet=1&mode=" : "mode=";
  query += sheetModeName(state.mode);
  auto add = [&](std::string_view name, std::string_view value) {
    // Empty values are skipped because an absent parameter reads back as empty anyway. Edit mode
    // in the sheet with id "a b" gives "sheet=1&mode=edit&id=a%20b".
    if (!value.empty()) query.append("&").append(name).append("=").append(encoded(value));
  };
  if (state.transfer) add("form", "transfer");
  add("id", state.id);
  add("pool", state.pool);
  add("untracked", state.untracked);
  add("account", state.account);
  if (state.lockAccount) add("lock", "1");
  add("categoryLock", state.categoryLock);
  add("label", state.label);
  add("date", state.date);
  add("since", state.since);
  if (state.raw) add("raw", "1");
  return query;
}

} // namespace quorrel::entry
