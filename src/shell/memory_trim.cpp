#include "shell/memory_trim.h"

#include <glib.h>
#include <malloc.h>

namespace shell {
namespace {

constexpr std::size_t kTrimAfterAnswerBytes = 256 * 1024;

// Paging through a history sends one large answer after another: trim once
// they stop rather than after each.
constexpr guint kSettleMs = 1500;
guint pending_trim = 0;

gboolean trim_now(gpointer) {
  pending_trim = 0;
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void trim_after_answer(std::size_t bytes) {
  if (bytes < kTrimAfterAnswerBytes) return;
  if (pending_trim) g_source_remove(pending_trim);
  pending_trim = g_timeout_add(kSettleMs, trim_now, nullptr);
}

}  // namespace shell
