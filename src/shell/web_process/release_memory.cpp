// Loaded by WebKit into the page's web process (the window names this
// library's folder). When the window asks, it hands back what the page has
// let go of.
//
// The JavaScript engine only collects its old generation when allocation
// drives it there, so an idle page that has dropped a long history keeps the
// garbage for good: 50 MB and more after leaving a repository, several
// hundred when a load ended in a run of young collections. WebKit's own
// response to critical memory pressure (a full synchronous collection, the
// page's caches, the allocator's free pages) brings it back to what a fresh
// page holds, in 30–50 ms on an idle page.

#include <JavaScriptCore/JSBase.h>
#include <dlfcn.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>

#include "shell/web_process/messages.h"

namespace {

// WebKit's memory-pressure relief is not part of its public interface, so it
// is looked up by its (type-checked) symbol names and used only where this
// WebKit has it; elsewhere the engine's public collection hint stands in.
using HandlerSingleton = void* (*)();
using ReleaseMemory = void (*)(void* handler, bool critical, bool synchronous);

struct PressureRelief {
  HandlerSingleton handler = nullptr;
  ReleaseMemory release = nullptr;
};

PressureRelief find_pressure_relief() {
  return PressureRelief{
      reinterpret_cast<HandlerSingleton>(dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler9singletonEv")),
      reinterpret_cast<ReleaseMemory>(
          dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler13releaseMemoryENS_8CriticalENS_11SynchronousE"))};
}

void release_memory(WebKitWebPage* page) {
  static const PressureRelief relief = find_pressure_relief();
  if (relief.handler && relief.release) {
    relief.release(relief.handler(), /*critical=*/true, /*synchronous=*/true);
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef context = webkit_frame_get_javascript_global_context(webkit_web_page_get_main_frame(page));
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (context) JSGarbageCollect(context);
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (std::strcmp(webkit_user_message_get_name(message), shell::kReleaseMemoryMessage) != 0) return FALSE;
  release_memory(page);
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
