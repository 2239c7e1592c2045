// One wrapper per back-end command the front end uses. Each sends its
// positional arguments under their camelCase keys, invokes the command by its
// snake_case name and maps the answer. Nothing here catches: a rejection
// reaches the caller as the back end's error string.

import { invoke } from "./invoke";
import * as m from "./mappers";
import type {
  BranchInfo,
  CommandResult,
  CommitGraphData,
  FileChange,
  RangeCommit,
  FileHunks,
  FileStatus,
  GitAvailability,
  GitIdentity,
  HeadState,
  MergePreview,
  RawCommandOutput,
  PausedState,
  RebasePreflight,
  RebaseStatus,
  RepoInfo,
  ResetExpectation,
  ResetPreflight,
  StashInfo,
  UndoHistoryEntry,
} from "./types";

const result = (cmd: string, args: Record<string, unknown>): Promise<CommandResult> =>
  invoke(cmd, args).then(m.toCommandResult);
const nothing = (cmd: string, args: Record<string, unknown>): Promise<void> => invoke(cmd, args).then(() => undefined);
// eslint-disable-next-line @typescript-eslint/no-explicit-any
const list = <T>(cmd: string, args: Record<string, unknown>, map: (r: any) => T): Promise<T[]> =>
  invoke<unknown[]>(cmd, args).then((items) => items.map(map));

function hunkLinesArgs(repoPath: string, path: string, hunkIndex: number, lines: number[], hunkText?: string) {
  return hunkText === undefined ? { repoPath, path, hunkIndex, lines } : { repoPath, path, hunkIndex, lines, hunkText };
}

