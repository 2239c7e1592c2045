import { useCallback, useState } from "react";
import type { CommandResult } from "../bridge/types";
import { ipcApi } from "../bridge/ipcApi";
import { withResultTarget } from "../bridge/withResultTarget";
import { buildActionDetails } from "../explain";
import type { OperationHookContext, PausedOperation } from "../app/operations";
import { undoActionFor } from "../reset/undoModel";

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

// The operation git holds paused on a conflict, and the two ways out of it.
// A rejected continue or abort is not shown: the panel stays as it was.
export function usePausedOperation(ctx: PausedOperationContext) {
  const [pausedOp, setPausedOp] = useState<PausedOperation | null>(null);
  const { repo, setBusy, applyResult, refresh, pulseHead, recordUndo, setLastAction } = ctx;

  const handleContinuePausedOp = useCallback(async () => {
    if (!repo || !pausedOp) return;
    const { kind, target } = pausedOp;
    setBusy("conflictContinue");
    try {
      const result = withResultTarget(await continuations[kind](repo.path), target);
      if (result.conflict) {
        // Stopped again (a rebase or revert on its next commit): the panel stays.
        setLastAction(buildActionDetails(kind, result));
        return;
      }
      setPausedOp(null);
      const details = applyResult(kind, result);
      // A continued revert carries no "before", so this records nothing today.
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

  return { pausedOp, setPausedOp, handleContinuePausedOp, handleAbortPausedOp };
}
