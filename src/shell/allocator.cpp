#include "shell/allocator.h"

#include <malloc.h>

namespace shell {
namespace {

// glibc's own ceiling for the threshold it would otherwise raise by itself.
constexpr int kMapAbove = 32 * 1024 * 1024;
// Freed memory at the top of a heap stays until the settled trim.
constexpr int kTrimAbove = 64 * 1024 * 1024;

}  // namespace

void keep_large_buffers_in_heap() {
  mallopt(M_MMAP_THRESHOLD, kMapAbove);
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}

}  // namespace shell
