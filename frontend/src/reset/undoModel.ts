// The undo model: what each operation leaves behind to be taken back, how an
// entry is labelled, described, stored and aged, and the check that an undo
// which moves a branch still finds that branch where the operation left it.

import type { CommandResult, HeadState, UndoHistoryEntry } from "../bridge/types";
import type { OperationKind } from "../explain";

export type UndoKind =
  | "pull"
  | "push"
  | "stash"
  | "commit"
  | "switchBranch"
  | "createBranch"
  | "revert"
  | "reset";

export type ResetMode = "soft" | "mixed" | "hard";

// Where the operation left the branch: an undo that moves the branch runs only
// while the current branch and HEAD are still there.
export interface BranchGuard {
  branch?: string;
  headAfter?: string;
}

export type UndoAction =
  | ({ kind: "pull"; targetHash: string } & BranchGuard)
  | ({ kind: "push"; targetHash: string } & BranchGuard)
  // stashHash: the entry the stash made; entries stored before it was recorded lack it.
  | { kind: "stash"; stashHash?: string }
  | ({ kind: "commit"; targetHash: string } & BranchGuard)
  | { kind: "switchBranch"; targetBranch: string }
  | { kind: "createBranch"; name: string; startPoint: string }
  | ({ kind: "revert"; targetHash: string } & BranchGuard)
  | ({ kind: "reset"; targetHash: string; mode?: ResetMode } & BranchGuard);

export type BranchMovingAction = Extract<UndoAction, { targetHash: string }>;
type ResetUndo = Extract<UndoAction, { kind: "reset" }>;

export interface UndoEntry {
  id: string;
  action: UndoAction;
  timestampMs: number;
}

export const undoHistoryLimit = 20;

export const undoLabels: Readonly<Record<UndoKind, string>> = {
  pull: "undo pull",
  push: "undo push",
  stash: "undo stash",
  commit: "undo commit",
  switchBranch: "undo switch",
  createBranch: "undo new branch",
  revert: "undo revert",
  reset: "undo reset",
};

const undoKinds = Object.keys(undoLabels) as UndoKind[];

function isUndoKind(kind: unknown): kind is UndoKind {
  return typeof kind === "string" && (undoKinds as string[]).includes(kind);
}

// An entry of a kind this program never records (a file written by something
// else) still gets a label.
export function undoLabelFor(kind: string): string {
  return isUndoKind(kind) ? undoLabels[kind] : "undo";
}

export function undoDescription(action: UndoAction): string {
  switch (action.kind) {
    case "pull":
      return "moves your branch back to before the pull. only works if your working directory is clean right now.";
    case "push":
      return "reverts the commits you just pushed and pushes that revert. nothing is deleted from history, and this is safe even though it already reached the remote.";
    case "stash":
      return "brings back the changes you just stashed.";
    case "commit":
      return "undoes the commit but keeps every change staged, ready to commit again.";
    case "switchBranch":
      return `switches back to ${action.targetBranch}.`;
    case "createBranch":
      return `deletes ${action.name} and switches back to ${action.startPoint}. only works if you haven't committed anything on it yet.`;
    case "revert":
      return "undoes the revert and keeps the changes staged, ready to commit again.";
    case "reset":
      return "moves your branch back to before the reset. changes a hard reset threw away can't be brought back.";
    default:
      return "";
  }
}

// A missing or null value counts 0; a number or a numeric text by its value;
// anything else fails.
function numberAbove0(value: unknown): boolean {
  if (value === undefined || value === null) return false;
  if (typeof value !== "number" && typeof value !== "string") return false;
  const n = Number(value);
  return !Number.isNaN(n) && n > 0;
}

const isText = (value: unknown): value is string => typeof value === "string";
const nonEmptyText = (value: unknown): value is string => isText(value) && value !== "" && !value.startsWith("-");

function guardOf(data: Record<string, unknown>): BranchGuard {
  const guard: BranchGuard = {};
  if (isText(data.branch)) guard.branch = data.branch;
  if (isText(data.after)) guard.headAfter = data.after;
  return guard;
}

// What undoes a successful operation, read from its result's data alone; null
// when it cannot be undone.
export function undoActionFor(kind: OperationKind, result: CommandResult): UndoAction | null {
  const d = result.data ?? {};
  switch (kind) {
    case "pull":
      return numberAbove0(d.commits) && isText(d.before) ? { kind: "pull", targetHash: d.before, ...guardOf(d) } : null;
    case "push":
      return d.hadUpstream === true && numberAbove0(d.commits) && isText(d.before)
        ? { kind: "push", targetHash: d.before, ...guardOf(d) }
        : null;
    case "stash":
      return numberAbove0(d.files) && nonEmptyText(d.stashHash) ? { kind: "stash", stashHash: d.stashHash } : null;
    case "commit":
      return isText(d.beforeHead) ? { kind: "commit", targetHash: d.beforeHead, ...guardOf(d) } : null;
    case "switchBranch":
      return isText(d.before) && d.before !== d.after ? { kind: "switchBranch", targetBranch: d.before } : null;
    case "createBranch":
      return isText(d.branch) && isText(d.from) ? { kind: "createBranch", name: d.branch, startPoint: d.from } : null;
    case "revert":
      return isText(d.before) ? { kind: "revert", targetHash: d.before, ...guardOf(d) } : null;
    case "reset": {
      if (!isText(d.before)) return null;
      const action: ResetUndo = { kind: "reset", targetHash: d.before, ...guardOf(d) };
      if (d.mode === "soft" || d.mode === "mixed" || d.mode === "hard") action.mode = d.mode;
      return action;
    }
    default:
      return null;
  }
}

