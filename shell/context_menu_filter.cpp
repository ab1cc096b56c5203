// The kept actions and the separators between them.
#include "shell/context_menu_filter.h"

#include <cstddef>

namespace quorrel::shell {

// Decides which menu entries survive, without touching the menu itself. keptMenuEntries asks
// keepsMenuAction about each item in a single pass and holds a separator back until a later item
// proves it is needed.
bool keepsMenuAction(WebKitContextMenuAction action, MenuTarget target, DeveloperTools tools) {
  // Tested before the target, since this item may appear outside editable text too.
  if (action == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) return tools == DeveloperTools::Shown;
  if (target != MenuTarget::EditableText) return false;
  switch (action) {
  case WEBKIT_CONTEXT_MENU_ACTION_CUT:
  case WEBKIT_CONTEXT_MENU_ACTION_COPY:
  case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
  case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
  case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
  case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
  case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
  case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
  case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
  case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
  case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
  case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
  case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
  case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    return true;
  // Actions not listed are dropped, so a new one must be added above to show up.
  default:
    return false;
  }
}

std::vector<bool> keptMenuEntries(const std::vector<MenuEntry>& entries, MenuTarget target,
                                  DeveloperTools tools) {
  std::vector<bool> kept(entries.size(), false);
  // The separator waiting for a kept item after it, once a kept item came before it.
  std::ptrdiff_t pendingSeparator = -1;
  bool itemBefore = false;
  for (std::size_t at = 0; at < entries.size(); ++at) {
    const MenuEntry& entry = entries[at];
    if (entry.kind == MenuEntry::Kind::Separator) {
      // For Back, separator, Cut, separator, separator, Paste, separator in editable text, entries
      // 2, 3 and 5 are kept: leading, repeated and trailing separators drop out.
      if (itemBefore && pendingSeparator < 0) pendingSeparator = static_cast<std::ptrdiff_t>(at);
      continue;
    }
    if (!keepsMenuAction(entry.action, target, tools)) continue;
    if (pendingSeparator >= 0) kept[static_cast<std::size_t>(pendingSeparator)] = true;
    pendingSeparator = -1;
    kept[at] = true;
    itemBefore = true;
  }
  return kept;
}

} // namespace quorrel::shell
