#pragma once
// Large answers (a long history's graph) pass through several short-lived
// copies on the runner threads and the main thread. glibc keeps the freed
// pages in its arenas, so without a trim the program would hold on to the
// largest burst it ever answered.

#include <cstddef>

namespace shell {

// Notes an answer of `bytes` just delivered; after a large one (256 KiB or
// more), returns freed heap memory to the system once the burst has settled
// (one trim per burst).
// Main thread only.
void trim_after_answer(std::size_t bytes);

}  // namespace shell
