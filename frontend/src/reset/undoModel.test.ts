import { describe, expect, it } from "vitest";
import type { CommandResult } from "../bridge/types";
import type { OperationKind } from "../explain";
import {
  addUndoEntry,
  formatRelativeTime,
  fromStoredUndoEntry,
  readUndoAction,
  toStoredUndoEntry,
  undoActionFor,
  undoDescription,
  stashUndoRefusal,
  undoGuardRefusal,
  undoHistoryLimit,
  undoLabelFor,
  undoSubject,
  undoneOperation,
  usableUndoEntries,
  withUndone,
  withBranch,
  type UndoAction,
  type UndoEntry,
} from "./undoModel";

const result = (data: Record<string, unknown>): CommandResult => ({
  success: true,
  authError: false,
  networkError: false,
  conflict: false,
  nonFastForward: false,
  rawStderr: null,
  data,
  command: "git x",
});

describe("undoActionFor", () => {
  const cases: [OperationKind, Record<string, unknown>, UndoAction | null][] = [
    ["pull", { commits: 2, before: "aaaaaaa", after: "bbbbbbb" }, { kind: "pull", targetHash: "aaaaaaa", headAfter: "bbbbbbb" }],
    ["pull", { commits: "3", before: "aaaaaaa" }, { kind: "pull", targetHash: "aaaaaaa" }],
    ["pull", { commits: 0, before: "aaaaaaa" }, null],
    ["pull", { before: "aaaaaaa" }, null],
    ["pull", { commits: "many", before: "aaaaaaa" }, null],
    ["pull", { commits: 2, before: null }, null],
    ["push", { hadUpstream: true, commits: 1, before: "ccccccc", after: "ddddddd" }, { kind: "push", targetHash: "ccccccc", headAfter: "ddddddd" }],
    ["push", { hadUpstream: false, commits: 1, before: "ccccccc" }, null],
    ["push", { hadUpstream: "true", commits: 1, before: "ccccccc" }, null],
    ["push", { hadUpstream: true, commits: 0, before: "ccccccc" }, null],
    ["stash", { files: 2, stashHash: "c0ffee1" }, { kind: "stash", stashHash: "c0ffee1" }],
    [
      "stash",
      { files: 2, stashHash: "c0ffee1", stashMessage: "On main: login form" },
      { kind: "stash", stashHash: "c0ffee1", message: "On main: login form" },
    ],
    ["stash", { files: 2 }, null],
    ["stash", { files: 0 }, null],
    ["commit", { beforeHead: "eeeeeee", after: "fffffff", branch: "main" }, { kind: "commit", targetHash: "eeeeeee", headAfter: "fffffff", branch: "main" }],
    ["commit", { beforeHead: null, after: "fffffff" }, null],
    ["switchBranch", { before: "main", after: "topic" }, { kind: "switchBranch", targetBranch: "main" }],
    ["switchBranch", { before: "main", after: "main" }, null],
    // From a detached HEAD: back to the commit, or nothing to offer.
    [
      "switchBranch",
      { before: "HEAD", after: "main", beforeCommit: "abcdef0123456789abcdef0123456789abcdef01" },
      { kind: "switchBranch", targetBranch: "abcdef0123456789abcdef0123456789abcdef01", detached: true },
    ],
    ["switchBranch", { before: "HEAD", after: "main" }, null],
    ["switchBranch", { before: "HEAD", after: "main", beforeCommit: "" }, null],
    ["createBranch", { branch: "topic", from: "main" }, { kind: "createBranch", name: "topic", startPoint: "main" }],
    ["createBranch", { branch: "topic" }, null],
    ["revert", { before: "1111111", after: "2222222", commits: 2 }, { kind: "revert", targetHash: "1111111", headAfter: "2222222" }],
    ["revert", { files: ["a"] }, null],
    [
      "reset",
      { before: "3333333", after: "4444444", branch: "main", mode: "soft", commits: 2, target: "4444444aaaa" },
      { kind: "reset", targetHash: "3333333", headAfter: "4444444", branch: "main", mode: "soft" },
    ],
    ["reset", { before: "3333333", mode: "sideways" }, { kind: "reset", targetHash: "3333333" }],
    ["merge", { before: "3333333" }, null],
    ["rebase", { before: "3333333" }, null],
    ["forcePush", { before: "3333333", commits: 1, hadUpstream: true }, null],
  ];
  it.each(cases)("%s with %j", (kind, data, expected) => {
    expect(undoActionFor(kind, result(data))).toEqual(expected);
  });
});

