#pragma once
// Mirrors the desktop's colour-scheme preference (the settings portal's
// org.freedesktop.appearance color-scheme) into GTK's prefer-dark setting, so
// the web view's prefers-color-scheme follows the desktop, live.

#include <glib.h>

#include <optional>

namespace shell {

// Whether the portal's color-scheme value asks for dark: 1 prefers dark, 2
// prefers light, 0 (or any other number) states no preference, which reads
// as light. The number may come wrapped in one or more variants, as portal
// versions differ; none when the value holds no number at all.
std::optional<bool> portal_value_prefers_dark(GVariant* value);

// Reads the preference once, asynchronously, and follows its changes. Without
// a session bus or a settings portal nothing is changed. Call after GTK is
// initialised, on the main thread.
void follow_desktop_color_scheme();

}  // namespace shell
