// Front-end forms of the back end's records (camelCase keys).

export type JsonObject = Record<string, unknown>;

export interface CommandResult {
  success: boolean;
  authError: boolean;
  networkError: boolean;
  conflict: boolean;
  nonFastForward: boolean;
  rawStderr: string | null;
  data: JsonObject;
  command: string;
}

export interface RepoInfo {
  name: string;
  path: string;
  currentBranch: string;
}

export interface GitAvailability {
  available: boolean;
  version: string | null;
}

export interface GitIdentity {
  name: string | null;
  email: string | null;
}

export interface FileStatus {
  path: string;
  staged: boolean;
  statusLabel: string;
}

export interface BranchInfo {
  name: string;
  isCurrent: boolean;
  upstream: string | null;
  ahead: number;
  behind: number;
}

export interface FileHunks {
  hunks: string[];
  wholeFileOnly: boolean;
  staged: boolean;
  // A submodule: git records only which commit it is on.
  submodule: boolean;
}

export interface GraphCommit {
  hash: string;
  parents: string[];
  author: string;
  date: string;
  message: string;
  refs: string[];
  lane: number;
  row: number;
  onRemote: boolean;
}

export interface GraphEdge {
  from: string;
  to: string;
  fromLane: number;
  fromRow: number;
  toLane: number;
  toRow: number;
}

export interface CommitGraphData {
  laneCount: number;
  hasMore: boolean;
  commits: GraphCommit[];
  edges: GraphEdge[];
}

export interface StashInfo {
  stashRef: string;
  message: string;
  branch: string | null;
  date: string;
  // The entry's commit: an action on the entry runs only while its reference still names it.
  hash: string;
}

export interface UndoHistoryEntry {
  id: string;
  kind: string;
  action: unknown;
  label: string;
  timestampMs: number;
}

export interface MergePreview {
  outcome: "fastForward" | "clean" | "conflict";
  commits: number;
  files: string[];
  currentBranch: string;
}

export interface RebasePreflight {
  currentBranch: string;
  target: string;
  totalCommits: number;
  alreadyPushedCount: number;
  hasUpstream: boolean;
  upstream: string | null;
}

// The merge, rebase or revert git holds paused in a repository, if any.
export interface PausedState {
  kind: "merge" | "rebase" | "revert" | null;
  target: string;
  // The branch being rebased; "" for the other kinds and a detached rebase.
  branch: string;
}

export interface RebaseStatus {
  inProgress: boolean;
  current: number;
  total: number;
}

export interface HeadState {
  branch: string;
  head: string | null;
}

export interface ResetPreflight {
  currentBranch: string;
  target: string;
  commits: number;
  alreadyPushedCount: number;
  hasUncommittedChanges: boolean;
  // HEAD's full hash when the preflight ran; null before the first commit.
  head: string | null;
  // A digest of the tracked changes (staged and not) that a hard reset would throw away.
  changesStamp: string | null;
  // Whether a soft reset would leave anything staged, and a mixed one any file
  // changed: commits that cancel out leave nothing.
  stagedAfterSoft: boolean;
  changedAfterMixed: boolean;
}

// The facts a reset was confirmed on; the back end checks them again right
// before git runs.
export interface ResetExpectation {
  branch: string;
  head: string | null;
  hasUncommittedChanges: boolean;
  changesStamp: string | null;
}

export interface RawCommandOutput {
  command: string;
  success: boolean;
  stdout: string;
  stderr: string;
}

// A commit of a range, by its full hash and subject line.
export interface RangeCommit {
  hash: string;
  message: string;
}

export interface FileChange {
  path: string;
  status: string;
}
