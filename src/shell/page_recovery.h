#pragma once
// When the web process ends abnormally (a crash in the graphics driver, the
// system's out-of-memory killer), the window would keep its last frame and
// answer no clicks. Instead the page is loaded afresh in a new web process
// and starts at the open screen with a notice that the view had to restart.

#include <webkit2/webkit2.h>

#include <string>

namespace shell {

// The address the page is reloaded at: `start_url` with a query that tells the
// front end to show the notice. The asset server ignores queries.
std::string restarted_url(const std::string& start_url);

// Reloads `view` at restarted_url(start_url) whenever its web process
// terminates; gives up after repeated terminations in quick succession.
void recover_page_on_termination(WebKitWebView* view, const std::string& start_url);

}  // namespace shell
