#pragma once
// Work that an answer need not wait for, such as reading the rest of a walk
// and keeping its rows for the next pages, runs where the program says: on
// its pool of workers. Until it says, or when the pool cannot take the work,
// the work runs at once on the caller's thread, before the answer.

#include <functional>

namespace git::log {

// Takes the work and runs it later; false when it cannot.
using BackgroundRunner = std::function<bool(std::function<void()>)>;

void set_background_runner(BackgroundRunner runner);

void run_in_background(std::function<void()> work);

}  // namespace git::log
