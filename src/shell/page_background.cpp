/*
 * Gives the web view a dark or light background from GTK's theme settings. follow_page_background
 * colours the view once and then listens to two GtkSettings properties; a change to either runs
 * apply again, which reads the settings afresh, so no state is kept between calls.
 */
#include "shell/page_background.h"

#include <gtk/gtk.h>

#include <initializer_list>

namespace shell {

namespace {

// GdkRGBA channels run from 0 to 1. Dividing by 255.0 keeps the fraction that integer division
// would lose: 0x0d is 13, giving about 0.051.
GdkRGBA rgb(int red, int green, int blue) { return GdkRGBA{red / 255.0, green / 255.0, blue / 255.0, 1.0}; }

bool settings_prefer_dark(GtkSettings* settings) {
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name, nullptr);
  bool dark = page_prefers_dark(prefer_dark, g_getenv("GTK_THEME"), theme_name);
  // g_object_get returned a copy of the string, which is ours to free once the decision is made.
  g_free(theme_name);
  return dark;
}

void apply(GtkSettings* settings, WebKitWebView* view) {
  GdkRGBA color = page_background(settings_prefer_dark(settings));
  webkit_web_view_set_background_color(view, &color);
}

void on_settings_changed(GtkSettings* settings, GParamSpec*, gpointer view) {
  apply(settings, WEBKIT_WEB_VIEW(view));
}

}  // namespace

bool page_prefers_dark(bool prefer_dark_setting, const char* gtk_theme_env, const char* theme_name) {
  if (prefer_dark_setting) return true;
  // A set GTK_THEME settles the matter alone: with "Adwaita" there, a theme_name of "Adwaita-dark"
  // still gives light. The ":dark" suffix is GTK's variant form, as in "Adwaita:dark".
  if (gtk_theme_env) return g_str_has_suffix(gtk_theme_env, "-dark") || g_str_has_suffix(gtk_theme_env, ":dark");
  return theme_name && g_str_has_suffix(theme_name, "-dark");
}

GdkRGBA page_background(bool dark) { return dark ? rgb(0x0d, 0x0d, 0x0d) : rgb(0xf9, 0xf9, 0xf7); }

void follow_page_background(WebKitWebView* view) {
  GtkSettings* settings = gtk_settings_get_default();
  // Null when there is no default screen; the view then keeps the background it has.
  if (!settings) return;
  apply(settings, view);
  // Tied to the view, so a closed window leaves no handler behind.
  for (const char* signal : {"notify::gtk-application-prefer-dark-theme", "notify::gtk-theme-name"})
    g_signal_connect_object(settings, signal, G_CALLBACK(on_settings_changed), view, GConnectFlags(0));
}

}  // namespace shell
