import { useCallback, useState } from "react";
import type { CommandResult, PausedState } from "../bridge/types";
import { ipcApi } from "../bridge/ipcApi";
import { withResultTarget } from "../bridge/withResultTarget";
import { buildActionDetails } from "../explain";
import type { OperationHookContext, PausedOperation } from "../app/operations";
import { undoActionFor } from "../reset/undoModel";
import { pausedOpAfterCheck, stopMessage, withBranch } from "./pausedModel";

export type PausedOperationContext = Pick<
  OperationHookContext,
  "repo" | "setBusy" | "applyResult" | "refresh" | "pulseHead" | "recordUndo" | "setLastAction"
>;

const continuations: Record<PausedOperation["kind"], (repoPath: string) => Promise<CommandResult>> = {
  merge: ipcApi.continueMerge,
  rebase: ipcApi.continueRebase,
  revert: ipcApi.continueRevert,
};
const aborts: Record<PausedOperation["kind"], (repoPath: string) => Promise<void>> = {
  merge: ipcApi.abortMerge,
  rebase: ipcApi.abortRebase,
  revert: ipcApi.abortRevert,
};

// After `result` of an operation of `kind` failed without a conflict: the
// pause that git may still hold, with git's message, or null when it holds
// none of that kind.
export async function pauseAfterStop(
  repoPath: string,
  kind: PausedOperation["kind"],
  target: string,
  result: CommandResult,
): Promise<PausedOperation | null> {
  const stoppedBy = stopMessage(result);
  if (stoppedBy === null) return null;
  const found = await ipcApi.pausedOperation(repoPath).catch(() => null);
  return found?.kind === kind ? withBranch({ kind, target, stoppedBy }, found.branch) : null;
}

// The operation git holds paused, and the two ways out of it. A rejected
// continue or abort is not shown: the panel stays as it was.
export function usePausedOperation(ctx: PausedOperationContext) {
  const [pausedOp, setPausedOp] = useState<PausedOperation | null>(null);
  const { repo, setBusy, applyResult, refresh, pulseHead, recordUndo, setLastAction } = ctx;

  // What a look at the repository found (on entering it and at every reload):
  // a pause git holds shows, one it no longer holds goes.
  const followRepository = useCallback((found: PausedState) => {
    setPausedOp((shown) => pausedOpAfterCheck(shown, found));
  }, []);

  const handleContinuePausedOp = useCallback(async () => {
    if (!repo || !pausedOp) return;
    const { kind, target, branch } = pausedOp;
    setBusy("conflictContinue");
    try {
      const answer = await continuations[kind](repo.path);
      // A pause found in the repository may not know its target: git's own data stays then.
      const result = target ? withResultTarget(answer, target) : answer;
      if (result.conflict) {
        // Stopped again (a rebase or revert on its next commit): the panel stays.
        setPausedOp(withBranch({ kind, target }, branch ?? ""));
        setLastAction(buildActionDetails(kind, result));
        return;
      }
      // Stopped again for another reason: the panel stays while git holds the pause.
      setPausedOp(result.success ? null : await pauseAfterStop(repo.path, kind, target, result));
      const details = applyResult(kind, result);
      if (kind === "revert" && !details.isError) recordUndo(undoActionFor("revert", result));
      const graph = await refresh(repo.path);
      if (!details.isError) pulseHead(graph);
    } catch {
      // not shown
    } finally {
      setBusy(null);
    }
  }, [repo, pausedOp, setBusy, applyResult, refresh, pulseHead, recordUndo, setLastAction]);

  const handleAbortPausedOp = useCallback(async () => {
    if (!repo || !pausedOp) return;
    setBusy("conflictAbort");
    try {
      await aborts[pausedOp.kind](repo.path);
      setPausedOp(null);
      setLastAction(null);
      await refresh(repo.path);
    } catch {
      // not shown
    } finally {
      setBusy(null);
    }
  }, [repo, pausedOp, setBusy, refresh, setLastAction]);

  return { pausedOp, setPausedOp, followRepository, handleContinuePausedOp, handleAbortPausedOp };
}
