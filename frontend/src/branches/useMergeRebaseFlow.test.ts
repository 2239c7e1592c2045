import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { backEnd } from "../bridge/fakeBackEnd";
import type { CommitGraphData } from "../bridge/types";
import type { OperationHookContext } from "../app/operations";
import { useMergeRebaseFlow } from "./useMergeRebaseFlow";

const graph: CommitGraphData = { laneCount: 0, hasMore: false, commits: [], edges: [] };
const wire = (over: object = {}) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: { after: "b", before: "a", branch: "main", commits: 1, target: "topic" },
  command: "git merge --no-edit topic",
  ...over,
});

function fakeContext() {
  const log: string[] = [];
  const ctx: OperationHookContext = {
    repo: { name: "r", path: "/repo", currentBranch: "main" },
    setBusy: vi.fn((key) => log.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      log.push(`explain:${kind}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      log.push("refresh");
      return graph;
    }),
    pulseHead: vi.fn(() => log.push("pulse")),
    recordUndo: vi.fn(() => log.push("undo")),
    setLastAction: vi.fn(() => log.push("lastAction")),
    setPausedOp: vi.fn((op) => log.push(`paused:${op?.kind}:${op?.target}`)),
    loadPreviewFiles: vi.fn((path, range) => log.push(`preview:${path}:${range}`)),
    setPreviewFiles: vi.fn((files) => log.push(`previewFiles:${files}`)),
  };
  return { ctx, log };
}

const preflight = (pushed: number) => ({
  current_branch: "topic",
  target: "main",
  total_commits: 3,
  already_pushed_count: pushed,
  has_upstream: true,
  upstream: "origin/topic",
});

describe("useMergeRebaseFlow: merge", () => {
  it("previews, confirms, explains, reloads and pulses without an undo entry", async () => {
    const calls = backEnd({
      merge_preview: () => ({ outcome: "clean", commits: 1, files: [], current_branch: "main" }),
      merge_branch: () => wire(),
    });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickMergeTarget("topic"));
    expect(result.current.mergeConfirm).toEqual({
      target: "topic",
      preview: { outcome: "clean", commits: 1, files: [], currentBranch: "main" },
      since: expect.any(Number),
    });
    expect(log).toEqual(["preview:/repo:HEAD...topic"]);
    await act(() => result.current.confirmMerge());
    expect(result.current.mergeConfirm).toBeNull();
    expect(log.slice(1)).toEqual(["previewFiles:null", "busy:merge", "explain:merge", "refresh", "pulse", "busy:null"]);
    expect(calls.map(([cmd]) => cmd)).toEqual(["merge_preview", "merge_branch"]);
    expect(calls[1][1]).toEqual({ repoPath: "/repo", target: "topic" });
  });

  it("a conflict opens the paused merge and is explained under merge", async () => {
    backEnd({
      merge_preview: () => ({ outcome: "conflict", commits: 1, files: ["a.txt"], current_branch: "main" }),
      merge_branch: () => wire({ success: false, conflict: true, data: { branch: "main", files: ["a.txt"], target: "topic" } }),
    });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickMergeTarget("topic"));
    await act(() => result.current.confirmMerge());
    expect(log.slice(1)).toEqual(["previewFiles:null", "busy:merge", "paused:merge:topic", "lastAction", "refresh", "busy:null"]);
  });

  it("opens the dialog at once and fills it when git has worked the merge out", async () => {
    let answer: (value: unknown) => void = () => {};
    backEnd({ merge_preview: () => new Promise((resolve) => (answer = resolve)) });
    const { ctx } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    let picked: Promise<void> = Promise.resolve();
    act(() => {
      picked = result.current.handlePickMergeTarget("topic");
    });
    expect(result.current.mergeConfirm).toMatchObject({ target: "topic", preview: null });
    await act(async () => {
      answer({ outcome: "clean", commits: 2, files: [], current_branch: "main" });
      await picked;
    });
    expect(result.current.mergeConfirm?.preview?.commits).toBe(2);

    // Cancelled while git works: its answer opens nothing again.
    act(() => {
      picked = result.current.handlePickMergeTarget("topic");
    });
    act(() => result.current.setMergeConfirm(null));
    await act(async () => {
      answer({ outcome: "clean", commits: 2, files: [], current_branch: "main" });
      await picked;
    });
    expect(result.current.mergeConfirm).toBeNull();
  });

  it("a rejected preview closes its dialog; a rejected merge clears the busy key only", async () => {
    backEnd({
      merge_preview: () => {
        throw "fatal: bad revision";
      },
    });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => expect(result.current.handlePickMergeTarget("nope")).rejects.toBe("fatal: bad revision"));
    expect(result.current.mergeConfirm).toBeNull();
    expect(log).toEqual(["preview:/repo:HEAD...nope", "previewFiles:null"]);

    backEnd({
      merge_preview: () => ({ outcome: "clean", commits: 1, files: [], current_branch: "main" }),
      merge_branch: () => {
        throw "failed to run git: gone";
      },
    });
    await act(() => result.current.handlePickMergeTarget("topic"));
    await act(() => expect(result.current.confirmMerge()).rejects.toBe("failed to run git: gone"));
    expect(log.slice(3)).toEqual(["previewFiles:null", "busy:merge", "busy:null"]);
  });
});

describe("useMergeRebaseFlow: rebase", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("warns first when commits were pushed, then plans", async () => {
    backEnd({ rebase_preflight: () => preflight(2) });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickRebaseTarget("main"));
    expect(result.current.rebaseFlow?.step).toBe("warning");
    expect(result.current.rebaseFlow?.preflight?.alreadyPushedCount).toBe(2);
    expect(log).toEqual(["preview:/repo:main...HEAD"]);
    act(() => result.current.confirmRebaseWarning());
    expect(result.current.rebaseFlow?.step).toBe("plan");
    expect(result.current.rebaseFlow?.target).toBe("main");
  });

  it("shows the plan working while git counts, and confirms nothing until it has", async () => {
    let answer: (value: unknown) => void = () => {};
    const calls = backEnd({ rebase_preflight: () => new Promise((resolve) => (answer = resolve)) });
    const { ctx } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    let picked: Promise<void> = Promise.resolve();
    act(() => {
      picked = result.current.handlePickRebaseTarget("main");
    });
    expect(result.current.rebaseFlow).toMatchObject({ step: "plan", target: "main", preflight: null });
    await act(() => result.current.confirmRebasePlan());
    expect(calls.map(([cmd]) => cmd)).toEqual(["rebase_preflight"]);
    await act(async () => {
      answer(preflight(2));
      await picked;
    });
    expect(result.current.rebaseFlow?.step).toBe("warning");
  });

  it("goes straight to the plan when nothing was pushed", async () => {
    backEnd({ rebase_preflight: () => preflight(0) });
    const { ctx } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickRebaseTarget("main"));
    expect(result.current.rebaseFlow?.step).toBe("plan");
  });

  it("polls the progress every 300 ms while the rebase runs and forgets it afterwards", async () => {
    let finish!: (v: unknown) => void;
    let status = { in_progress: true, current: 1, total: 3 };
    const calls = backEnd({
      rebase_preflight: () => preflight(0),
      rebase_status: () => status,
      rebase_branch: () => new Promise((r) => (finish = r)),
    });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickRebaseTarget("main"));
    let running!: Promise<void>;
    act(() => {
      running = result.current.confirmRebasePlan();
    });
    expect(result.current.rebaseFlow).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(299));
    expect(calls.filter(([c]) => c === "rebase_status")).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(result.current.rebaseProgress).toEqual({ current: 1, total: 3 });
    status = { in_progress: true, current: 2, total: 3 };
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(result.current.rebaseProgress).toEqual({ current: 2, total: 3 });
    status = { in_progress: false, current: 0, total: 0 };
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(result.current.rebaseProgress).toBeNull();
    status = { in_progress: true, current: 3, total: 3 };
    await act(async () => {
      finish(wire({ command: "git rebase main" }));
      await running;
    });
    expect(result.current.rebaseProgress).toBeNull();
    const polls = calls.filter(([c]) => c === "rebase_status").length;
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(calls.filter(([c]) => c === "rebase_status")).toHaveLength(polls);
    expect(log.slice(1)).toEqual(["previewFiles:null", "busy:rebase", "explain:rebase", "refresh", "pulse", "busy:null"]);
  });

  it("a conflict opens the paused rebase", async () => {
    backEnd({
      rebase_preflight: () => preflight(0),
      rebase_branch: () => wire({ success: false, conflict: true, data: { branch: "topic", files: ["a"], target: "main" } }),
    });
    const { ctx, log } = fakeContext();
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickRebaseTarget("main"));
    await act(() => result.current.confirmRebasePlan());
    expect(log.slice(1)).toEqual(["previewFiles:null", "busy:rebase", "paused:rebase:main", "lastAction", "refresh", "busy:null"]);
  });

  it("does nothing without a repository", async () => {
    const calls = backEnd({});
    const { ctx } = fakeContext();
    ctx.repo = null;
    const { result } = renderHook(() => useMergeRebaseFlow(ctx));
    await act(() => result.current.handlePickRebaseTarget("main"));
    await act(() => result.current.handlePickMergeTarget("main"));
    expect(calls).toEqual([]);
  });
});
