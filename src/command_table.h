#pragma once
// The program's own IPC commands: matched by exact name, their arguments read
// by kind, their workers run as tasks, their answers written as JSON.

#include "shell/invocation.h"

// Takes the call when `invocation.command` is one of the program's commands
// and returns true; otherwise returns false and leaves the call unanswered.
bool dispatch_ipc_command(shell::Invocation& invocation);