export function movesBranch(action: UndoAction): action is BranchMovingAction {
  return "targetHash" in action;
}

// The branch an operation ran on, for results whose data do not name it.
export function withBranch(action: UndoAction, branch: string): UndoAction {
  if (!movesBranch(action) || action.branch !== undefined) return action;
  return { ...action, branch };
}

// Why an undo that moves a branch must not run now, or null when it may.
export function undoGuardRefusal(action: UndoAction, state: HeadState): string | null {
  if (!movesBranch(action)) return null;
  const { branch, headAfter } = action;
  if (!branch || !headAfter) {
    return "this undo can't tell whether your branch is still where the action left it, so it won't run. nothing was changed.";
  }
  if (state.branch !== branch) {
    return `you're on ${state.branch} now, but this was done on ${branch}. switch back to ${branch} first, then undo. nothing was changed.`;
  }
  if (!state.head || !state.head.startsWith(headAfter)) {
    return `${branch} has moved since then (it was left at ${headAfter}), so undoing now could take back newer work. nothing was changed.`;
  }
  return null;
}

// Why the undo of a stash must not run now, or null when it may: it pops the
// newest entry, which must still be the one that stash made. A refused one can
// never run later either, so its entry goes.
export function stashUndoRefusal(action: Extract<UndoAction, { kind: "stash" }>, newest: string | null): string | null {
  if (!action.stashHash) {
    return "this undo can't tell which stash entry it made, so it won't run. nothing was changed, and the undo was removed from the list.";
  }
  if (newest !== action.stashHash) {
    return "the stash this would bring back isn't the newest one anymore: it was popped or dropped, or another stash was made since. nothing was changed, and the undo was removed from the list.";
  }
  return null;
}

// The command line an undo would have run, shown when it is refused.
export function undoCommandLine(action: UndoAction): string {
  switch (action.kind) {
    case "pull":
      return `git reset --hard ${action.targetHash}`;
    case "reset":
      return `git reset --${action.mode ?? "hard"} ${action.targetHash}`;
    case "commit":
    case "revert":
      return `git reset --soft ${action.targetHash}`;
    case "push":
      return `git revert --no-edit ${action.targetHash}..HEAD && git push`;
    default:
      return "";
  }
}

export function refusedUndo(command: string, reason: string): CommandResult {
  return {
    success: false,
    authError: false,
    networkError: false,
    conflict: false,
    nonFastForward: false,
    rawStderr: reason,
    data: {},
    command,
  };
}


// A stored action checked field by field; null for anything this program
// would not have recorded.
export function readUndoAction(value: unknown): UndoAction | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const v = value as Record<string, unknown>;
  const guard: BranchGuard = {};
  if (v.branch !== undefined) {
    if (!isText(v.branch)) return null;
    guard.branch = v.branch;
  }
  if (v.headAfter !== undefined) {
    if (!isText(v.headAfter)) return null;
    guard.headAfter = v.headAfter;
  }
  switch (v.kind) {
    case "stash":
      if (v.stashHash === undefined) return { kind: "stash" };
      return nonEmptyText(v.stashHash) ? { kind: "stash", stashHash: v.stashHash } : null;
    case "switchBranch":
      return nonEmptyText(v.targetBranch) ? { kind: "switchBranch", targetBranch: v.targetBranch } : null;
    case "createBranch":
      return nonEmptyText(v.name) && nonEmptyText(v.startPoint)
        ? { kind: "createBranch", name: v.name, startPoint: v.startPoint }
        : null;
    case "pull":
    case "push":
    case "commit":
    case "revert":
      return nonEmptyText(v.targetHash) ? { kind: v.kind, targetHash: v.targetHash, ...guard } : null;
    case "reset": {
      if (!nonEmptyText(v.targetHash)) return null;
      if (v.mode !== undefined && v.mode !== "soft" && v.mode !== "mixed" && v.mode !== "hard") return null;
      const action: ResetUndo = { kind: "reset", targetHash: v.targetHash, ...guard };
      if (v.mode !== undefined) action.mode = v.mode;
      return action;
    }
    default:
      return null;
  }
}

export function newUndoEntryId(): string {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  if (c && typeof c.randomUUID === "function") return c.randomUUID();
  return `${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

export function toStoredUndoEntry(entry: UndoEntry): UndoHistoryEntry {
  return {
    id: entry.id,
    kind: entry.action.kind,
    action: entry.action,
    label: undoLabelFor(entry.action.kind),
    timestampMs: entry.timestampMs,
  };
}

// The stored kind and label are not read back; the action is kept as stored
// and checked only when it is undone.
export function fromStoredUndoEntry(stored: UndoHistoryEntry): UndoEntry {
  return { id: stored.id, action: stored.action as UndoAction, timestampMs: stored.timestampMs };
}

export function addUndoEntry(list: readonly UndoEntry[], entry: UndoEntry): UndoEntry[] {
  return [entry, ...list].slice(0, undoHistoryLimit);
}

export function withoutUndoEntry(list: readonly UndoEntry[], id: string): UndoEntry[] {
  return list.filter((e) => e.id !== id);
}

// Halves round upwards, each step rounding the previous rounded value.
export function formatRelativeTime(timestampMs: number, nowMs: number = Date.now()): string {
  const s = Math.round((nowMs - timestampMs) / 1000);
  if (s < 60) return "just now";
  const m = Math.round(s / 60);
  if (m < 60) return `${m}m ago`;
  const h = Math.round(m / 60);
  if (h < 24) return `${h}h ago`;
  return `${Math.round(h / 24)}d ago`;
}
