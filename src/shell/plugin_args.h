#pragma once

#include "ipc/args.h"
#include "shell/invocation.h"

namespace shell {

// Runs a plugin command whose argument reading may throw, answering a bad
// argument as the call's rejection; the command counts as taken either way.
template <typename Run>
bool run_with_args(Invocation& call, Run run) {
  try {
    run();
  } catch (const ipc::InvalidArgument& e) {
    call.reject(e.what());
  }
  return true;
}

}  // namespace shell
