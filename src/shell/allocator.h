#pragma once
// How the C allocator serves the large, short-lived buffers of a busy moment
// (git's output and the answer's JSON, a megabyte each for a long page).

namespace shell {

// By default glibc maps each such buffer afresh and unmaps it when freed,
// so every page of it is faulted in again on the next call, which costs
// more than building the answer. Kept in the heap instead, they are reused
// while calls follow one another; the trim once a burst has settled
// (memory_release.h) gives the pages back. Call before any other thread.
void keep_large_buffers_in_heap();

}  // namespace shell
