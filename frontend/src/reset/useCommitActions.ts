import { useRef, useState } from "react";
import type { OperationHookContext } from "../app/operations";
import { ipcApi } from "../bridge/ipcApi";
import type { CommandResult, RangeCommit, ResetExpectation, ResetPreflight } from "../bridge/types";
import { buildActionDetails } from "../explain";
import { commitActionContextIn, type CommitActionContext, type CommitActionKind } from "../graph";
import { undoActionFor, type ResetMode } from "./undoModel";

export type ResetStep = "warning" | "picker" | "confirmDiscard";

export interface ResetFlow {
  context: CommitActionContext;
  preflight: ResetPreflight;
  step: ResetStep;
  mode: ResetMode;
  // Why the dialog came back instead of resetting, when it did.
  notice?: string;
}

// The files a revert or reset touches: from the picked commit to HEAD.
export const commitActionRange = (context: CommitActionContext) => `${context.target.hash}..${context.head.hash}`;

// What the user saw when confirming, for the back end to check again.
const resetExpectation = (preflight: ResetPreflight): ResetExpectation => ({
  branch: preflight.currentBranch,
  head: preflight.head,
  hasUncommittedChanges: preflight.hasUncommittedChanges,
  changesStamp: preflight.changesStamp,
});

// The back end refused because the branch, HEAD or the uncommitted changes
// changed since the dialog's facts were read; nothing ran.
const isStale = (result: CommandResult) => !result.success && result.data?.stale === true;

// The graph's "reset to here" and "revert to here": the revert waits for
// App's confirmation, the reset leads through its dialog; both are explained,
// record their undo entry when they did not fail, and reload the views.
export function useCommitActions(ctx: OperationHookContext) {
  const [revertTarget, setRevertTarget] = useState<CommitActionContext | null>(null);
  // The merge commits between the revert's target and HEAD, null until known:
  // git cannot revert them, so the revert is offered only when there are none.
  const [revertMerges, setRevertMergesState] = useState<RangeCommit[] | null>(null);
  const mergesRef = useRef<RangeCommit[] | null>(null);
  const mergesLoad = useRef(0);
  const setRevertMerges = (next: RangeCommit[] | null) => {
    mergesRef.current = next;
    setRevertMergesState(next);
  };
  const [resetFlow, setResetFlowState] = useState<ResetFlow | null>(null);
  // The flow as last set, for confirmations that come before a render.
  const flowRef = useRef<ResetFlow | null>(null);
  const setResetFlow = (next: ResetFlow | null) => {
    flowRef.current = next;
    setResetFlowState(next);
  };
  const updateFlow = (change: Partial<ResetFlow>) => {
    if (flowRef.current) setResetFlow({ ...flowRef.current, ...change });
  };

  async function handlePickCommitAction(action: CommitActionKind, context: CommitActionContext): Promise<void> {
    const repo = ctx.repo;
    if (!repo) return;
    const range = commitActionRange(context);
    if (action === "revert") {
      setRevertTarget(context);
      setRevertMerges(null);
      ctx.loadPreviewFiles(repo.path, range);
      const load = ++mergesLoad.current;
      // A range git cannot read lists no merges: the revert then answers with git's words.
      const merges = await ipcApi.rangeMerges(repo.path, range).catch((): RangeCommit[] => []);
      if (load === mergesLoad.current) setRevertMerges(merges);
      return;
    }
    const preflight = await ipcApi.resetPreflight(repo.path, context.target.hash);
    setResetFlow({ context, preflight, step: preflight.alreadyPushedCount > 0 ? "warning" : "picker", mode: "mixed" });
    ctx.loadPreviewFiles(repo.path, range);
  }

  function confirmResetWarning() {
    updateFlow({ step: "picker" });
  }

  function setResetMode(mode: ResetMode) {
    updateFlow({ mode });
  }

  // A hard reset whose facts changed shows its warning again with the facts
  // of now; false when the picked commit is no longer one to reset to.
  async function showFactsAgain(repoPath: string, flow: ResetFlow, notice: string): Promise<boolean> {
    const graph = await ctx.refresh(repoPath);
    const context = commitActionContextIn(graph, flow.context.target.hash);
    if (!context) return false;
    const preflight = await ipcApi.resetPreflight(repoPath, context.target.hash);
    const step = preflight.alreadyPushedCount > 0 ? "warning" : "confirmDiscard";
    setResetFlow({ context, preflight, step, mode: "hard", notice });
    ctx.loadPreviewFiles(repoPath, commitActionRange(context));
    return true;
  }

  async function runReset(mode: ResetMode): Promise<void> {
    const repo = ctx.repo;
    const flow = flowRef.current;
    if (!repo || !flow) return;
    ctx.setBusy("reset");
    try {
      const expected = resetExpectation(flow.preflight);
      const result = await ipcApi.resetToCommit(repo.path, flow.context.target.hash, mode, expected);
      if (mode === "hard" && isStale(result) && (await showFactsAgain(repo.path, flow, result.rawStderr ?? ""))) {
        return;
      }
      const details = ctx.applyResult("reset", result);
      if (!details.isError) ctx.recordUndo(undoActionFor("reset", result), repo);
      setResetFlow(null);
      ctx.setPreviewFiles(null);
      const graph = await ctx.refresh(repo.path);
      if (!details.isError) ctx.pulseHead(graph);
    } finally {
      ctx.setBusy(null);
    }
  }

  async function confirmResetPicker(): Promise<void> {
    const flow = flowRef.current;
    if (!flow) return;
    if (flow.mode === "hard") {
      updateFlow({ step: "confirmDiscard" });
      return;
    }
    await runReset(flow.mode);
  }

  async function confirmResetDiscard(): Promise<void> {
    await runReset("hard");
  }

  async function confirmRevert(): Promise<void> {
    const repo = ctx.repo;
    if (!repo || !revertTarget || mergesRef.current?.length !== 0) return;
    const hash = revertTarget.target.hash;
    setRevertTarget(null);
    ctx.setPreviewFiles(null);
    ctx.setBusy("revert");
    try {
      const result = await ipcApi.revertToCommit(repo.path, hash);
      if (result.conflict) {
        ctx.setPausedOp({ kind: "revert", target: hash });
        ctx.setLastAction(buildActionDetails("revert", result));
        await ctx.refresh(repo.path);
        return;
      }
      const details = ctx.applyResult("revert", result);
      if (!details.isError) ctx.recordUndo(undoActionFor("revert", result), repo);
      const graph = await ctx.refresh(repo.path);
      if (!details.isError) ctx.pulseHead(graph);
    } finally {
      ctx.setBusy(null);
    }
  }

  return {
    revertTarget,
    setRevertTarget,
    revertMerges,
    resetFlow,
    setResetFlow,
    setResetMode,
    handlePickCommitAction,
    confirmRevert,
    confirmResetWarning,
    confirmResetPicker,
    confirmResetDiscard,
  };
}

export type CommitActions = ReturnType<typeof useCommitActions>;
