// Which entries of the web view's context menu the app keeps: the app is not a browser, so
// nothing offers to go back, reload, open or download links and images in other windows.
#pragma once

#include "shell/launch_options.h"

#include <vector>
#include <webkit2/webkit2.h>

namespace quorrel::shell {

// Where the person asked for the menu: in an editable field, or anywhere else.
enum class MenuTarget { EditableText, Elsewhere };

// One entry of the menu WebKit built: a separator, or an item with its stock action.
struct MenuEntry {
  enum class Kind { Item, Separator };
  Kind kind;
  WebKitContextMenuAction action = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
};

// In editable text: cut, copy, paste (also as plain text), delete, select all, the input-method,
// Unicode and emoji items and the spelling suggestions. Elsewhere: nothing. With the developer
// tools shown, "Inspect Element" too, in either place.
bool keepsMenuAction(WebKitContextMenuAction action, MenuTarget target, DeveloperTools tools);

// Marks the entries to keep, one flag per entry: the items keepsMenuAction keeps, and a
// separator only where it stands between two kept items. No flag set means no menu at all.
std::vector<bool> keptMenuEntries(const std::vector<MenuEntry>& entries, MenuTarget target,
                                  DeveloperTools tools);

} // namespace quorrel::shell
