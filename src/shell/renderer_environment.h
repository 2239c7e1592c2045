#pragma once
// The view draws on the CPU, so WebKit's DMA-BUF renderer is never used. Left
// enabled, WebKit loads and probes the GL driver for it before the web
// process is even launched, which holds back the first paint by about a
// tenth of a second on machines with software GL. It is switched off through
// WebKit's environment variable, set before GTK and WebKit start; a value the
// user set is kept.
//
// The environment is inherited by every program this one starts. Programs
// started for the user (the opener's default handlers) get it as the user
// had it: the launch context from `user_launch_context` takes back what
// `tune_renderer_environment` added.

#include <gio/gio.h>

#include <string>
#include <vector>

namespace shell {

// Sets the renderer's variables that the user has not set; returns the names
// of those it set. Later calls set nothing more.
std::vector<std::string> tune_renderer_environment();

// A new launch context whose environment lacks the variables set above.
// The caller owns it.
GAppLaunchContext* user_launch_context();

}  // namespace shell
