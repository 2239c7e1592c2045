#include "shell/color_scheme.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstring>

namespace shell {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";

void apply_color_scheme(GVariant* value) {
  auto prefers_dark = portal_value_prefers_dark(value);
  GtkSettings* settings = gtk_settings_get_default();
  if (!prefers_dark || !settings) return;
  gboolean dark = *prefers_dark ? TRUE : FALSE;
  gboolean current = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
  if (current != dark) g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
}

void on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                        gpointer) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const char* name_space = nullptr;
  const char* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  if (std::strcmp(name_space, kAppearanceNamespace) == 0 && std::strcmp(key, kColorSchemeKey) == 0)
    apply_color_scheme(value);
  g_variant_unref(value);
}

void on_read_answered(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {  // no portal, or one without the appearance setting: leave GTK as it is
    g_error_free(error);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  apply_color_scheme(value);
  g_variant_unref(value);
  g_variant_unref(reply);
}

void on_bus_ready(GObject*, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {  // no session bus: nothing to follow
    g_error_free(error);
    return;
  }
  // Subscribed before the read so a change between the two is not missed. The
  // connection stays referenced for the life of the process to keep the
  // subscription alive. Any sender is accepted: the portal answers from its
  // unique name, and the signal can only flip a cosmetic setting.
  g_dbus_connection_signal_subscribe(bus, nullptr, kSettingsInterface, "SettingChanged", kPortalPath,
                                     kAppearanceNamespace, G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, nullptr,
                                     nullptr);
  g_dbus_connection_call(bus, kPortalName, kPortalPath, kSettingsInterface, "Read",
                         g_variant_new("(ss)", kAppearanceNamespace, kColorSchemeKey), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, on_read_answered, nullptr);
}

}  // namespace

std::optional<bool> portal_value_prefers_dark(GVariant* value) {
  if (!value) return std::nullopt;
  GVariant* current = g_variant_ref(value);
  while (g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(current);
    g_variant_unref(current);
    current = inner;
  }
  std::optional<bool> dark;
  if (g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32)) dark = g_variant_get_uint32(current) == 1;
  g_variant_unref(current);
  return dark;
}

void follow_desktop_color_scheme() {
  // g_bus_get connects on a worker thread, which registers GIO's address
  // types as it goes. Should this thread need one of them inside a class
  // initialiser at that moment (WebKit's do), GLib's type locks hold both
  // threads for good and the window never opens; so they are registered
  // here first.
  g_type_ensure(G_TYPE_INET_ADDRESS);
  g_type_ensure(G_TYPE_INET_SOCKET_ADDRESS);
  g_type_ensure(G_TYPE_PROXY_ADDRESS);
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus_ready, nullptr);
}

}  // namespace shell
