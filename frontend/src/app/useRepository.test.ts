import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { backEnd } from "../bridge/fakeBackEnd";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import { useRepository } from "./useRepository";

const graphOf = (n: number, hasMore: boolean) => ({
  lane_count: 1,
  has_more: hasMore,
  commits: Array.from({ length: n }, (_, i) => ({ hash: `h${i}`, parents: [], author: "a", date: "d", message: "m", refs: [], lane: 0, row: i, on_remote: false })),
  edges: [],
});

let current: { name: string; is_current: boolean }[] = [];
const handlers = (over: Record<string, (args: InvokeArgs) => unknown> = {}) => ({
  commit_graph: ({ limit }: InvokeArgs) => graphOf(Math.min(Number(limit), 75), Number(limit) < 75),
  status: () => [],
  list_branches: () => current.map((b) => ({ ...b, upstream: null, ahead: 0, behind: 0 })),
  list_stashes: () => [],
  check_git_identity: () => ({ name: "ann", email: null }),
  check_tour_offered: () => true,
  mark_tour_offered: () => null,
  ...over,
});

async function entered(over = {}) {
  current = [{ name: "main", is_current: true }];
  const calls = backEnd(handlers(over));
  const events = { onEnter: vi.fn(), onTourOffer: vi.fn() };
  const hook = renderHook(() => useRepository(events));
  await act(() => hook.result.current.enterRepo({ name: "demo", path: "/r", currentBranch: "main" }));
  return { hook, calls, events };
}

