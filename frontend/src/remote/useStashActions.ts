import { useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { CommandResult, StashInfo } from "../bridge/types";
import { withResultTarget } from "../bridge/withResultTarget";
import type { OperationKind } from "../explain";
import { runExplainedOperation, type OperationHookContext } from "../app/operations";

export type StashActionsContext = Pick<
  OperationHookContext,
  "repo" | "setBusy" | "applyResult" | "refresh" | "pulseHead" | "recordUndo" | "setLastAction"
>;

// Apply, pop and drop of a listed entry, and the entry that waits for the
// drop confirmation. None of them records an undo entry or pulses HEAD; each
// explanation names the entry by its message.
export function useStashActions(ctx: StashActionsContext) {
  const [dropStashTarget, setDropStashTarget] = useState<StashInfo | null>(null);

  // The entry's commit goes along: if the list changed since it was shown,
  // the same reference names another entry and nothing runs.
  const onEntry = (
    kind: OperationKind,
    entry: StashInfo,
    call: (path: string, ref: string, hash: string) => Promise<CommandResult>,
  ) =>
    runExplainedOperation(ctx, {
      kind,
      run: async (path) => withResultTarget(await call(path, entry.stashRef, entry.hash), entry.message),
      undoKind: null,
      pulse: false,
    });

  const handleApplyStash = (entry: StashInfo) => onEntry("applyStash", entry, ipcApi.applyStash);
  const handlePopStash = (entry: StashInfo) => onEntry("popStash", entry, ipcApi.popStash);

  const confirmDropStash = async () => {
    const target = dropStashTarget;
    if (!ctx.repo || !target) return undefined;
    // The confirmation closes before the drop runs.
    setDropStashTarget(null);
    return onEntry("dropStash", target, ipcApi.dropStash);
  };

  return { dropStashTarget, setDropStashTarget, handleApplyStash, handlePopStash, confirmDropStash };
}
