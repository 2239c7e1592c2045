#pragma once
// The task runtime: a worker pool that grows on demand. Every asynchronous
// command is one task; a long clone or push never starves the other calls
// because a busy pool simply gets another thread. Idle threads retire.

#include <functional>

namespace shell {

void spawn_task(std::function<void()> task);

}  // namespace shell