export const ipcApi = {
  // repository access and identity
  checkGitAvailable: (): Promise<GitAvailability> => invoke("check_git_available", {}),
  openRepo: (path: string): Promise<RepoInfo> => invoke("open_repo", { path }).then(m.toRepoInfo),
  initRepo: (path: string, remoteUrl: string | null): Promise<RepoInfo> =>
    invoke("init_repo", { path, remoteUrl }).then(m.toRepoInfo),
  cloneRepo: (url: string, destinationDir: string): Promise<RepoInfo> =>
    invoke("clone_repo", { url, destinationDir }).then(m.toRepoInfo),
  checkGitIdentity: (repoPath: string): Promise<GitIdentity> => invoke("check_git_identity", { repoPath }),
  setGitIdentity: (repoPath: string, name: string, email: string): Promise<void> =>
    nothing("set_git_identity", { repoPath, name, email }),

  // history
  commitGraph: (repoPath: string, limit: number): Promise<CommitGraphData> =>
    invoke("commit_graph", { repoPath, limit }).then(m.toCommitGraph),

  // working tree, staging and commits
  status: (repoPath: string): Promise<FileStatus[]> => list("status", { repoPath }, m.toFileStatus),
  stageFile: (repoPath: string, path: string): Promise<void> => nothing("stage_file", { repoPath, path }),
  unstageFile: (repoPath: string, path: string): Promise<void> => nothing("unstage_file", { repoPath, path }),
  discardFile: (repoPath: string, path: string): Promise<void> => nothing("discard_file", { repoPath, path }),
  fileHunks: (repoPath: string, path: string): Promise<FileHunks> =>
    invoke("file_hunks", { repoPath, path }).then(m.toFileHunks),
  // `hunkText`, the hunk as the user saw it, makes the back end refuse when
  // the file's diff has changed since.
  stageHunkLines: (repoPath: string, path: string, hunkIndex: number, lines: number[], hunkText?: string): Promise<void> =>
    nothing("stage_hunk_lines", hunkLinesArgs(repoPath, path, hunkIndex, lines, hunkText)),
  unstageHunkLines: (repoPath: string, path: string, hunkIndex: number, lines: number[], hunkText?: string): Promise<void> =>
    nothing("unstage_hunk_lines", hunkLinesArgs(repoPath, path, hunkIndex, lines, hunkText)),
  discardHunkLines: (repoPath: string, path: string, hunkIndex: number, lines: number[], hunkText?: string): Promise<void> =>
    nothing("discard_hunk_lines", hunkLinesArgs(repoPath, path, hunkIndex, lines, hunkText)),
  commit: (repoPath: string, message: string): Promise<CommandResult> => result("commit", { repoPath, message }),
  repoFingerprint: (repoPath: string): Promise<string> => invoke("repo_fingerprint", { repoPath }),

  // branches and integration
  listBranches: (repoPath: string): Promise<BranchInfo[]> => list("list_branches", { repoPath }, m.toBranchInfo),
  createBranch: (repoPath: string, name: string, startPoint: string): Promise<CommandResult> =>
    result("create_branch", { repoPath, name, startPoint }),
  switchBranch: (repoPath: string, branch: string): Promise<CommandResult> =>
    result("switch_branch", { repoPath, branch }),
  undoCreateBranch: (repoPath: string, name: string, startPoint: string): Promise<CommandResult> =>
    result("undo_create_branch", { repoPath, name, startPoint }),
  mergePreview: (repoPath: string, target: string): Promise<MergePreview> =>
    invoke("merge_preview", { repoPath, target }).then(m.toMergePreview),
  mergeBranch: (repoPath: string, target: string): Promise<CommandResult> =>
    result("merge_branch", { repoPath, target }),
  continueMerge: (repoPath: string): Promise<CommandResult> => result("continue_merge", { repoPath }),
  abortMerge: (repoPath: string): Promise<void> => nothing("abort_merge", { repoPath }),
  rebasePreflight: (repoPath: string, target: string): Promise<RebasePreflight> =>
    invoke("rebase_preflight", { repoPath, target }).then(m.toRebasePreflight),
  rebaseBranch: (repoPath: string, target: string): Promise<CommandResult> =>
    result("rebase_branch", { repoPath, target }),
  rebaseStatus: (repoPath: string): Promise<RebaseStatus> =>
    invoke("rebase_status", { repoPath }).then(m.toRebaseStatus),
  continueRebase: (repoPath: string): Promise<CommandResult> => result("continue_rebase", { repoPath }),
  abortRebase: (repoPath: string): Promise<void> => nothing("abort_rebase", { repoPath }),
  revertToCommit: (repoPath: string, target: string): Promise<CommandResult> =>
    result("revert_to_commit", { repoPath, target }),
  continueRevert: (repoPath: string): Promise<CommandResult> => result("continue_revert", { repoPath }),
  abortRevert: (repoPath: string): Promise<void> => nothing("abort_revert", { repoPath }),
  conflictedFiles: (repoPath: string): Promise<string[]> => invoke("conflicted_files", { repoPath }),
  pausedOperation: (repoPath: string): Promise<PausedState> =>
    invoke("paused_operation", { repoPath }).then(m.toPausedState),
  workingTreeTop: (repoPath: string): Promise<string> => invoke("working_tree_top", { repoPath }),
  hasConflictMarkers: (repoPath: string, path: string): Promise<boolean> =>
    invoke("has_conflict_markers", { repoPath, path }),
  diffNameStatus: (repoPath: string, range: string): Promise<FileChange[]> =>
    invoke("diff_name_status", { repoPath, range }),
  // The merge commits of the range, newest first.
  rangeMerges: (repoPath: string, range: string): Promise<RangeCommit[]> =>
    invoke("range_merges", { repoPath, range }),

  // reset and undo
  resetPreflight: (repoPath: string, targetHash: string): Promise<ResetPreflight> =>
    invoke("reset_preflight", { repoPath, targetHash }).then(m.toResetPreflight),
  // With the facts the reset was confirmed on, the back end refuses (data
  // `stale`) when they no longer hold; the uncommitted changes and their
  // stamp count only for a hard reset.
  resetToCommit: (
    repoPath: string,
    targetHash: string,
    mode: string,
    expected?: ResetExpectation,
  ): Promise<CommandResult> =>
    result("reset_to_commit", {
      repoPath,
      targetHash,
      mode,
      ...(expected && {
        expectedBranch: expected.branch,
        expectedHead: expected.head,
        expectedUncommitted: expected.hasUncommittedChanges,
        ...(expected.changesStamp !== null && { expectedChangesStamp: expected.changesStamp }),
      }),
    }),
  hardResetTo: (repoPath: string, targetHash: string): Promise<CommandResult> =>
    result("hard_reset_to", { repoPath, targetHash }),
  uncommitTo: (repoPath: string, targetHash: string): Promise<CommandResult> =>
    result("uncommit_to", { repoPath, targetHash }),
  // Where HEAD stands (the current branch, HEAD's full hash or null): what an undo checks first.
  headState: (repoPath: string): Promise<HeadState> => invoke("head_state", { repoPath }),
  loadUndoHistory: (repoPath: string): Promise<UndoHistoryEntry[]> =>
    list("load_undo_history", { repoPath }, m.toUndoHistoryEntry),
  saveUndoHistory: (repoPath: string, entries: UndoHistoryEntry[]): Promise<void> =>
    nothing("save_undo_history", { repoPath, entries: entries.map(m.fromUndoHistoryEntry) }),

  // remote sync and stash
  pull: (repoPath: string): Promise<CommandResult> => result("pull", { repoPath }),
  push: (repoPath: string): Promise<CommandResult> => result("push", { repoPath }),
  // expectedHash: the full hash the window showed the upstream at; the remote
  // branch is overwritten only while it is still there.
  forcePush: (repoPath: string, expectedHash?: string | null): Promise<CommandResult> =>
    result("force_push", { repoPath, expectedHash: expectedHash ?? null }),
  // Untracked files are stashed with chosen paths, and without any when includeUntracked is true.
  stash: (
    repoPath: string,
    message?: string | null,
    paths?: string[] | null,
    includeUntracked?: boolean,
  ): Promise<CommandResult> =>
    result("stash", { repoPath, message: message ?? null, paths: paths ?? null, includeUntracked: includeUntracked ?? null }),
  listStashes: (repoPath: string): Promise<StashInfo[]> => list("list_stashes", { repoPath }, m.toStashInfo),
  // With stashHash, the entry's commit as listed, nothing runs once stashRef names another entry.
  applyStash: (repoPath: string, stashRef: string, stashHash?: string): Promise<CommandResult> =>
    result("apply_stash", { repoPath, stashRef, stashHash: stashHash ?? null }),
  popStash: (repoPath: string, stashRef: string, stashHash?: string): Promise<CommandResult> =>
    result("pop_stash", { repoPath, stashRef, stashHash: stashHash ?? null }),
  dropStash: (repoPath: string, stashRef: string, stashHash?: string): Promise<CommandResult> =>
    result("drop_stash", { repoPath, stashRef, stashHash: stashHash ?? null }),
  // With stashHash, only while the newest entry is still that commit.
  stashPop: (repoPath: string, stashHash?: string): Promise<CommandResult> =>
    result("stash_pop", { repoPath, stashHash: stashHash ?? null }),

  // console and tour
  runRawCommand: (repoPath: string, input: string): Promise<RawCommandOutput> =>
    invoke("run_raw_command", { repoPath, input }),
  checkTourOffered: (): Promise<boolean> => invoke("check_tour_offered", {}),
  markTourOffered: (): Promise<void> => nothing("mark_tour_offered", {}),
};
