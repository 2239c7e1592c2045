#pragma once
// Mirrors the desktop's colour-scheme preference (the settings portal's
// org.freedesktop.appearance color-scheme) into GTK's prefer-dark setting, so
// the web view's prefers-color-scheme follows the desktop, live.

#include <cstdint>
#include <optional>

namespace shell {

// The portal's value: 1 prefers dark, 2 prefers light, 0 (or anything else)
// states no preference, which reads as light.
bool color_scheme_prefers_dark(std::uint32_t portal_value);

// Reads the preference once, asynchronously, and follows its changes. Without
// a session bus or a settings portal nothing is changed. Call after GTK is
// initialised, on the main thread.
void follow_desktop_color_scheme();

}  // namespace shell
