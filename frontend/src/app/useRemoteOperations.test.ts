import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import { wireSuccess } from "../bridge/testRecords";
import type { CommitGraphData } from "../bridge/types";
import type { OperationHookContext } from "./operations";
import { useRemoteOperations } from "./useRemoteOperations";

const headGraph: CommitGraphData = {
  laneCount: 1,
  hasMore: false,
  commits: [
    { hash: "h1", parents: [], author: "a", date: "now", message: "m", refs: ["HEAD -> main"], lane: 0, row: 0, onRemote: false },
  ],
  edges: [],
};

function setUp(answer: (cmd: string) => unknown) {
  const calls: string[] = [];
  setInvokeForTests(async (cmd: string, args: InvokeArgs = {}) => {
    calls.push(`${cmd}:${JSON.stringify(args)}`);
    return answer(cmd);
  });
  const ctx: OperationHookContext = {
    repo: { name: "r", path: "/repo", currentBranch: "main" },
    setBusy: vi.fn((key) => void calls.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      calls.push(`explain:${kind}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      calls.push("refresh");
      return headGraph;
    }),
    pulseHead: vi.fn(() => void calls.push("pulse")),
    recordUndo: vi.fn(() => void calls.push("undo")),
    setLastAction: vi.fn((d) => void calls.push(`lastAction:${d?.kind}`)),
    setPausedOp: vi.fn((op) => void calls.push(`paused:${JSON.stringify(op)}`)),
    loadPreviewFiles: vi.fn(),
    setPreviewFiles: vi.fn(),
  };
  const dialogs = {
    setStashDialogOpen: vi.fn((open: boolean) => void calls.push(`stashDialog:${open}`)),
    setForcePushOffer: vi.fn((offer) => void calls.push(`offer:${JSON.stringify(offer)}`)),
  };
  const { result } = renderHook(() => useRemoteOperations(ctx, dialogs));
  return { calls, ops: result, ctx };
}

const wire = (over: object) => ({ ...wireSuccess, ...over });

describe("useRemoteOperations", () => {
  afterEach(() => setInvokeForTests(null));

  it("stash from the sidebar only opens the dialog", async () => {
    const { calls, ops } = setUp(() => wireSuccess);
    await act(() => ops.current.runSidebarCommand("stash"));
    expect(calls).toEqual(["stashDialog:true"]);
  });

  it("a successful pull is explained, recorded, reloaded and pulses HEAD", async () => {
    const { calls, ops } = setUp(() => wireSuccess);
    await act(() => ops.current.runSidebarCommand("pull"));
    expect(calls).toEqual(['busy:pull', 'pull:{"repoPath":"/repo"}', "explain:pull", "undo", "refresh", "pulse", "busy:null"]);
  });

  it.each([
    [{ target: "origin/main", branch: "main", files: ["a.txt"] }, "origin/main"],
    [{ branch: "main", files: ["a.txt"] }, "the remote"],
  ])("a pull that stops on conflicts pauses a merge against its remote", async (data, target) => {
    const { calls, ops } = setUp(() => wire({ success: false, conflict: true, data }));
    await act(() => ops.current.runSidebarCommand("pull"));
    expect(calls).toEqual([
      "busy:pull",
      'pull:{"repoPath":"/repo"}',
      `paused:{"kind":"merge","target":"${target}"}`,
      "lastAction:merge",
      "refresh",
      "busy:null",
    ]);
  });

  it.each([
    [true, ['offer:{"remote":"origin/main","commits":[]}']],
    [false, []],
    ["true", []],
  ])("a push refused with rewound %s offers the force push only when exactly true", async (rewound, offer) => {
    const { calls, ops } = setUp(() =>
      wire({ success: false, non_fast_forward: true, data: { remote: "origin/main", rewound } }),
    );
    await act(() => ops.current.runSidebarCommand("push"));
    expect(calls).toEqual(["busy:push", 'push:{"repoPath":"/repo"}', "explain:push", ...offer, "refresh", "busy:null"]);
  });

  it("a rejected pull clears the busy key and shows nothing", async () => {
    const { calls, ops } = setUp(() => Promise.reject("failed to run git: gone"));
    await act(() => expect(ops.current.runSidebarCommand("pull")).rejects.toBe("failed to run git: gone"));
    expect(calls).toEqual(["busy:pull", 'pull:{"repoPath":"/repo"}', "busy:null"]);
  });

  it.each([
    [null, undefined, null, false],
    [null, true, null, true],
    [["a.txt", "new.txt"], false, ["a.txt", "new.txt"], false],
  ])("confirmStash closes the dialog and stashes %j (untracked too: %j) without a pulse", async (paths, untracked, sent, sentUntracked) => {
    const { calls, ops } = setUp(() => wireSuccess);
    await act(() => ops.current.confirmStash("wip", paths, untracked));
    expect(calls).toEqual([
      "stashDialog:false",
      "busy:stash",
      `stash:${JSON.stringify({ repoPath: "/repo", message: "wip", paths: sent, includeUntracked: sentUntracked })}`,
      "explain:stash",
      "undo",
      "refresh",
      "busy:null",
    ]);
  });

  it.each([
    [undefined, 'force_push:{"repoPath":"/repo","expectedHash":null}'],
    ["c".repeat(40), `force_push:{"repoPath":"/repo","expectedHash":"${"c".repeat(40)}"}`],
  ])("confirmForcePush(%s) closes the offer, force-pushes and pulses HEAD", async (expected, sent) => {
    const { calls, ops } = setUp(() => wireSuccess);
    await act(() => ops.current.confirmForcePush(expected));
    expect(calls).toEqual([
      "offer:null",
      "busy:forcePush",
      sent,
      "explain:forcePush",
      "undo",
      "refresh",
      "pulse",
      "busy:null",
    ]);
  });

  it.each<["pull" | "push", object, unknown]>([
    // the answer names no branch: the one the window shows
    ["pull", { commits: 2, remote: "origin/main" }, "main"],
    ["push", { commits: 2, remote: "origin/main" }, "main"],
    ["push", { commits: 2, branch: "", remote: "origin/main" }, "main"],
    // the answer's own name wins
    ["push", { commits: 2, branch: "topic", remote: "origin/topic" }, "topic"],
  ])("a %s is explained with its branch named (%j)", async (key, data, branch) => {
    const { ops, ctx } = setUp(() => wire({ data }));
    await act(() => ops.current.runSidebarCommand(key));
    const explained = vi.mocked(ctx.applyResult).mock.calls[0][1];
    expect(explained.data.branch).toBe(branch);
  });

  it("a force push is explained with the window's branch when its answer names none", async () => {
    const { ops, ctx } = setUp(() => wire({ data: { remote: "origin/main" } }));
    await act(() => ops.current.confirmForcePush());
    expect(vi.mocked(ctx.applyResult).mock.calls[0][1].data.branch).toBe("main");
  });

  it("records a stash with the text git's stash list gives its entry", async () => {
    const recorded: unknown[] = [];
    const { ops, ctx, calls } = setUp((cmd) =>
      cmd === "list_stashes"
        ? [
            { stash_ref: "stash@{0}", message: "On main: wip", branch: "main", date: "now", hash: "c0ffee" },
            { stash_ref: "stash@{1}", message: "On main: older", branch: "main", date: "then", hash: "beef" },
          ]
        : wire({ data: { files: 1, left: 0, stashHash: "c0ffee" } }),
    );
    vi.mocked(ctx.recordUndo).mockImplementation((action) => void recorded.push(action));
    await act(() => ops.current.confirmStash("wip", null));
    expect(calls).toContain('list_stashes:{"repoPath":"/repo"}');
    expect(recorded).toEqual([{ kind: "stash", stashHash: "c0ffee", message: "On main: wip" }]);
  });
});
