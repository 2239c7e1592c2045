// Wire records (snake_case) to front-end records (camelCase). Each mapper
// copies exactly the listed keys, in order, and checks neither presence nor
// type: a missing key comes out undefined unless a default is named.

import type {
  BranchInfo,
  CommandResult,
  CommitGraphData,
  FileHunks,
  FileStatus,
  GraphCommit,
  GraphEdge,
  MergePreview,
  RebasePreflight,
  PausedState,
  RebaseStatus,
  RepoInfo,
  ResetPreflight,
  StashInfo,
  UndoHistoryEntry,
} from "./types";

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Wire = any;

export function toCommandResult(r: Wire): CommandResult {
  return {
    success: r.success,
    authError: r.auth_error,
    networkError: r.network_error,
    conflict: r.conflict,
    nonFastForward: r.non_fast_forward,
    rawStderr: r.raw_stderr,
    data: r.data ?? {},
    command: r.command,
  };
}

export function toRepoInfo(r: Wire): RepoInfo {
  return { name: r.name, path: r.path, currentBranch: r.current_branch };
}

export function toFileStatus(r: Wire): FileStatus {
  return { path: r.path, staged: r.staged, statusLabel: r.status_label };
}

export function toBranchInfo(r: Wire): BranchInfo {
  return { name: r.name, isCurrent: r.is_current, upstream: r.upstream, ahead: r.ahead, behind: r.behind };
}

export function toFileHunks(r: Wire): FileHunks {
  return { hunks: r.hunks, wholeFileOnly: r.whole_file_only, staged: r.staged, submodule: r.submodule === true };
}

export function toGraphCommit(r: Wire): GraphCommit {
  return {
    hash: r.hash,
    parents: r.parents,
    author: r.author,
    date: r.date,
    message: r.message,
    refs: r.refs,
    lane: r.lane,
    row: r.row,
    onRemote: r.on_remote,
  };
}

export function toGraphEdge(r: Wire): GraphEdge {
  return {
    from: r.from,
    to: r.to,
    fromLane: r.from_lane,
    fromRow: r.from_row,
    toLane: r.to_lane,
    toRow: r.to_row,
  };
}

export function toCommitGraph(r: Wire): CommitGraphData {
  return {
    laneCount: r.lane_count,
    hasMore: r.has_more,
    commits: r.commits.map(toGraphCommit),
    edges: r.edges.map(toGraphEdge),
  };
}

export function toStashInfo(r: Wire): StashInfo {
  return { stashRef: r.stash_ref, message: r.message, branch: r.branch ?? null, date: r.date, hash: r.hash ?? "" };
}

export function toUndoHistoryEntry(r: Wire): UndoHistoryEntry {
  return { id: r.id, kind: r.kind, action: r.action, label: r.label, timestampMs: r.timestamp_ms };
}

export function fromUndoHistoryEntry(e: UndoHistoryEntry): Wire {
  return { id: e.id, kind: e.kind, action: e.action, label: e.label, timestamp_ms: e.timestampMs };
}

export function toMergePreview(r: Wire): MergePreview {
  return { outcome: r.outcome, commits: r.commits, files: r.files, currentBranch: r.current_branch };
}

export function toRebasePreflight(r: Wire): RebasePreflight {
  return {
    currentBranch: r.current_branch,
    target: r.target,
    totalCommits: r.total_commits,
    alreadyPushedCount: r.already_pushed_count,
    hasUpstream: r.has_upstream,
    upstream: r.upstream ?? null,
  };
}

const pausedKinds = ["merge", "rebase", "revert"] as const;

export function toPausedState(r: Wire): PausedState {
  const kind = pausedKinds.find((k) => k === r.kind) ?? null;
  const text = (value: unknown) => (typeof value === "string" ? value : "");
  return { kind, target: text(r.target), branch: text(r.branch) };
}

export function toRebaseStatus(r: Wire): RebaseStatus {
  return { inProgress: r.in_progress, current: r.current, total: r.total };
}

export function toResetPreflight(r: Wire): ResetPreflight {
  return {
    currentBranch: r.current_branch,
    target: r.target,
    commits: r.commits,
    alreadyPushedCount: r.already_pushed_count,
    hasUncommittedChanges: r.has_uncommitted_changes,
    head: r.head ?? null,
    changesStamp: r.changes_stamp ?? null,
    stagedAfterSoft: r.staged_after_soft ?? true,
    changedAfterMixed: r.changed_after_mixed ?? true,
  };
}
