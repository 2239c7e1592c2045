#pragma once
// Large answers (a long history's graph) pass through several short-lived
// copies on the runner threads and the main thread, and glibc keeps the freed
// pages in its arenas. The page, for its part, keeps what it has dropped
// until its JavaScript engine collects in full, which an idle page never
// does. So once a burst settles, both processes give memory back: this one
// by trimming its heap, the web process in one of the ways below.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace shell {

// How the page's web process gives back what the page has dropped. The
// extension is the way in use: with the public pressure settings the web
// process measures itself only now and then and releases only above a share of
// its limit, so after leaving a 3,000-commit history the window kept about
// 55 MB more than with 30 commits loaded (window_cost.bench.mjs), where the
// extension gives all of it back.
enum class PageMemoryRelease {
  // WebKit's public memory-pressure settings: the web process measures itself
  // now and then and releases memory above a share of a set limit.
  pressure_settings,
  // The extension in web_process/ releases on request, once a burst settles.
  extension,
  // The extension was wanted but its folder is missing: only the engine's
  // own collections give memory back.
  none,
};

// The environment variable that chooses the way ("settings" or "extension"),
// so that the benchmarks can measure both; anything else means the default.
inline constexpr const char* kPageMemoryReleaseVariable = "VOSTREL_PAGE_MEMORY_RELEASE";

// The way in use, given the variable's value and the extension's folder.
PageMemoryRelease page_memory_release(const char* chosen, const std::optional<std::filesystem::path>& extension_dir);

// The line written once at start-up that names the way in use.
const char* page_memory_release_line(PageMemoryRelease way);

// The settings handed to the web context for `pressure_settings`; the caller
// frees them.
WebKitMemoryPressureSettings* page_memory_pressure_settings();

// The way chosen at start-up, before any view exists. Main thread only, as
// are the calls below.
void use_page_memory_release(PageMemoryRelease way);

// The view whose web process is asked to release memory.
void set_memory_release_view(WebKitWebView* view);

// Notes an answer of `bytes` just delivered; after a large one (256 KiB or
// more), memory is released once the burst has settled (once per burst).
void release_memory_after_answer(std::size_t bytes);

// The page has let go of a large amount of data (it left a repository):
// memory is released once things have settled.
void release_memory_when_settled();

}  // namespace shell
