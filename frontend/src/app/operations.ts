import type { CommandResult, CommitGraphData, FileChange, RepoInfo } from "../bridge/types";
import type { ActionDetails, OperationKind } from "../explain";
import { undoActionFor, type UndoAction } from "../reset/undoModel";

// The running operation's key: an operation kind, or one of the two keys of
// continuing and aborting a paused operation. Null while idle.
export type BusyKey = OperationKind | "conflictContinue" | "conflictAbort";

// An operation that git holds paused (on conflicts, or stopped for another
// reason) and that waits for the user.
export interface PausedOperation {
  kind: "merge" | "rebase" | "revert";
  target: string;
  // git's message when it stopped for something other than a conflict.
  stoppedBy?: string;
  // Found paused in the repository, not stopped by an operation of this window.
  found?: boolean;
  // The branch being rebased, as git's rebase state names it (HEAD is
  // detached meanwhile).
  branch?: string;
}

// The services App hands to every operation hook.
export interface OperationHookContext {
  repo: RepoInfo | null;
  setBusy: (key: BusyKey | null) => void;
  applyResult: (kind: OperationKind, result: CommandResult) => ActionDetails;
  refresh: (path: string, limit?: number) => Promise<CommitGraphData>;
  pulseHead: (graph: CommitGraphData) => void;
  // `ranIn`: the repository the operation changed, when the window may have
  // moved on to another since it started.
  recordUndo: (action: UndoAction | null, ranIn?: RepoInfo) => void;
  setLastAction: (details: ActionDetails | null) => void;
  setPausedOp: (op: PausedOperation | null) => void;
  loadPreviewFiles: (repoPath: string, range: string) => void;
  setPreviewFiles: (files: FileChange[] | null) => void;
}

export interface ExplainedOperation {
  kind: OperationKind;
  // The busy key while it runs; the kind unless given.
  busyKey?: BusyKey;
  run: (repoPath: string) => Promise<CommandResult>;
  // The kind whose undo entry a success records; the kind unless given, none
  // with null.
  undoKind?: OperationKind | null;
  // Pulse the HEAD commit after a success (default true).
  pulse?: boolean;
  // Runs after the explanation and undo entry, before the views reload.
  onDetails?: (details: ActionDetails, result: CommandResult) => void;
}

type CourseContext = Pick<OperationHookContext, "repo" | "setBusy" | "applyResult" | "refresh" | "pulseHead"> &
  Partial<Pick<OperationHookContext, "recordUndo">>;

// The course every explained operation follows: busy, run, explain, record
// the undo entry, reload, pulse; the busy key is cleared however it ends. A
// rejection is not caught: nothing is explained and the views stay as they are.
export async function runExplainedOperation(
  ctx: CourseContext,
  op: ExplainedOperation,
): Promise<ActionDetails | undefined> {
  const repo = ctx.repo;
  if (!repo) return undefined;
  ctx.setBusy(op.busyKey ?? op.kind);
  try {
    const result = await op.run(repo.path);
    const details = ctx.applyResult(op.kind, result);
    if (!details.isError && op.undoKind !== null && ctx.recordUndo) {
      ctx.recordUndo(undoActionFor(op.undoKind ?? op.kind, result), repo);
    }
    op.onDetails?.(details, result);
    const graph = await ctx.refresh(repo.path);
    if (!details.isError && op.pulse !== false) ctx.pulseHead(graph);
    return details;
  } finally {
    ctx.setBusy(null);
  }
}
