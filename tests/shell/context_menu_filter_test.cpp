// The context menu keeps editing in editable fields and nothing a browser would offer.
#include "shell/context_menu_filter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace quorrel::shell;

// Checks the menu filter at two levels, first the verdict on a single action and then the verdicts
// on a whole menu. keepsMenuAction is asked about one action for a click target and a developer
// tools setting, and the table of these cases holds the expected answer for both targets.
// keptMenuEntries then takes a list of entries and returns one flag for each, where a separator's
// flag depends on which items around it survive. The table and the whole menus run with the
// developer tools hidden; one test covers them shown.
struct ActionCase {
  WebKitContextMenuAction action;
  bool inEditableText;
  bool elsewhere;
};

TEST(ContextMenuFilter, KeepsEditingActionsInEditableTextOnly) {
  // An action's two flags are the answers with the developer tools hidden, which is why Inspect
  // Element is false in both columns here. Copy is true only in editable text, so selected page
  // text offers no menu.
  const std::vector<ActionCase> cases = {
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DELETE, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_UNICODE, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, true, false},
      {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, true, false},
      // What a browser offers, which no page of the app should.
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, false, false},
      // Rich-text formatting: the app's fields are plain text.
      {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_BOLD, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, false, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, false, false},
  };
  // Both targets are asked about for every row, and the action's number is printed because the
  // rows carry no name.
  for (const ActionCase& test : cases) {
    EXPECT_EQ(keepsMenuAction(test.action, MenuTarget::EditableText, DeveloperTools::Hidden),
              test.inEditableText)
        << "action " << test.action << " in editable text";
    EXPECT_EQ(keepsMenuAction(test.action, MenuTarget::Elsewhere, DeveloperTools::Hidden),
              test.elsewhere)
        << "action " << test.action << " elsewhere";
  }
}

TEST(ContextMenuFilter, InspectElementOnlyWithTheDeveloperTools) {
  // The target must make no difference to Inspect Element once the tools are shown.
  for (const MenuTarget target : {MenuTarget::EditableText, MenuTarget::Elsewhere}) {
    EXPECT_TRUE(
        keepsMenuAction(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, target, DeveloperTools::Shown));
    // Reload is the counterexample: showing the tools lets Inspect Element through without
    // bringing back the other browser actions.
    EXPECT_FALSE(keepsMenuAction(WEBKIT_CONTEXT_MENU_ACTION_RELOAD, target, DeveloperTools::Shown));
  }
}

// Wraps an action as an ordinary menu item, so the tables below read as menus.
MenuEntry item(WebKitContextMenuAction action) {
  return {MenuEntry::Kind::Item, action};
}
// Only the kind is given, because a separator has no action to judge.
const MenuEntry separator{MenuEntry::Kind::Separator};

// One whole menu and the verdict expected for each of its entries.
struct MenuCase {
  const char* name;
  std::vector<MenuEntry> entries;
  MenuTarget target;
  // Runs parallel to entries, with separators counted, so both lists must have the same length.
  // Adding an entry to a case means adding its flag at the same position.
  std::vector<bool> kept;
};

// A separator survives only if a kept item comes before it and another kept item follows, with one
// separator at most between the two. In the nine-entry case Paste (index 3) and Select All (index
// 7) are kept, and Reload between them goes. The separators at 4 and 6 then meet, so 4 stays and 6
// is dropped, while those at 0, 2 and 8 have no kept item on one side.
TEST(ContextMenuFilter, SeparatorsStayOnlyBetweenKeptItems) {
  // In the field's menu the separator at index 4 divides Delete from Select All and stays. The one
  // at index 6 goes because Inspect Element, the only item after it, is itself removed.
  const std::vector<MenuCase> cases = {
      {"a link's menu leaves nothing",
       {item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK),
        item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW),
        item(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK), separator,
        item(WEBKIT_CONTEXT_MENU_ACTION_GO_BACK), item(WEBKIT_CONTEXT_MENU_ACTION_RELOAD)},
       MenuTarget::Elsewhere,
       {false, false, false, false, false, false}},
      {"selected page text leaves nothing either",
       {item(WEBKIT_CONTEXT_MENU_ACTION_COPY)},
       MenuTarget::Elsewhere,
       {false}},
      {"a field's menu keeps editing and the separator between its groups",
       {item(WEBKIT_CONTEXT_MENU_ACTION_CUT), item(WEBKIT_CONTEXT_MENU_ACTION_COPY),
        item(WEBKIT_CONTEXT_MENU_ACTION_PASTE), item(WEBKIT_CONTEXT_MENU_ACTION_DELETE), separator,
        item(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL), separator,
        item(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT)},
       MenuTarget::EditableText,
       {true, true, true, true, true, true, false, false}},
      {"leading, doubled and trailing separators go",
       {separator, item(WEBKIT_CONTEXT_MENU_ACTION_GO_BACK), separator,
        item(WEBKIT_CONTEXT_MENU_ACTION_PASTE), separator, item(WEBKIT_CONTEXT_MENU_ACTION_RELOAD),
        separator, item(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL), separator},
       MenuTarget::EditableText,
       {false, false, false, true, true, false, false, true, false}},
      {"an empty menu stays empty", {}, MenuTarget::EditableText, {}},
  };
  // The flags are compared as a whole vector, so a result of the wrong length fails as well as a
  // wrong verdict.
  for (const MenuCase& test : cases)
    EXPECT_EQ(keptMenuEntries(test.entries, test.target, DeveloperTools::Hidden), test.kept)
        << test.name;
}

} // namespace
