#pragma once
// Running a short piece of work on a thread of its own while the caller's
// thread does something else, such as two git runs side by side.

#include <future>
#include <system_error>
#include <type_traits>

namespace git::log {

// When no thread can be started the work runs when its result is asked for,
// on the asking thread: slower, never wrong.
template <class Work>
std::future<std::invoke_result_t<Work>> start_beside(const Work& work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
}

}  // namespace git::log
