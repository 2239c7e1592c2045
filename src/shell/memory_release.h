#pragma once
// Large answers (a long history's graph) pass through several short-lived
// copies on the runner threads and the main thread, and glibc keeps the freed
// pages in its arenas. The page, for its part, keeps what it has dropped
// until its JavaScript engine collects in full, which an idle page never
// does. So once a burst settles, both processes give memory back: this one
// by trimming its heap, the web process through the extension in
// web_process/.

#include <webkit2/webkit2.h>

#include <cstddef>

namespace shell {

// The view whose web process is asked to release memory. Main thread only,
// as are the calls below.
void set_memory_release_view(WebKitWebView* view);

// Notes an answer of `bytes` just delivered; after a large one (256 KiB or
// more), memory is released once the burst has settled (once per burst).
void release_memory_after_answer(std::size_t bytes);

// The page has let go of a large amount of data (it left a repository):
// memory is released once things have settled.
void release_memory_when_settled();

}  // namespace shell
