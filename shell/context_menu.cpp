// The filter applied to WebKit's menu as it is about to show.
#include "shell/context_menu.h"

#include "shell/context_menu_filter.h"

#include <vector>

namespace quorrel::shell {

namespace {

// Copies WebKit's menu into plain entries, lets keptMenuEntries decide, and removes the rest from
// the menu in place. The two vectors run in step, so the flag at an index belongs to the item at
// that index.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                       gpointer data) {
  const auto tools = static_cast<DeveloperTools>(GPOINTER_TO_INT(data));
  const MenuTarget target = webkit_hit_test_result_context_is_editable(hit)
                                ? MenuTarget::EditableText
                                : MenuTarget::Elsewhere;
  std::vector<WebKitContextMenuItem*> items;
  std::vector<MenuEntry> entries;
  // The items are collected before any is removed, because removal changes the list being walked.
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    items.push_back(item);
    entries.push_back({webkit_context_menu_item_is_separator(item) ? MenuEntry::Kind::Separator
                                                                   : MenuEntry::Kind::Item,
                       webkit_context_menu_item_get_stock_action(item)});
  }
  const std::vector<bool> kept = keptMenuEntries(entries, target, tools);
  bool anyKept = false;
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (kept[at])
      anyKept = true;
    else
      webkit_context_menu_remove(menu, items[at]);
  }
  // TRUE: handled, so WebKit shows no menu.
  return anyKept ? FALSE : TRUE;
}

} // namespace

void limitContextMenu(WebKitWebView* view, DeveloperTools tools) {
  // The enum value itself travels in the data pointer, so there is nothing to allocate or free;
  // onContextMenu unpacks it with the matching macro.
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu),
                   GINT_TO_POINTER(static_cast<int>(tools)));
}

} // namespace quorrel::shell
