#include "shell/page_recovery.h"

#include <cstdio>

namespace shell {
namespace {

struct Recovery {
  std::string url;
  gint64 last_us = 0;  // monotonic time of the last termination
  int quick_in_a_row = 0;
};

// A page that dies again and again at once would otherwise reload forever.
constexpr gint64 kQuickUs = 10 * G_USEC_PER_SEC;
constexpr int kMaxQuick = 3;

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded its memory limit";
    default: return "ended";
  }
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  // Ended on purpose (the window closing, an automation session ending): leave it.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* recovery = static_cast<Recovery*>(data);
  gint64 now = g_get_monotonic_time();
  recovery->quick_in_a_row = now - recovery->last_us < kQuickUs ? recovery->quick_in_a_row + 1 : 1;
  recovery->last_us = now;
  if (recovery->quick_in_a_row > kMaxQuick) {
    std::fprintf(stderr, "the web view's process %s again; not restarting it\n", reason_text(reason));
    return;
  }
  std::fprintf(stderr, "the web view's process %s; restarting the view\n", reason_text(reason));
  webkit_web_view_load_uri(view, recovery->url.c_str());
}

}  // namespace

std::string restarted_url(const std::string& start_url) { return start_url + "?restarted=1"; }

void recover_page_on_termination(WebKitWebView* view, const std::string& start_url) {
  auto* recovery = new Recovery{restarted_url(start_url)};
  g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_terminated), recovery,
                        [](gpointer data, GClosure*) { delete static_cast<Recovery*>(data); },
                        GConnectFlags(0));
}

}  // namespace shell
