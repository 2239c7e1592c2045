#pragma once
// The web view shows its own background until the page paints its first
// frame. Left at WebKit's white, a dark desktop sees a white flash at every
// start; so the view takes the page's ground colour (the theme's surface-0)
// for the scheme the page itself will pick.

#include <gdk/gdk.h>
#include <webkit2/webkit2.h>

namespace shell {

// Whether the page will take its dark colours: WebKit's reading of GTK's
// settings. Prefer-dark means dark; otherwise `gtk_theme_env` (GTK_THEME,
// null when unset) decides when set, and else a theme named "…-dark".
bool page_prefers_dark(bool prefer_dark_setting, const char* gtk_theme_env, const char* theme_name);

// The page's ground colour in each scheme, as its stylesheet gives it.
GdkRGBA page_background(bool dark);

// Gives the view the ground colour for GTK's current settings and keeps it in
// step while the view lives. Main thread.
void follow_page_background(WebKitWebView* view);

}  // namespace shell
