#pragma once
// The web view's right-click menu: only what editing text needs. The page is
// the whole program, so the browser's navigation entries (back, forward,
// stop, reload) would only lose the user's place.

#include <webkit2/webkit2.h>

namespace shell {

// Removes every entry but the editing ones (cut, copy, paste, delete, select
// all, input methods, spelling); answers true when nothing is left, which
// tells WebKit to show no menu at all.
bool keep_editing_entries(WebKitContextMenu* menu);

// Connected to the web view's "context-menu" signal.
gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                         WebKitHitTestResult* hit, gpointer data);

}  // namespace shell