describe("labels and descriptions", () => {
  it("labels each kind and anything else plainly", () => {
    expect(
      ["pull", "push", "stash", "commit", "switchBranch", "createBranch", "revert", "reset", "teleport"].map(undoLabelFor),
    ).toEqual([
      "undo pull",
      "undo push",
      "undo stash",
      "undo commit",
      "undo switch",
      "undo new branch",
      "undo revert",
      "undo reset",
      "undo",
    ]);
  });

  it("fills the branch names into the descriptions", () => {
    expect(undoDescription({ kind: "switchBranch", targetBranch: "main" })).toBe("switches back to main.");
    expect(
      undoDescription({ kind: "switchBranch", targetBranch: "abcdef0123456789abcdef0123456789abcdef01", detached: true }),
    ).toBe("switches back to commit abcdef0, where HEAD was detached.");
    expect(undoDescription({ kind: "createBranch", name: "topic", startPoint: "main" })).toBe(
      "deletes topic and switches back to main. only works if you haven't committed anything on it yet.",
    );
    expect(undoDescription({ kind: "teleport" } as unknown as UndoAction)).toBe("");
  });

  // An older row is no "just now": the confirmation speaks of that operation.
  it.each([
    ["push", { kind: "push", before: "a".repeat(40), after: "b".repeat(40) }, /^reverts the commits of that push and pushes the revert\./],
    ["stash", { kind: "stash", stashHash: "c".repeat(40) }, /^brings back the changes of that stash\.$/],
  ])("describes an undo of a %s without saying it was the last action", (_kind, action, text) => {
    const described = undoDescription(action as unknown as UndoAction);
    expect(described).toMatch(text);
    expect(described).not.toMatch(/just|last/);
  });
});

describe("the list", () => {
  const entry = (n: number): UndoEntry => ({ id: `e${n}`, action: { kind: "stash" }, timestampMs: n });

  it("keeps the newest twenty, newest first", () => {
    let list: UndoEntry[] = [];
    for (let n = 1; n <= 21; n++) list = addUndoEntry(list, entry(n));
    expect(list).toHaveLength(undoHistoryLimit);
    expect(list[0].id).toBe("e21");
    expect(list[19].id).toBe("e2");
  });

  it("stores the kind and label beside the action and reads back only the entry", () => {
    const stored = toStoredUndoEntry({ id: "x", action: { kind: "commit", targetHash: "abc1234" }, timestampMs: 5 });
    expect(stored).toEqual({
      id: "x",
      kind: "commit",
      action: { kind: "commit", targetHash: "abc1234" },
      label: "undo commit",
      timestampMs: 5,
    });
    expect(fromStoredUndoEntry({ ...stored, kind: "pull", label: "whatever" })).toEqual({
      id: "x",
      action: { kind: "commit", targetHash: "abc1234" },
      timestampMs: 5,
    });
  });
});

describe("what an entry takes back", () => {
  const guard = { branch: "main", headAfter: "9f8e7d6" };
  it.each<[UndoAction, string]>([
    [{ kind: "pull", targetHash: "1a2b3c4", ...guard }, "the pull into main"],
    [{ kind: "push", targetHash: "1a2b3c4", ...guard }, "the push of main"],
    [{ kind: "commit", targetHash: "1a2b3c4", ...guard }, "commit 9f8e7d6"],
    [{ kind: "revert", targetHash: "1a2b3c4", ...guard }, "the revert on main"],
    [{ kind: "reset", targetHash: "1a2b3c4", ...guard }, "the reset of main"],
    [{ kind: "switchBranch", targetBranch: "main" }, "the switch away from main"],
    [{ kind: "switchBranch", targetBranch: "abcdef0123456789", detached: true }, "the switch away from commit abcdef0"],
    [{ kind: "createBranch", name: "topic", startPoint: "main" }, "the creation of topic"],
    [{ kind: "stash", stashHash: "c0", message: "On main: login form" }, 'the stash "On main: login form"'],
    [{ kind: "stash", stashHash: "c0" }, "the stash"],
  ])("%j is %s", (action, operation) => {
    expect(undoneOperation(action)).toBe(operation);
    expect(withUndone(result({ after: "x" }), action).data).toEqual({ after: "x", undoes: operation });
  });
});

