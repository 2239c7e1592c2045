#include "shell/memory_release.h"

#include <glib.h>
#include <malloc.h>

#include "shell/web_process/messages.h"

namespace shell {
namespace {

constexpr std::size_t kLargeAnswerBytes = 256 * 1024;

// Paging through a history sends one large answer after another: release
// once they stop rather than after each, and after the page has drawn what
// came with them.
constexpr guint kSettleMs = 1500;
guint pending_release = 0;
WebKitWebView* release_view = nullptr;

gboolean release_now(gpointer) {
  pending_release = 0;
  malloc_trim(0);
  if (release_view)
    webkit_web_view_send_message_to_page(release_view, webkit_user_message_new(kReleaseMemoryMessage, nullptr),
                                         nullptr, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

}  // namespace

void set_memory_release_view(WebKitWebView* view) {
  if (release_view) g_object_remove_weak_pointer(G_OBJECT(release_view), reinterpret_cast<gpointer*>(&release_view));
  release_view = view;
  if (release_view) g_object_add_weak_pointer(G_OBJECT(release_view), reinterpret_cast<gpointer*>(&release_view));
}

void release_memory_when_settled() {
  if (pending_release) g_source_remove(pending_release);
  pending_release = g_timeout_add(kSettleMs, release_now, nullptr);
}

void release_memory_after_answer(std::size_t bytes) {
  if (bytes >= kLargeAnswerBytes) release_memory_when_settled();
}

}  // namespace shell
