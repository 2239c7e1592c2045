import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import { backEnd } from "../bridge/fakeBackEnd";
import type { CommandResult, CommitGraphData, RepoInfo } from "../bridge/types";
import { buildActionDetails } from "../explain";
import { useAnnounceDialog } from "../frame/dialogOpening";
import type { UndoAction } from "./undoModel";
import { useUndoHistory } from "./useUndoHistory";

const graph: CommitGraphData = { laneCount: 0, hasMore: false, commits: [], edges: [] };
const wire = (over: object = {}) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: {},
  command: "git reset",
  ...over,
});
const storedEntry = (id: string, action: object) => ({
  id,
  kind: (action as { kind: string }).kind,
  action,
  label: "whatever",
  timestamp_ms: 1,
});

function setup(repo: RepoInfo | null = { name: "r", path: "/repo", currentBranch: "main" }) {
  const log: string[] = [];
  const ctx = {
    repo,
    setBusy: vi.fn((key) => log.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      log.push(`explain:${kind}:${result.success}:${result.command}:${result.rawStderr ?? ""}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      log.push("refresh");
      return graph;
    }),
    pulseHead: vi.fn(() => log.push("pulse")),
  };
  const hook = renderHook((props: { repo: RepoInfo | null }) => useUndoHistory({ ...ctx, repo: props.repo }), {
    initialProps: { repo },
  });
  return { hook, log, ctx };
}

const newestStash = { stash_ref: "stash@{0}", message: "On main: x", branch: "main", date: "now", hash: "c0" };

const saves = (calls: [string, InvokeArgs][]) => calls.filter(([cmd]) => cmd === "save_undo_history").map(([, a]) => a);

afterEach(() => setInvokeForTests(null));

describe("useUndoHistory", () => {
  it("loads the repository's history and records new entries in front, saving each list in order", async () => {
    const calls = backEnd({
      load_undo_history: () => [storedEntry("old", { kind: "stash" })],
      save_undo_history: () => null,
    });
    const { hook } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory.map((e) => e.id)).toEqual(["old"]));
    act(() => hook.result.current.recordUndo(null));
    act(() => hook.result.current.recordUndo({ kind: "pull", targetHash: "aaaaaaa", headAfter: "bbbbbbb" }));
    act(() => hook.result.current.recordUndo({ kind: "switchBranch", targetBranch: "main" }));
    expect(hook.result.current.undoHistory.map((e) => e.action.kind)).toEqual(["switchBranch", "pull", "stash"]);
    expect(hook.result.current.lastUndo?.action.kind).toBe("switchBranch");
    await waitFor(() => expect(saves(calls)).toHaveLength(2));
    const [first, second] = saves(calls) as { entries: { kind: string; action: object; label: string }[] }[];
    expect(first.entries.map((e) => e.kind)).toEqual(["pull", "stash"]);
    // The branch the operation ran on is kept for the guard.
    expect(first.entries[0].action).toEqual({ kind: "pull", targetHash: "aaaaaaa", headAfter: "bbbbbbb", branch: "main" });
    expect(first.entries[0].label).toBe("undo pull");
    expect(second.entries.map((e) => e.kind)).toEqual(["switchBranch", "pull", "stash"]);
  });

  it("records the entry of an operation that ended after the window moved on in the history of its own repository", async () => {
    const stored: Record<string, unknown[]> = { "/first": [storedEntry("kept", { kind: "stash" })], "/second": [] };
    const calls = backEnd({
      load_undo_history: (args) => stored[args.repoPath as string],
      save_undo_history: (args) => {
        stored[args.repoPath as string] = args.entries as unknown[];
        return null;
      },
    });
    const first: RepoInfo = { name: "f", path: "/first", currentBranch: "main" };
    const { hook } = setup(first);
    await waitFor(() => expect(hook.result.current.undoHistory.map((e) => e.id)).toEqual(["kept"]));
    hook.rerender({ repo: { name: "s", path: "/second", currentBranch: "dev" } });
    await waitFor(() => expect(calls.filter(([cmd]) => cmd === "load_undo_history")).toHaveLength(2));
    act(() => hook.result.current.recordUndo({ kind: "pull", targetHash: "aaaaaaa", headAfter: "bbbbbbb" }, first));
    await waitFor(() => expect(saves(calls)).toHaveLength(1));
    expect(saves(calls)[0].repoPath).toBe("/first");
    expect((stored["/first"] as { kind: string; action: { branch: string } }[]).map((e) => [e.kind, e.action.branch])).toEqual([
      ["pull", "main"],
      ["stash", undefined],
    ]);
    expect(hook.result.current.undoHistory).toEqual([]);
  });

  it("starts empty when the history cannot be read and ignores an answer for a repository left behind", async () => {
    let answerFirst: (value: unknown) => void = () => {};
    backEnd({
      load_undo_history: (args) =>
        args.repoPath === "/first"
          ? new Promise((resolve) => (answerFirst = resolve))
          : Promise.reject("missing field `label` at line 3 column 2"),
      save_undo_history: () => null,
    });
    const { hook } = setup({ name: "a", path: "/first", currentBranch: "main" });
    hook.rerender({ repo: { name: "b", path: "/second", currentBranch: "main" } });
    await act(async () => answerFirst([storedEntry("late", { kind: "stash" })]));
    expect(hook.result.current.undoHistory).toEqual([]);
    act(() => hook.result.current.recordUndo({ kind: "stash" }));
    expect(hook.result.current.undoHistory).toHaveLength(1);
  });

  const undoCases: [string, UndoAction, string, InvokeArgs][] = [
    ["a pull", { kind: "pull", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" }, "hard_reset_to", { targetHash: "aaaaaaa" }],
    ["a commit", { kind: "commit", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" }, "uncommit_to", { targetHash: "aaaaaaa" }],
    ["a revert", { kind: "revert", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" }, "uncommit_to", { targetHash: "aaaaaaa" }],
    ["a soft reset", { kind: "reset", targetHash: "aaaaaaa", mode: "soft", branch: "main", headAfter: "bbbbbbb" }, "uncommit_to", { targetHash: "aaaaaaa" }],
    ["a mixed reset", { kind: "reset", targetHash: "aaaaaaa", mode: "mixed", branch: "main", headAfter: "bbbbbbb" }, "reset_to_commit", { targetHash: "aaaaaaa", mode: "mixed" }],
    ["a hard reset", { kind: "reset", targetHash: "aaaaaaa", mode: "hard", branch: "main", headAfter: "bbbbbbb" }, "hard_reset_to", { targetHash: "aaaaaaa" }],
    ["a stash", { kind: "stash", stashHash: "c0" }, "stash_pop", { stashHash: "c0" }],
    ["a switch", { kind: "switchBranch", targetBranch: "main" }, "switch_branch", { branch: "main" }],
    ["a switch from a detached HEAD", { kind: "switchBranch", targetBranch: "abcdef0123", detached: true }, "switch_branch", { branch: "abcdef0123" }],
    ["a new branch", { kind: "createBranch", name: "topic", startPoint: "main" }, "undo_create_branch", { name: "topic", startPoint: "main" }],
  ];
  it.each(undoCases)("undoes %s with its command, then drops the entry", async (_name, action, command, args) => {
    const calls = backEnd({
      load_undo_history: () => [storedEntry("e", action)],
      save_undo_history: () => null,
      head_state: () => ({ branch: "main", head: "bbbbbbb1234567890" }),
      list_stashes: () => [newestStash],
      [command]: () => wire(),
    });
    const { hook, log } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(1));
    await act(() => hook.result.current.handleUndo("e"));
    const run = calls.find(([cmd]) => cmd === command);
    expect(run?.[1]).toEqual({ repoPath: "/repo", ...args });
    expect(log).toEqual(["busy:undo", "explain:undo:true:git reset:", "refresh", "pulse", "busy:null"]);
    expect(hook.result.current.undoHistory).toEqual([]);
  });

  it("refuses an undo after a commit made elsewhere moved the branch, and keeps the entry", async () => {
    const action = { kind: "commit", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" };
    const calls = backEnd({
      load_undo_history: () => [storedEntry("e", action)],
      save_undo_history: () => null,
      head_state: () => ({ branch: "main", head: "ccccccc1234567890" }),
    });
    const { hook, log } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(1));
    await act(() => hook.result.current.handleUndo("e"));
    expect(calls.map(([cmd]) => cmd)).not.toContain("uncommit_to");
    expect(log).toEqual([
      "busy:undo",
      // Refused before anything ran: no command line.
      "explain:undo:false::main has moved since then (it was left at bbbbbbb), so undoing now could take back newer work. nothing was changed.",
      "refresh",
      "busy:null",
    ]);
    expect(hook.result.current.undoHistory).toHaveLength(1);
  });

  it.each([
    ["another entry is newest", { kind: "stash", stashHash: "c9" }, "the stash this would bring back isn't the newest one anymore"],
    ["it was stored without its entry", { kind: "stash" }, "this undo can't tell which stash entry it made"],
  ])("refuses the undo of a stash when %s, and removes the entry", async (_name, action, reason) => {
    const calls = backEnd({
      load_undo_history: () => [storedEntry("e", action)],
      save_undo_history: () => null,
      list_stashes: () => [newestStash],
    });
    const { hook, log } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(1));
    await act(() => hook.result.current.handleUndo("e"));
    expect(calls.map(([cmd]) => cmd)).not.toContain("stash_pop");
    expect(log[1]).toMatch(new RegExp(`^explain:undo:false::${reason}.*nothing was changed, and the undo was removed from the list\\.$`));
    expect(hook.result.current.undoHistory).toEqual([]);
    expect(saves(calls).at(-1)).toEqual({ repoPath: "/repo", entries: [] });
  });

  it("keeps the entry when the undo fails, and ends with a rejection after clearing the busy key", async () => {
    backEnd({
      load_undo_history: () => [
        storedEntry("e", { kind: "stash", stashHash: "c0" }),
        storedEntry("f", { kind: "switchBranch", targetBranch: "x" }),
      ],
      save_undo_history: () => null,
      list_stashes: () => [newestStash],
      stash_pop: () => wire({ success: false, raw_stderr: "conflict", command: "git stash pop" }),
      switch_branch: () => Promise.reject("failed to run git: gone"),
    });
    const { hook, log } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(2));
    await act(() => hook.result.current.handleUndo("e"));
    expect(log).toEqual(["busy:undo", "explain:undo:false:git stash pop:conflict", "refresh", "busy:null"]);
    await act(async () => {
      await expect(hook.result.current.handleUndo("f")).rejects.toBe("failed to run git: gone");
    });
    expect(log.slice(-1)).toEqual(["busy:null"]);
    expect(hook.result.current.undoHistory).toHaveLength(2);
  });

  it("undoes a push by reverting and pushing, and the entry is gone before anything runs", async () => {
    const action = { kind: "push", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" };
    const calls = backEnd({
      load_undo_history: () => [storedEntry("p", action)],
      save_undo_history: () => null,
      head_state: () => ({ branch: "main", head: "bbbbbbb1234" }),
      revert_to_commit: () => wire({ command: "git revert --no-edit aaaaaaa..HEAD", data: { before: "bbbbbbb", after: "ccccccc", commits: 2 } }),
      push: () => wire({ success: false, raw_stderr: "rejected", command: "git push" }),
    });
    const { hook, log, ctx } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(1));
    await act(() => hook.result.current.handleUndo("p"));
    expect(calls.find(([cmd]) => cmd === "revert_to_commit")?.[1]).toEqual({ repoPath: "/repo", target: "aaaaaaa" });
    expect(log[1]).toBe("explain:undo:false:git revert --no-edit aaaaaaa..HEAD && git push:rejected");
    // The refused push comes with the revert it follows, so the explanation can say both.
    const explained = ctx.applyResult.mock.calls[0][1] as CommandResult;
    expect(explained.data).toEqual({ branch: "main", before: "bbbbbbb", after: "ccccccc", revertedCommits: 2, undoes: "the push of main" });
    expect(buildActionDetails("undo", explained).result).toBe(
      "the undo is half done: 2 revert commits, up to ccccccc, are made on main here, but the push was refused, so the remote still has the commits you pushed. rejected this undo is off the list, so it won't revert again: pushing is all that's left.",
    );
    expect(hook.result.current.undoHistory).toEqual([]);
    expect(calls.filter(([cmd]) => cmd === "revert_to_commit")).toHaveLength(1);
  });

  it("a push that cannot be started after the revert still says the revert was made", async () => {
    const action = { kind: "push", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" };
    backEnd({
      load_undo_history: () => [storedEntry("p", action)],
      save_undo_history: () => null,
      head_state: () => ({ branch: "main", head: "bbbbbbb1234" }),
      revert_to_commit: () => wire({ command: "git revert --no-edit aaaaaaa..HEAD", data: { before: "bbbbbbb", after: "ccccccc", commits: 1 } }),
      push: () => Promise.reject("failed to run git: gone"),
    });
    const { hook, ctx } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(1));
    await act(() => hook.result.current.handleUndo("p"));
    expect(buildActionDetails("undo", ctx.applyResult.mock.calls[0][1] as CommandResult).result).toMatch(
      /^the undo is half done: the revert commit ccccccc is made on main here, .* failed to run git: gone /,
    );
    expect(hook.result.current.undoHistory).toEqual([]);
  });

  it("explains the undo of an older row as the operation that row takes back", async () => {
    backEnd({
      load_undo_history: () => [
        storedEntry("new", { kind: "createBranch", name: "topic", startPoint: "main" }),
        storedEntry("old", { kind: "switchBranch", targetBranch: "side" }),
      ],
      save_undo_history: () => null,
      switch_branch: () => wire({ command: "git checkout side", data: { before: "main", after: "side", branch: "side" } }),
    });
    const { hook, ctx } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toHaveLength(2));
    await act(() => hook.result.current.handleUndo("old"));
    const details = buildActionDetails("undo", ctx.applyResult.mock.calls[0][1] as CommandResult);
    expect(details.meaning).toBe("reverses the switch away from side so things are back to how they were.");
    expect(details.steps[0]).toBe("found exactly what the switch away from side changed");
    expect(hook.result.current.undoHistory.map((e) => e.id)).toEqual(["new"]);
  });

  it("leaves out entries it could never undo with a one-line notice, and the next save drops them", async () => {
    const calls = backEnd({
      load_undo_history: () => [
        storedEntry("t", { kind: "teleport" }),
        { id: "n", kind: "commit", action: null, label: "undo commit", timestamp_ms: 2 },
        storedEntry("s", { kind: "stash" }),
        // written before the branch-and-HEAD check: it could never run
        storedEntry("old", { kind: "commit", targetHash: "aaaaaaa" }),
      ],
      save_undo_history: () => null,
    });
    const { hook } = setup();
    await waitFor(() => expect(hook.result.current.undoNotice).toBe("3 undo entries couldn't be used and were left out of the list."));
    expect(hook.result.current.undoHistory.map((e) => e.id)).toEqual(["s"]);
    expect(saves(calls)).toEqual([]);
    act(() => hook.result.current.recordUndo({ kind: "stash" }));
    await waitFor(() => expect(saves(calls)).toHaveLength(1));
    expect((saves(calls)[0].entries as { id: string }[]).map((e) => e.id).slice(1)).toEqual(["s"]);
    act(() => hook.result.current.dismissUndoNotice());
    expect(hook.result.current.undoNotice).toBeNull();
  });

  it("shows a save that failed", async () => {
    backEnd({
      load_undo_history: () => [],
      save_undo_history: () => Promise.reject("Not a directory (os error 20)"),
    });
    const { hook } = setup();
    await waitFor(() => expect(hook.result.current.undoHistory).toEqual([]));
    act(() => hook.result.current.recordUndo({ kind: "stash" }));
    await waitFor(() =>
      expect(hook.result.current.undoNotice).toBe("the undo history couldn't be saved: Not a directory (os error 20)"),
    );
    expect(hook.result.current.undoHistory).toHaveLength(1);
  });

  it("closes the list when a dialog opens", async () => {
    backEnd({ load_undo_history: () => [] });
    const { hook } = setup();
    act(() => hook.result.current.setUndoHistoryOpen(true));
    const dialog = renderHook(() => useAnnounceDialog());
    expect(hook.result.current.undoHistoryOpen).toBe(false);
    dialog.unmount();
  });

  it("closes the list on a press outside its box", async () => {
    backEnd({ load_undo_history: () => [] });
    const { hook } = setup();
    const box = document.createElement("div");
    document.body.appendChild(box);
    (hook.result.current.undoHistoryRef as { current: HTMLDivElement | null }).current = box;
    act(() => hook.result.current.setUndoHistoryOpen(true));
    act(() => box.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
    expect(hook.result.current.undoHistoryOpen).toBe(true);
    act(() => document.body.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
    expect(hook.result.current.undoHistoryOpen).toBe(false);
    box.remove();
  });
});
