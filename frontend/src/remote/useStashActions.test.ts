import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import { wireSuccess } from "../bridge/testRecords";
import type { StashInfo } from "../bridge/types";
import { useStashActions } from "./useStashActions";

const entry: StashInfo = { stashRef: "stash@{1}", message: "On main: wip", branch: "main", date: "now", hash: "c1" };

function fakeContext(calls: string[]) {
  return {
    repo: { name: "r", path: "/repo", currentBranch: "main" },
    setBusy: vi.fn((key: string | null) => calls.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      calls.push(`explain:${kind}:${result.data.target}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      calls.push("refresh");
      return { laneCount: 0, hasMore: false, commits: [], edges: [] };
    }),
    pulseHead: vi.fn(() => calls.push("pulse")),
    recordUndo: vi.fn(() => calls.push("undo")),
    setLastAction: vi.fn(),
  };
}

function backEnd(calls: string[], answer: (cmd: string) => unknown = () => wireSuccess) {
  setInvokeForTests(async (cmd: string, args: InvokeArgs = {}) => {
    calls.push(`${cmd}:${args.repoPath}:${args.stashRef}:${args.stashHash}`);
    return answer(cmd);
  });
}

describe("useStashActions", () => {
  afterEach(() => setInvokeForTests(null));

  it.each([
    ["handleApplyStash", "apply_stash", "applyStash"],
    ["handlePopStash", "pop_stash", "popStash"],
  ] as const)("%s names the entry by its message, with no undo entry or pulse", async (fn, cmd, kind) => {
    const calls: string[] = [];
    backEnd(calls);
    const { result } = renderHook(() => useStashActions(fakeContext(calls)));
    await act(() => result.current[fn](entry));
    expect(calls).toEqual([`busy:${kind}`, `${cmd}:/repo:stash@{1}:c1`, `explain:${kind}:On main: wip`, "refresh", "busy:null"]);
  });

  it("a drop closes its confirmation before it runs", async () => {
    const calls: string[] = [];
    backEnd(calls);
    const { result } = renderHook(() => useStashActions(fakeContext(calls)));
    await act(async () => result.current.confirmDropStash());
    expect(calls).toEqual([]);
    act(() => result.current.setDropStashTarget(entry));
    expect(result.current.dropStashTarget).toBe(entry);
    await act(() => result.current.confirmDropStash());
    expect(result.current.dropStashTarget).toBeNull();
    expect(calls).toEqual(["busy:dropStash", "drop_stash:/repo:stash@{1}:c1", "explain:dropStash:On main: wip", "refresh", "busy:null"]);
  });

  it("a rejection clears the busy key and explains nothing", async () => {
    const calls: string[] = [];
    setInvokeForTests(() => Promise.reject("failed to run git: gone"));
    const { result } = renderHook(() => useStashActions(fakeContext(calls)));
    await act(() => expect(result.current.handlePopStash(entry)).rejects.toBe("failed to run git: gone"));
    expect(calls).toEqual(["busy:popStash", "busy:null"]);
  });
});
