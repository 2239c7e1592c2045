import { useEffect, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { pauseAfterStop } from "./usePausedOperation";
import type { MergePreview, RebasePreflight } from "../bridge/types";
import { buildActionDetails } from "../explain";
import type { OperationHookContext } from "../app/operations";

// The dialog opens at once; its preview (null until git has worked it out,
// which takes seconds on a long history) arrives later.
export interface MergeConfirmation {
  target: string;
  preview: MergePreview | null;
  since: number;
}

export interface RebaseFlow {
  step: "warning" | "plan";
  target: string;
  preflight: RebasePreflight | null;
  since: number;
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
  // The newest pick; an older pick's preview arriving late is dropped.
  const pickSeq = useRef(0);

  useEffect(
    () => () => {
      if (pollTimer.current) clearInterval(pollTimer.current);
    },
    [],
  );

  // Runs a preview for the dialog just opened: its answer fills the dialog
  // if it is still the one open; a failure closes it and is passed on.
  async function previewFor<T>(load: () => Promise<T>, fill: (value: T) => void, close: () => void): Promise<void> {
    const seq = ++pickSeq.current;
    let value: T;
    try {
      value = await load();
    } catch (e) {
      if (seq === pickSeq.current) {
        close();
        ctx.setPreviewFiles(null);
      }
      throw e;
    }
    if (seq === pickSeq.current) fill(value);
  }

  async function handlePickMergeTarget(target: string): Promise<void> {
    const repo = ctx.repo;
    if (!repo) return;
    setMergeConfirm({ target, preview: null, since: Date.now() });
    ctx.loadPreviewFiles(repo.path, mergePreviewRange(target));
    await previewFor(
      () => ipcApi.mergePreview(repo.path, target),
      (preview) => setMergeConfirm((open) => (open && open.target === target ? { ...open, preview } : open)),
      () => setMergeConfirm(null),
    );
  }

  async function confirmMerge(): Promise<void> {
    const repo = ctx.repo;
    if (!repo || !mergeConfirm?.preview) return;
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
    setRebaseFlow({ step: "plan", target, preflight: null, since: Date.now() });
    ctx.loadPreviewFiles(repo.path, rebasePreviewRange(target));
    await previewFor(
      () => ipcApi.rebasePreflight(repo.path, target),
      (preflight) =>
        setRebaseFlow((open) =>
          open && open.target === target && open.preflight === null
            ? { ...open, preflight, step: preflight.alreadyPushedCount > 0 ? "warning" : "plan" }
            : open,
        ),
      () => setRebaseFlow(null),
    );
  }

  function confirmRebaseWarning(): void {
    setRebaseFlow((flow) => (flow ? { ...flow, step: "plan" } : flow));
  }

  async function confirmRebasePlan(): Promise<void> {
    const repo = ctx.repo;
    if (!repo || !rebaseFlow?.preflight) return;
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
