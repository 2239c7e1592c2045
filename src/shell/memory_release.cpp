/*
 * Gives unused memory back after a quiet spell, in this process and, when the extension is in use,
 * in the web process too. Requests only start or restart one timer; release_now does the work when
 * it fires. It reads the way and the view stored beforehand by use_page_memory_release and
 * set_memory_release_view. These are plain globals without a lock, which is why the calls belong
 * on the main thread.
 */
#include "shell/memory_release.h"

#include <glib.h>
#include <malloc.h>

#include <cstring>

#include "shell/web_process/messages.h"

namespace shell {
namespace {

constexpr std::size_t kLargeAnswerBytes = 256 * 1024;

// Paging through a history sends one large answer after another: release
// once they stop rather than after each, and after the page has drawn what
// came with them.
constexpr guint kSettleMs = 1500;
// The waiting timer's source id; 0 means none, as GLib gives out no such id.
guint pending_release = 0;
// Held weakly: GLib sets it to null when the view is destroyed, so a late timer finds no dangling
// pointer.
WebKitWebView* release_view = nullptr;
PageMemoryRelease page_release = PageMemoryRelease::extension;

// The web process's limit for the pressure settings, in MB, the share of it
// above which it releases what it can, and how often it measures itself.
constexpr guint kPageMemoryLimitMb = 200;
// Of the 200 MB limit this is 100 MB, and the conservative share below is 66 MB. The conservative
// share has to stay under the strict one.
constexpr double kPageStrictShare = 0.5;
constexpr double kPageConservativeShare = 0.33;
constexpr double kPagePollSeconds = 5.0;

// The id is cleared because returning G_SOURCE_REMOVE ends the source; a stale id would make the
// next request remove a timer that is gone. The heap is trimmed whichever way is in use.
gboolean release_now(gpointer) {
  pending_release = 0;
  malloc_trim(0);
  if (release_view && page_release == PageMemoryRelease::extension)
    webkit_web_view_send_message_to_page(release_view, webkit_user_message_new(kReleaseMemoryMessage, nullptr),
                                         nullptr, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

}  // namespace

// Only the exact word "settings" picks the pressure settings, and that choice needs no folder. Any
// other value, null included, means the extension, which becomes `none` without its folder.
PageMemoryRelease page_memory_release(const char* chosen, const std::optional<std::filesystem::path>& extension_dir) {
  PageMemoryRelease way = PageMemoryRelease::extension;
  if (chosen && std::strcmp(chosen, "settings") == 0) way = PageMemoryRelease::pressure_settings;
  if (way == PageMemoryRelease::extension && !extension_dir) way = PageMemoryRelease::none;
  return way;
}

const char* page_memory_release_line(PageMemoryRelease way) {
  switch (way) {
    case PageMemoryRelease::pressure_settings:
      return "vostrel: the page's memory is released by WebKit's memory-pressure settings";
    case PageMemoryRelease::extension:
      return "vostrel: the page's memory is released by the web process extension";
    case PageMemoryRelease::none:
      return "vostrel: the page's memory is released by its own collections only (no web process folder beside "
             "the program)";
  }
  return "";
}

WebKitMemoryPressureSettings* page_memory_pressure_settings() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kPageMemoryLimitMb);
  webkit_memory_pressure_settings_set_conservative_threshold(settings, kPageConservativeShare);
  webkit_memory_pressure_settings_set_strict_threshold(settings, kPageStrictShare);
  webkit_memory_pressure_settings_set_poll_interval(settings, kPagePollSeconds);
  return settings;
}

void use_page_memory_release(PageMemoryRelease way) { page_release = way; }

void set_memory_release_view(WebKitWebView* view) {
  // The old view must be let go before the variable changes, or its destruction would later null
  // the pointer to the new view. A null view just clears it.
  if (release_view) g_object_remove_weak_pointer(G_OBJECT(release_view), reinterpret_cast<gpointer*>(&release_view));
  release_view = view;
  if (release_view) g_object_add_weak_pointer(G_OBJECT(release_view), reinterpret_cast<gpointer*>(&release_view));
}

// Each call restarts the wait: calls at 0, 1000 and 2000 ms lead to one release at about 3500 ms.
void release_memory_when_settled() {
  if (pending_release) g_source_remove(pending_release);
  pending_release = g_timeout_add(kSettleMs, release_now, nullptr);
}

// A smaller answer neither starts a timer nor delays one already waiting.
void release_memory_after_answer(std::size_t bytes) {
  if (bytes >= kLargeAnswerBytes) release_memory_when_settled();
}

}  // namespace shell
