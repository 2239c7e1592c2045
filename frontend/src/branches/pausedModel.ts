// Keeping the paused-operation panel in step with what git holds paused.

import type { PausedOperation } from "../app/operations";
import type { CommandResult, PausedState } from "../bridge/types";
import { trimWhiteSpace } from "../explain/fill";

// The panel after a look at the repository: gone when git holds nothing
// paused; the one shown when git holds the same kind (it knows the target by
// the name the user picked); otherwise the operation found. Either way the
// branch being rebased is the one git names.
export function pausedOpAfterCheck(shown: PausedOperation | null, found: PausedState): PausedOperation | null {
  if (found.kind === null) return null;
  if (shown && shown.kind === found.kind) return withBranch(shown, found.branch);
  return withBranch({ kind: found.kind, target: found.target, found: true }, found.branch);
}

// `op` naming `branch` ("" names none); `op` itself when it already does.
export function withBranch(op: PausedOperation, branch: string): PausedOperation {
  if ((op.branch ?? "") === branch) return op;
  const { branch: _old, ...rest } = op;
  return branch ? { ...rest, branch } : rest;
}

// git's message of a failure that was no conflict, or null.
export function stopMessage(result: CommandResult): string | null {
  if (result.success || result.conflict) return null;
  return trimWhiteSpace(result.rawStderr ?? "") || null;
}
