import { describe, expect, it } from "vitest";
import * as m from "./mappers";
import { successResult, wireSuccess } from "./testRecords";

const wireCommit = {
  hash: "a1",
  parents: ["p1"],
  author: "ann",
  date: "2 days ago",
  message: "first",
  refs: ["HEAD -> main"],
  lane: 0,
  row: 0,
  on_remote: true,
};
const commit = {
  hash: "a1",
  parents: ["p1"],
  author: "ann",
  date: "2 days ago",
  message: "first",
  refs: ["HEAD -> main"],
  lane: 0,
  row: 0,
  onRemote: true,
};

const cases: [string, (r: unknown) => unknown, unknown, unknown][] = [
  ["command result", m.toCommandResult, wireSuccess, successResult],
  [
    "command result with null data",
    m.toCommandResult,
    { success: false, auth_error: true, network_error: false, conflict: false, non_fast_forward: false, raw_stderr: "x", data: null, command: "git push" },
    { success: false, authError: true, networkError: false, conflict: false, nonFastForward: false, rawStderr: "x", data: {}, command: "git push" },
  ],
  [
    "command result without data",
    m.toCommandResult,
    { success: true, auth_error: false, network_error: false, conflict: false, non_fast_forward: false, raw_stderr: null, command: "git" },
    { success: true, authError: false, networkError: false, conflict: false, nonFastForward: false, rawStderr: null, data: {}, command: "git" },
  ],
  ["repo info", m.toRepoInfo, { name: "r", path: "/t/r", current_branch: "main" }, { name: "r", path: "/t/r", currentBranch: "main" }],
  ["file status", m.toFileStatus, { path: "a.txt", staged: true, status_label: "added" }, { path: "a.txt", staged: true, statusLabel: "added" }],
  [
    "branch without upstream",
    m.toBranchInfo,
    { name: "main", is_current: true, upstream: null, ahead: 0, behind: 0 },
    { name: "main", isCurrent: true, upstream: null, ahead: 0, behind: 0 },
  ],
  ["file hunks", m.toFileHunks, { hunks: ["@@ -1 +1 @@"], whole_file_only: false, staged: true }, { hunks: ["@@ -1 +1 @@"], wholeFileOnly: false, staged: true, submodule: false }],
  [
    "commit graph",
    m.toCommitGraph,
    { lane_count: 1, has_more: true, commits: [wireCommit], edges: [{ from: "a1", to: "p1", from_lane: 0, from_row: 0, to_lane: 0, to_row: 1 }] },
    { laneCount: 1, hasMore: true, commits: [commit], edges: [{ from: "a1", to: "p1", fromLane: 0, fromRow: 0, toLane: 0, toRow: 1 }] },
  ],
  ["empty commit graph", m.toCommitGraph, { lane_count: 0, has_more: false, commits: [], edges: [] }, { laneCount: 0, hasMore: false, commits: [], edges: [] }],
  [
    "stash with a branch",
    m.toStashInfo,
    { stash_ref: "stash@{0}", message: "WIP on main: x", branch: "main", date: "1 hour ago", hash: "c0" },
    { stashRef: "stash@{0}", message: "WIP on main: x", branch: "main", date: "1 hour ago", hash: "c0" },
  ],
  ["stash with null branch", m.toStashInfo, { stash_ref: "s", message: "m", branch: null, date: "d", hash: "h" }, { stashRef: "s", message: "m", branch: null, date: "d", hash: "h" }],
  ["stash without branch", m.toStashInfo, { stash_ref: "s", message: "m", date: "d", hash: "h" }, { stashRef: "s", message: "m", branch: null, date: "d", hash: "h" }],
  [
    "undo history entry",
    m.toUndoHistoryEntry,
    { id: "1", kind: "commit", action: { kind: "commit", targetHash: "abc" }, label: "undo commit", timestamp_ms: 5 },
    { id: "1", kind: "commit", action: { kind: "commit", targetHash: "abc" }, label: "undo commit", timestampMs: 5 },
  ],
  [
    "merge preview",
    m.toMergePreview,
    { outcome: "conflict", commits: 2, files: ["a"], current_branch: "main" },
    { outcome: "conflict", commits: 2, files: ["a"], currentBranch: "main" },
  ],
  [
    "rebase preflight",
    m.toRebasePreflight,
    { current_branch: "f", target: "main", total_commits: 3, already_pushed_count: 1, has_upstream: true, upstream: "origin/f" },
    { currentBranch: "f", target: "main", totalCommits: 3, alreadyPushedCount: 1, hasUpstream: true, upstream: "origin/f" },
  ],
  [
    "rebase preflight without upstream",
    m.toRebasePreflight,
    { current_branch: "f", target: "main", total_commits: 3, already_pushed_count: 0, has_upstream: false },
    { currentBranch: "f", target: "main", totalCommits: 3, alreadyPushedCount: 0, hasUpstream: false, upstream: null },
  ],
  ["paused rebase", m.toPausedState, { kind: "rebase", target: "abc1234", branch: "feat" }, { kind: "rebase", target: "abc1234", branch: "feat" }],
  ["nothing paused", m.toPausedState, { kind: null, target: "", branch: "" }, { kind: null, target: "", branch: "" }],
  ["paused state without a branch", m.toPausedState, { kind: "merge", target: "topic" }, { kind: "merge", target: "topic", branch: "" }],
  ["rebase status", m.toRebaseStatus, { in_progress: true, current: 1, total: 4 }, { inProgress: true, current: 1, total: 4 }],
  [
    "reset preflight",
    m.toResetPreflight,
    {
      current_branch: "main",
      target: "abc",
      commits: 2,
      already_pushed_count: 1,
      has_uncommitted_changes: true,
      head: "f00",
      changes_stamp: "5a1",
      staged_after_soft: false,
      changed_after_mixed: true,
    },
    {
      currentBranch: "main",
      target: "abc",
      commits: 2,
      alreadyPushedCount: 1,
      hasUncommittedChanges: true,
      head: "f00",
      changesStamp: "5a1",
      stagedAfterSoft: false,
      changedAfterMixed: true,
    },
  ],
];

describe("mappers", () => {
  it.each(cases)("%s", (_name, map, wire, expected) => {
    const mapped = map(wire);
    expect(mapped).toEqual(expected);
    // exactly the listed keys, in the listed order
    expect(Object.keys(mapped as object)).toEqual(Object.keys(expected as object));
  });

  it("ignores keys it does not list and leaves missing ones undefined", () => {
    const mapped = m.toRepoInfo({ name: "r", extra: 1 });
    expect(Object.keys(mapped)).toEqual(["name", "path", "currentBranch"]);
    expect(mapped.path).toBeUndefined();
  });

  it("turns an undo entry back into the wire form", () => {
    const entry = { id: "1", kind: "push", action: null, label: "undo push", timestampMs: 9 };
    expect(m.fromUndoHistoryEntry(entry)).toEqual({ id: "1", kind: "push", action: null, label: "undo push", timestamp_ms: 9 });
  });
});
