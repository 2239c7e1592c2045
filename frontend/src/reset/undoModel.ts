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
  // stashHash: the entry the stash made; message: its text in git's stash list.
  // Entries stored before either was recorded lack it.
  | { kind: "stash"; stashHash?: string; message?: string }
  | ({ kind: "commit"; targetHash: string } & BranchGuard)
  // From a detached HEAD the target is the commit's full hash.
  | { kind: "switchBranch"; targetBranch: string; detached?: true }
  | { kind: "createBranch"; name: string; startPoint: string }
  | ({ kind: "revert"; targetHash: string } & BranchGuard)
  | ({ kind: "reset"; targetHash: string; mode?: ResetMode } & BranchGuard);

export type BranchMovingAction = Extract<UndoAction, { targetHash: string }>;
type ResetUndo = Extract<UndoAction, { kind: "reset" }>;
type StashUndo = Extract<UndoAction, { kind: "stash" }>;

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
      return "reverts the commits of that push and pushes the revert. nothing is deleted from history, and this is safe even though it already reached the remote.";
    case "stash":
      return "brings back the changes of that stash.";
    case "commit":
      return "undoes the commit but keeps every change staged, ready to commit again.";
    case "switchBranch":
      return action.detached
        ? `switches back to commit ${action.targetBranch.slice(0, 7)}, where HEAD was detached.`
        : `switches back to ${action.targetBranch}.`;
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

const short = (hash: string) => hash.slice(0, 7);

// What a history row says the entry takes back: the branch, the stash's text
// or the short hash that tells it from the other rows.
export function undoSubject(action: UndoAction): string {
  const branch = "branch" in action && action.branch ? action.branch : "your branch";
  switch (action.kind) {
    case "pull":
    case "revert":
    case "reset":
      return `${branch} back to ${short(action.targetHash)}`;
    case "push":
      return `reverts ${branch} to ${short(action.targetHash)}`;
    case "commit":
      return action.headAfter ? `commit ${short(action.headAfter)} on ${branch}` : `${branch} back to ${short(action.targetHash)}`;
    case "switchBranch":
      return action.detached ? `back to commit ${short(action.targetBranch)}` : `back to ${action.targetBranch}`;
    case "createBranch":
      return `deletes ${action.name}`;
    case "stash":
      if (action.message !== undefined) return `"${action.message}"`;
      return action.stashHash ? `stash ${short(action.stashHash)}` : "the newest stash";
    default:
      return "";
  }
}

// The operation an undo takes back, as the explanation of the undo names it.
export function undoneOperation(action: UndoAction): string {
  const on = "branch" in action && action.branch ? ` ${action.branch}` : "";
  switch (action.kind) {
    case "pull":
      return on ? `the pull into${on}` : "the pull";
    case "push":
      return on ? `the push of${on}` : "the push";
    case "commit":
      return action.headAfter ? `commit ${short(action.headAfter)}` : "the commit";
    case "revert":
      return on ? `the revert on${on}` : "the revert";
    case "reset":
      return on ? `the reset of${on}` : "the reset";
    case "switchBranch":
      return action.detached
        ? `the switch away from commit ${short(action.targetBranch)}`
        : `the switch away from ${action.targetBranch}`;
    case "createBranch":
      return `the creation of ${action.name}`;
    case "stash":
      return action.message !== undefined ? `the stash "${action.message}"` : "the stash";
    default:
      return "";
  }
}

export function withUndone(result: CommandResult, action: UndoAction): CommandResult {
  return { ...result, data: { ...result.data, undoes: undoneOperation(action) } };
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
    case "stash": {
      if (!numberAbove0(d.files) || !nonEmptyText(d.stashHash)) return null;
      const action: StashUndo = { kind: "stash", stashHash: d.stashHash };
      if (isText(d.stashMessage)) action.message = d.stashMessage;
      return action;
    }
    case "commit":
      return isText(d.beforeHead) ? { kind: "commit", targetHash: d.beforeHead, ...guardOf(d) } : null;
    case "switchBranch":
      if (!isText(d.before) || d.before === d.after) return null;
      // git names a detached HEAD "HEAD"; going back means going to the commit.
      if (d.before === "HEAD") {
        return isText(d.beforeCommit) && d.beforeCommit !== ""
          ? { kind: "switchBranch", targetBranch: d.beforeCommit, detached: true }
          : null;
      }
      return { kind: "switchBranch", targetBranch: d.before };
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

// A refused undo ran nothing, so it carries no command line.
export function refusedUndo(reason: string): CommandResult {
  return {
    success: false,
    authError: false,
    networkError: false,
    conflict: false,
    nonFastForward: false,
    rawStderr: reason,
    data: {},
    command: "",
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
    case "stash": {
      const action: StashUndo = { kind: "stash" };
      if (v.stashHash !== undefined) {
        if (!nonEmptyText(v.stashHash)) return null;
        action.stashHash = v.stashHash;
      }
      // Only a label: one that is not text is left out, the entry still works.
      if (isText(v.message)) action.message = v.message;
      return action;
    }
    case "switchBranch":
      // "HEAD" was written for a switch from a detached HEAD: its undo would change nothing.
      if (!nonEmptyText(v.targetBranch) || v.targetBranch === "HEAD") return null;
      if (v.detached === true) return { kind: "switchBranch", targetBranch: v.targetBranch, detached: true };
      return v.detached === undefined ? { kind: "switchBranch", targetBranch: v.targetBranch } : null;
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

// Whether a stored action can be undone by this program: one it would have
// recorded, and for an undo that moves a branch, with the branch and HEAD it
// must find (entries written before that check have neither and could never
// run).
function usableAction(value: unknown): UndoAction | null {
  const action = readUndoAction(value);
  if (!action) return null;
  if (movesBranch(action) && (!action.branch || !action.headAfter)) return null;
  return action;
}

// The loaded entries this program can use, in stored order, and how many
// were left out; those leave the file at its next save.
export function usableUndoEntries(stored: readonly UndoHistoryEntry[]): { entries: UndoEntry[]; leftOut: number } {
  const entries: UndoEntry[] = [];
  for (const record of stored) {
    const action = usableAction(record.action);
    if (action && typeof record.id === "string" && Number.isFinite(record.timestampMs)) {
      entries.push({ id: record.id, action, timestampMs: record.timestampMs });
    }
  }
  return { entries, leftOut: stored.length - entries.length };
}

export function leftOutNotice(count: number): string {
  return count === 1
    ? "1 undo entry couldn't be used and was left out of the list."
    : `${count} undo entries couldn't be used and were left out of the list.`;
}

export function saveFailedNotice(error: unknown): string {
  return `the undo history couldn't be saved: ${String(error)}`;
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