describe("useRepository", () => {
  afterEach(() => setInvokeForTests(null));

  it("pages the history by asking for the whole top again, until there is no more", async () => {
    const { hook, calls } = await entered();
    await act(() => hook.result.current.loadMoreCommits());
    await act(() => hook.result.current.loadMoreCommits());
    await act(() => hook.result.current.loadMoreCommits()); // has_more is false now
    const limits = calls.filter((c) => c[0] === "commit_graph").map((c) => c[1].limit);
    expect(limits).toEqual([30, 60, 90]);
    expect(hook.result.current.graph.commits).toHaveLength(75);
    expect(hook.result.current.graphLimit).toBe(90);
  });

  it("keeps the commits it already shows when a page or a reload repeats them", async () => {
    const { hook } = await entered();
    const first = hook.result.current.graph;
    await act(() => hook.result.current.loadMoreCommits());
    const paged = hook.result.current.graph;
    expect(paged.commits).toHaveLength(60);
    paged.commits.slice(0, 30).forEach((c, i) => expect(c).toBe(first.commits[i]));
    await act(async () => {
      await hook.result.current.refreshRepo("/r");
    });
    expect(hook.result.current.graph).toBe(paged);
  });

  it("asks once while a page is loading", async () => {
    let release!: () => void;
    const { hook, calls } = await entered();
    setInvokeForTests(async (cmd, args = {}) => {
      calls.push([cmd, args]);
      await new Promise<void>((r) => (release = r));
      return graphOf(60, true);
    });
    let first!: Promise<void>;
    act(() => {
      first = hook.result.current.loadMoreCommits();
    });
    await act(() => hook.result.current.loadMoreCommits());
    await act(async () => {
      release();
      await first;
    });
    expect(calls.filter((c) => c[0] === "commit_graph").length).toBe(2);
    expect(hook.result.current.loadingMore).toBe(false);
  });

  it("keeps the graph and page size when a page fails", async () => {
    const { hook } = await entered();
    setInvokeForTests(() => Promise.reject("fatal: bad revision"));
    await act(() => expect(hook.result.current.loadMoreCommits()).rejects.toBe("fatal: bad revision"));
    expect(hook.result.current.graph.commits).toHaveLength(30);
    expect(hook.result.current.graphLimit).toBe(30);
    expect(hook.result.current.loadingMore).toBe(false);
  });

  it("follows a branch switched outside, and keeps the name on a detached HEAD", async () => {
    const { hook } = await entered();
    current = [{ name: "main", is_current: false }, { name: "feature", is_current: true }];
    await act(() => hook.result.current.refreshRepo("/r").then(() => undefined));
    expect(hook.result.current.repo?.currentBranch).toBe("feature");
    current = [{ name: "feature", is_current: false }];
    await act(() => hook.result.current.refreshRepo("/r").then(() => undefined));
    expect(hook.result.current.repo?.currentBranch).toBe("feature");
  });

  it("stores nothing when one of the four loads rejects", async () => {
    const { hook } = await entered();
    setInvokeForTests(async (cmd) => {
      if (cmd === "list_stashes") throw "failed to run git: gone";
      return cmd === "commit_graph" ? graphOf(3, false) : [];
    });
    await act(() => expect(hook.result.current.refreshRepo("/r")).rejects.toBe("failed to run git: gone"));
    expect(hook.result.current.graph.commits).toHaveLength(30);
    expect(hook.result.current.branches).toHaveLength(1);
  });

  it("offers the tour once the marker is written, and keeps the identity it read", async () => {
    const { calls, events, hook } = await entered({ check_tour_offered: () => false });
    expect(calls.map((c) => c[0]).slice(-2)).toEqual(["check_tour_offered", "mark_tour_offered"]);
    expect(events.onTourOffer).toHaveBeenCalledTimes(1);
    expect(events.onEnter).toHaveBeenCalledTimes(1);
    expect(hook.result.current.gitIdentity).toEqual({ name: "ann", email: null });
  });

  it("does not offer the tour when writing the marker fails", async () => {
    const { events, hook } = await entered({
      check_tour_offered: () => false,
      mark_tour_offered: () => {
        throw "Permission denied (os error 13)";
      },
    });
    expect(events.onTourOffer).not.toHaveBeenCalled();
    expect(hook.result.current.repo?.path).toBe("/r");
  });

  it("entering another repository shows nothing of the previous one while its lists load", async () => {
    current = [{ name: "main", is_current: true }];
    const { hook } = await entered({
      list_branches: () => [{ name: "main", is_current: true, upstream: "origin/main", ahead: 0, behind: 0 }],
      status: () => [{ path: "a.txt", staged: false, status_label: "modified" }],
    });
    expect(hook.result.current.graphLoaded).toBe(true);
    expect(hook.result.current.branches[0].upstream).toBe("origin/main");
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    backEnd(handlers({ commit_graph: async () => (await gate, graphOf(2, false)) }));
    let entering!: Promise<void>;
    act(() => {
      entering = hook.result.current.enterRepo({ name: "other", path: "/other", currentBranch: "main" });
    });
    expect(hook.result.current.graph.commits).toHaveLength(0);
    expect(hook.result.current.graphLoaded).toBe(false);
    expect(hook.result.current.branches).toEqual([]);
    expect(hook.result.current.statusFiles).toEqual([]);
    expect(hook.result.current.gitIdentity).toBeNull();
    release();
    await act(() => entering);
    expect(hook.result.current.graphLoaded).toBe(true);
    expect(hook.result.current.graph.commits).toHaveLength(2);
  });

  it("reads the file list alone again, and drops it once the repository was left", async () => {
    const { hook, calls } = await entered();
    const file = { path: "a.txt", staged: true, status_label: "staged" };
    setInvokeForTests(async (cmd, args = {}) => {
      calls.push([cmd, args]);
      return [file];
    });
    await act(() => hook.result.current.reloadStatus("/r"));
    expect(hook.result.current.statusFiles).toEqual([{ path: "a.txt", staged: true, statusLabel: "staged" }]);
    expect(calls.slice(-1)).toEqual([["status", { repoPath: "/r" }]]);

    let answer!: (files: unknown) => void;
    setInvokeForTests((cmd) => (cmd === "status" ? new Promise((r) => (answer = r)) : Promise.resolve(null)));
    let pending!: Promise<void>;
    act(() => {
      pending = hook.result.current.reloadStatus("/r");
    });
    act(() => hook.result.current.leaveRepo());
    await act(async () => {
      answer([file, { ...file, path: "b.txt" }]);
      await pending;
    });
    expect(hook.result.current.statusFiles).toEqual([]);
  });

  it("a reload that answers after a later one leaves the later lists shown", async () => {
    const { hook } = await entered();
    // Each read answers when the test says so; `older` and `newer` are the two reloads.
    const gates: ((files: unknown) => void)[] = [];
    const stashOf = (n: number) => [{ stash_ref: "stash@{0}", hash: `s${n}`, message: `m${n}`, branch: "main", date: "d" }];
    const fileOf = (n: number) => [{ path: `f${n}.txt`, staged: false, status_label: "untracked" }];
    const answersFor = (n: number) => async (cmd: string) => {
      await new Promise((r) => gates.push(r));
      if (cmd === "status") return fileOf(n);
      if (cmd === "list_stashes") return stashOf(n);
      if (cmd === "list_branches") return [{ name: "main", is_current: true, upstream: null, ahead: 0, behind: 0 }];
      if (cmd === "commit_graph") return graphOf(n, false);
      return null;
    };
    setInvokeForTests(answersFor(1));
    let older!: Promise<unknown>;
    act(() => {
      older = hook.result.current.refreshRepo("/r");
    });
    const olderGates = gates.splice(0);
    setInvokeForTests(answersFor(2));
    let newer!: Promise<unknown>;
    act(() => {
      newer = hook.result.current.refreshRepo("/r");
    });
    const newerGates = gates.splice(0);
    setInvokeForTests(answersFor(3));
    let status!: Promise<void>;
    act(() => {
      status = hook.result.current.reloadStatus("/r"); // started before the newer reload answers
    });
    const statusGates = gates.splice(0);

    await act(async () => {
      newerGates.forEach((open) => open(null));
      await newer;
    });
    await act(async () => {
      olderGates.forEach((open) => open(null));
      await older;
    });
    const shown = hook.result.current;
    expect(shown.statusFiles.map((f) => f.path)).toEqual(["f2.txt"]);
    expect(shown.stashes.map((s) => s.hash)).toEqual(["s2"]);
    expect(shown.graph.commits).toHaveLength(2);

    await act(async () => {
      statusGates.forEach((open) => open(null));
      await status;
    });
    expect(hook.result.current.statusFiles.map((f) => f.path)).toEqual(["f3.txt"]);
  });

  it("leaving lets the previous history go, and asks the window to hand its memory back", async () => {
    const { hook, calls } = await entered();
    act(() => hook.result.current.leaveRepo());
    expect(hook.result.current.graph.commits).toHaveLength(0);
    expect(calls.slice(-1)).toEqual([["plugin:memory|release", {}]]);
  });
});