describe("readUndoAction", () => {
  it.each([
    [{ kind: "reset", targetHash: "abc1234", mode: "mixed", branch: "main", headAfter: "def5678" }, true],
    [{ kind: "switchBranch", targetBranch: "main" }, true],
    [{ kind: "switchBranch", targetBranch: "abc1234", detached: true }, true],
    [{ kind: "switchBranch", targetBranch: "HEAD" }, false],
    [{ kind: "switchBranch", targetBranch: "abc1234", detached: "yes" }, false],
    [{ kind: "reset", targetHash: "abc1234", mode: "sideways" }, false],
    [{ kind: "commit", targetHash: 7 }, false],
    [{ kind: "commit", targetHash: "--all" }, false],
    [{ kind: "pull", targetHash: "abc1234", branch: 3 }, false],
    [{ kind: "createBranch", name: "topic" }, false],
    [{ kind: "teleport" }, false],
    [{ kind: "stash" }, true],
    [{ kind: "stash", stashHash: "c0ffee1" }, true],
    [{ kind: "stash", stashHash: 7 }, false],
    [{ kind: "stash", stashHash: "" }, false],
    [{ kind: "stash", stashHash: "c0ffee1", message: "On main: wip" }, true],
    [null, false],
    ["pull", false],
  ])("%j readable: %s", (value, readable) => {
    expect(readUndoAction(value) !== null).toBe(readable);
  });
});

describe("stashUndoRefusal", () => {
  it.each<[string, UndoAction & { kind: "stash" }, string | null, string | null]>([
    ["its own entry on top", { kind: "stash", stashHash: "c0" }, "c0", null],
    [
      "another entry on top",
      { kind: "stash", stashHash: "c0" },
      "c1",
      "the stash this would bring back isn't the newest one anymore: it was popped or dropped, or another stash was made since. nothing was changed, and the undo was removed from the list.",
    ],
    [
      "no entry left",
      { kind: "stash", stashHash: "c0" },
      null,
      "the stash this would bring back isn't the newest one anymore: it was popped or dropped, or another stash was made since. nothing was changed, and the undo was removed from the list.",
    ],
    [
      "an entry stored without its stash",
      { kind: "stash" },
      "c0",
      "this undo can't tell which stash entry it made, so it won't run. nothing was changed, and the undo was removed from the list.",
    ],
  ])("%s", (_name, action, newest, refusal) => {
    expect(stashUndoRefusal(action, newest)).toBe(refusal);
  });
});

