import { useEffect, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { pauseAfterStop } from "./usePausedOperation";
import type { MergePreview, RebasePreflight } from "../bridge/types";
import { buildActionDetails } from "../explain";
import type { OperationHookContext } from "../app/operations";

export interface MergeConfirmation {
  target: string;
  preview: MergePreview;
}

export interface RebaseFlow {
  step: "warning" | "plan";
  target: string;
  preflight: RebasePreflight;
}

export interface RebaseProgress {
  current: number;
  total: number;
}

export const rebasePollMs = 300;

// The file previews compare against the common ancestor: what the target
// brings for a merge, what the current branch carries for a rebase.
export const mergePreviewRange = (target: string) => `HEAD...${target}`;
export const rebasePreviewRange = (target: string) => `${target}...HEAD`;

// A picked branch's way through preview, confirmation and run. Merges and
// rebases record no undo entry; a conflict hands over to the conflict panel.
export function useMergeRebaseFlow(ctx: OperationHookContext) {
  const [mergeConfirm, setMergeConfirm] = useState<MergeConfirmation | null>(null);
  const [rebaseFlow, setRebaseFlow] = useState<RebaseFlow | null>(null);
  const [rebaseProgress, setRebaseProgress] = useState<RebaseProgress | null>(null);
  const pollTimer = useRef<ReturnType<typeof setInterval> | null>(null);

  useEffect(
    () => () => {
      if (pollTimer.current) clearInterval(pollTimer.current);
    },
    [],
  );

  async function handlePickMergeTarget(target: string): Promise<void> {
    const repo = ctx.repo;
    if (!repo) return;
    const preview = await ipcApi.mergePreview(repo.path, target);
    setMergeConfirm({ target, preview });
    ctx.loadPreviewFiles(repo.path, mergePreviewRange(target));
  }

  async function confirmMerge(): Promise<void> {
    const repo = ctx.repo;
    if (!repo || !mergeConfirm) return;
    const { target } = mergeConfirm;
    setMergeConfirm(null);
    ctx.setPreviewFiles(null);
    ctx.setBusy("merge");
    try {
      const result = await ipcApi.mergeBranch(repo.path, target);
      if (result.conflict) {
        ctx.setPausedOp({ kind: "merge", target });
        ctx.setLastAction(buildActionDetails("merge", result));
        await ctx.refresh(repo.path);
        return;
      }
      const details = ctx.applyResult("merge", result);
      const graph = await ctx.refresh(repo.path);
      if (!details.isError) ctx.pulseHead(graph);
    } finally {
      ctx.setBusy(null);
    }
  }

  async function handlePickRebaseTarget(target: string): Promise<void> {
    const repo = ctx.repo;
    if (!repo) return;
    const preflight = await ipcApi.rebasePreflight(repo.path, target);
    setRebaseFlow({ step: preflight.alreadyPushedCount > 0 ? "warning" : "plan", target, preflight });
    ctx.loadPreviewFiles(repo.path, rebasePreviewRange(target));
  }

  function confirmRebaseWarning(): void {
    setRebaseFlow((flow) => (flow ? { ...flow, step: "plan" } : flow));
  }

  async function confirmRebasePlan(): Promise<void> {
    const repo = ctx.repo;
    if (!repo || !rebaseFlow) return;
    const { target } = rebaseFlow;
    setRebaseFlow(null);
    ctx.setPreviewFiles(null);
    ctx.setBusy("rebase");
    // Answers that arrive after the rebase has ended are dropped, so no
    // stale progress outlives it.
    let polling = true;
    const timer = setInterval(() => {
      ipcApi.rebaseStatus(repo.path).then(
        (status) => {
          if (polling) setRebaseProgress(status.inProgress ? { current: status.current, total: status.total } : null);
        },
        () => {},
      );
    }, rebasePollMs);
    pollTimer.current = timer;
    try {
      const result = await ipcApi.rebaseBranch(repo.path, target);
      if (result.conflict) {
        ctx.setPausedOp({ kind: "rebase", target });
        ctx.setLastAction(buildActionDetails("rebase", result));
        await ctx.refresh(repo.path);
        return;
      }
      const details = ctx.applyResult("rebase", result);
      // git can stop mid-rebase without a conflict (an untracked file in the way).
      const stop = details.isError ? await pauseAfterStop(repo.path, "rebase", target, result) : null;
      if (stop) ctx.setPausedOp(stop);
      const graph = await ctx.refresh(repo.path);
      if (!details.isError) ctx.pulseHead(graph);
    } finally {
      polling = false;
      clearInterval(timer);
      if (pollTimer.current === timer) pollTimer.current = null;
      setRebaseProgress(null);
      ctx.setBusy(null);
    }
  }

  return {
    mergeConfirm,
    setMergeConfirm,
    rebaseFlow,
    setRebaseFlow,
    rebaseProgress,
    setRebaseProgress,
    handlePickMergeTarget,
    handlePickRebaseTarget,
    confirmMerge,
    confirmRebaseWarning,
    confirmRebasePlan,
  };
}
