// The web view's right-click menu keeps only the editing entries.

#include <gtest/gtest.h>

#include <vector>

#include "shell/context_menu.h"

namespace {

using Entry = WebKitContextMenuAction;
// Builds WebKit menus from lists of stock actions, passes them to shell::keep_editing_entries and
// reads back what is left. In these lists the no-action value stands for a separator: menu_of
// turns it into a separator item and entries_of turns it back, so that a whole menu can be
// compared as a plain vector.
constexpr Entry kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

WebKitContextMenu* menu_of(const std::vector<Entry>& entries) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (Entry entry : entries) {
    // New items carry a floating reference that the menu takes over, so they are not released
    // here.
    webkit_context_menu_append(menu, entry == kSeparator ? webkit_context_menu_item_new_separator()
                                                         : webkit_context_menu_item_new_from_stock_action(entry));
  }
  return menu;
}

std::vector<Entry> entries_of(WebKitContextMenu* menu) {
  std::vector<Entry> entries;
  // The list belongs to the menu and must not be freed.
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    entries.push_back(webkit_context_menu_item_is_separator(item) ? kSeparator
                                                                  : webkit_context_menu_item_get_stock_action(item));
  }
  return entries;
}

// One row: the entries before and after filtering, and the return value, which is true in the rows
// where nothing is left.
struct Case {
  const char* name;
  std::vector<Entry> given;
  std::vector<Entry> kept;
  bool suppressed;
};

TEST(ContextMenu, KeepsEditingEntriesOnly) {
  // Separators are tidied as well. After selected text the one behind Copy goes along with Reload;
  // in the text field the one before Inspect goes, but the one between Delete and Select All
  // stays. Copying a link does not count as editing, so the link menu ends up empty.
  const std::vector<Case> cases = {
      {"page background",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, WEBKIT_CONTEXT_MENU_ACTION_STOP,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {},
       true},
      {"selected text",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY},
       false},
      {"text field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
       false},
      {"link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {},
       true},
  };
  for (const Case& c : cases) {
    WebKitContextMenu* menu = menu_of(c.given);
    EXPECT_EQ(shell::keep_editing_entries(menu), c.suppressed) << c.name;
    // The menu is changed in place, so it is read again after the call and before it is released.
    EXPECT_EQ(entries_of(menu), c.kept) << c.name;
    g_object_unref(menu);
  }
}

}  // namespace
