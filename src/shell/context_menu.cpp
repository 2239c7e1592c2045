/*
 * Trims the web view's context menu in place, in one pass over its items. on_context_menu hands
 * WebKit's menu to keep_editing_entries and returns its answer to the signal, where TRUE keeps the
 * menu from being shown. Items are judged by their stock action, so their labels and language play
 * no part.
 */
#include "shell/context_menu.h"

#include <algorithm>
#include <array>
#include <vector>

namespace shell {
namespace {

constexpr auto kEditingActions = std::to_array<WebKitContextMenuAction>({
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
});

// A custom item reports an action outside the list and so counts as not editing.
bool is_editing(WebKitContextMenuItem* item) {
  WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
  return std::find(kEditingActions.begin(), kEditingActions.end(), action) != kEditingActions.end();
}

}  // namespace

bool keep_editing_entries(WebKitContextMenu* menu) {
  // The pointers are copied first, because each removal changes the list that would otherwise be
  // walked.
  std::vector<WebKitContextMenuItem*> items;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next)
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(node->data));
  // Separators stay only between two kept entries.
  bool kept_before = false;
  WebKitContextMenuItem* pending_separator = nullptr;
  for (WebKitContextMenuItem* item : items) {
    if (webkit_context_menu_item_is_separator(item)) {
      // Back, separator, Cut, separator, Reload, separator, Copy, separator ends as Cut,
      // separator, Copy: the first separator has nothing kept before it, the third finds one
      // already pending, and the last is removed after the loop.
      if (kept_before && !pending_separator) {
        pending_separator = item;
      } else {
        webkit_context_menu_remove(menu, item);
      }
    } else if (is_editing(item)) {
      kept_before = true;
      pending_separator = nullptr;
    } else {
      webkit_context_menu_remove(menu, item);
    }
  }
  if (pending_separator) webkit_context_menu_remove(menu, pending_separator);
  return webkit_context_menu_get_n_items(menu) == 0;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return keep_editing_entries(menu) ? TRUE : FALSE;
}

}  // namespace shell