describe("usableUndoEntries", () => {
  const stored = (id: string, action: unknown) => ({ id, kind: "x", action, label: "x", timestampMs: 1 });
  const guarded = { branch: "main", headAfter: "bbbbbbb" };

  it("keeps what can be undone, in order, and counts what was left out", () => {
    const { entries, leftOut } = usableUndoEntries([
      stored("null", null),
      stored("commit", { kind: "commit", targetHash: "aaaaaaa", ...guarded }),
      stored("unguarded commit", { kind: "commit", targetHash: "aaaaaaa" }),
      stored("stash", { kind: "stash" }),
      stored("half guarded reset", { kind: "reset", targetHash: "aaaaaaa", branch: "main" }),
      stored("detached switch of old", { kind: "switchBranch", targetBranch: "HEAD" }),
      stored("teleport", { kind: "teleport" }),
      stored("switch", { kind: "switchBranch", targetBranch: "main" }),
    ]);
    expect(entries).toEqual([
      { id: "commit", action: { kind: "commit", targetHash: "aaaaaaa", ...guarded }, timestampMs: 1 },
      { id: "stash", action: { kind: "stash" }, timestampMs: 1 },
      { id: "switch", action: { kind: "switchBranch", targetBranch: "main" }, timestampMs: 1 },
    ]);
    expect(leftOut).toBe(5);
  });

  // Every kept entry can be labelled and described, whatever the file held.
  it("never keeps an entry the controls cannot draw, on random stored values", () => {
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const pick = <T,>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
    const values = [null, 0, "main", "", "-x", "HEAD", "abc1234", true, [], {}, undefined];
    const kinds = ["pull", "push", "stash", "commit", "switchBranch", "createBranch", "revert", "reset", "teleport", null, 3];
    const keys = ["targetHash", "targetBranch", "name", "startPoint", "branch", "headAfter", "mode", "detached", "message", "stashHash"];
    for (let round = 0; round < 2000; round++) {
      const action: Record<string, unknown> = { kind: pick(kinds) };
      for (const key of keys) if (next() < 0.5) action[key] = pick(values);
      const value = next() < 0.1 ? pick(values) : action;
      const { entries } = usableUndoEntries([stored("r", value)]);
      for (const entry of entries) {
        expect(typeof undoLabelFor(entry.action.kind)).toBe("string");
        expect(undoDescription(entry.action)).not.toBe("");
        expect(undoSubject(entry.action)).not.toBe("");
        expect(undoneOperation(entry.action)).not.toBe("");
        expect(readUndoAction(entry.action)).toEqual(entry.action);
      }
    }
  });
});

describe("undoGuardRefusal", () => {
  const commit: UndoAction = { kind: "commit", targetHash: "aaaaaaa", branch: "main", headAfter: "bbbbbbb" };

  it("lets an undo run while the branch and HEAD are where the operation left them", () => {
    expect(undoGuardRefusal(commit, { branch: "main", head: "bbbbbbb0123456789" })).toBeNull();
  });

  it("refuses after HEAD moved, on another branch, or without what the check needs", () => {
    expect(undoGuardRefusal(commit, { branch: "main", head: "ccccccc0123" })).toBe(
      "main has moved since then (it was left at bbbbbbb), so undoing now could take back newer work. nothing was changed.",
    );
    expect(undoGuardRefusal(commit, { branch: "topic", head: "bbbbbbb0123" })).toBe(
      "you're on topic now, but this was done on main. switch back to main first, then undo. nothing was changed.",
    );
    expect(undoGuardRefusal({ kind: "pull", targetHash: "aaaaaaa" }, { branch: "main", head: "x" })).toMatch(
      /won't run/,
    );
  });

  it("leaves undos that move no branch alone", () => {
    expect(undoGuardRefusal({ kind: "switchBranch", targetBranch: "main" }, { branch: "x", head: null })).toBeNull();
    expect(undoGuardRefusal({ kind: "stash" }, { branch: "x", head: null })).toBeNull();
  });

  it("takes the branch from the repository only where the result did not name it", () => {
    expect(withBranch({ kind: "pull", targetHash: "a" }, "main")).toEqual({ kind: "pull", targetHash: "a", branch: "main" });
    expect(withBranch({ kind: "commit", targetHash: "a", branch: "HEAD" }, "main")).toEqual({
      kind: "commit",
      targetHash: "a",
      branch: "HEAD",
    });
    expect(withBranch({ kind: "stash" }, "main")).toEqual({ kind: "stash" });
  });
});

describe("formatRelativeTime", () => {
  const now = 1_000_000_000;
  it.each([
    [59, "just now"],
    [89, "1m ago"],
    [90, "2m ago"],
    [3570, "1h ago"],
    [-500, "just now"],
    [23.5 * 3600, "1d ago"],
    [5 * 3600, "5h ago"],
  ])("%s seconds ago: %s", (seconds, text) => {
    expect(formatRelativeTime(now - seconds * 1000, now)).toBe(text);
  });
});
