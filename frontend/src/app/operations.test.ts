import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CommitGraphData, GraphCommit } from "../bridge/types";
import { failed, succeeded } from "../explain/testFixtures";
import { runExplainedOperation } from "./operations";
import { pulseDurationMs, useOperations } from "./useOperations";

const commit = (hash: string, refs: string[]): GraphCommit => ({
  hash,
  parents: [],
  author: "a",
  date: "now",
  message: "m",
  refs,
  lane: 0,
  row: 0,
  onRemote: false,
});
const graphWithHead = (hash: string): CommitGraphData => ({
  laneCount: 1,
  hasMore: false,
  commits: [commit("other", []), commit(hash, ["HEAD -> main"])],
  edges: [],
});

function fakeContext() {
  const calls: string[] = [];
  const ctx = {
    repo: { name: "r", path: "/repo", currentBranch: "main" },
    setBusy: vi.fn((key: string | null) => calls.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      calls.push(`explain:${kind}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      calls.push("refresh");
      return graphWithHead("h1");
    }),
    pulseHead: vi.fn(() => calls.push("pulse")),
    recordUndo: vi.fn(() => calls.push("undo")),
  };
  return { ctx, calls };
}

describe("runExplainedOperation", () => {
  it("runs the course in order and clears the busy key", async () => {
    const { ctx, calls } = fakeContext();
    const run = vi.fn(async (path: string) => {
      calls.push(`run:${path}`);
      return succeeded({ after: "b" });
    });
    await runExplainedOperation(ctx, { kind: "commit", run });
    expect(calls).toEqual(["busy:commit", "run:/repo", "explain:commit", "undo", "refresh", "pulse", "busy:null"]);
  });

  it("a failure is explained and reloaded, without undo entry or pulse", async () => {
    const { ctx, calls } = fakeContext();
    await runExplainedOperation(ctx, { kind: "push", run: async () => failed("rejected") });
    expect(calls).toEqual(["busy:push", "explain:push", "refresh", "busy:null"]);
  });

  it("a rejection clears the busy key and explains nothing", async () => {
    const { ctx, calls } = fakeContext();
    await expect(
      runExplainedOperation(ctx, { kind: "pull", run: async () => Promise.reject("failed to run git: x") }),
    ).rejects.toBe("failed to run git: x");
    expect(calls).toEqual(["busy:pull", "busy:null"]);
  });

  it("does nothing without a repository", async () => {
    const { ctx, calls } = fakeContext();
    const run = vi.fn();
    expect(await runExplainedOperation({ ...ctx, repo: null }, { kind: "commit", run })).toBeUndefined();
    expect(run).not.toHaveBeenCalled();
    expect(calls).toEqual([]);
  });

  it("honours the busy key, no undo and no pulse options", async () => {
    const { ctx, calls } = fakeContext();
    await runExplainedOperation(ctx, {
      kind: "merge",
      busyKey: "conflictContinue",
      undoKind: null,
      pulse: false,
      run: async () => succeeded(),
    });
    expect(calls).toEqual(["busy:conflictContinue", "explain:merge", "refresh", "busy:null"]);
  });
});

describe("useOperations", () => {
  afterEach(() => vi.useRealTimers());

  it("applyResult stores and answers the explanation", () => {
    const { result } = renderHook(() => useOperations());
    let details: ReturnType<typeof result.current.applyResult> | undefined;
    act(() => {
      details = result.current.applyResult("commit", failed("nothing to commit"));
    });
    expect(details?.isError).toBe(true);
    expect(result.current.lastAction).toBe(details);
  });

  it("pulses the HEAD commit, and an older timer never cuts a newer pulse short", () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useOperations());
    act(() => result.current.pulseHead(graphWithHead("h1")));
    expect(result.current.pulseHash).toBe("h1");
    act(() => vi.advanceTimersByTime(pulseDurationMs - 1000));
    // The same commit pulses again: the first timer must leave it alone.
    act(() => result.current.pulseHead(graphWithHead("h1")));
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.pulseHash).toBe("h1");
    act(() => vi.advanceTimersByTime(pulseDurationMs - 1000));
    expect(result.current.pulseHash).toBeNull();
  });

  it("a graph without HEAD does not pulse", () => {
    const { result } = renderHook(() => useOperations());
    act(() => result.current.pulseHead({ laneCount: 0, hasMore: false, commits: [commit("x", [])], edges: [] }));
    expect(result.current.pulseHash).toBeNull();
  });

  it("the busy key reaches the ref at once", () => {
    const { result } = renderHook(() => useOperations());
    act(() => result.current.setBusy("pull"));
    expect(result.current.busyRef.current).toBe("pull");
    expect(result.current.busy).toBe("pull");
  });
});
