// Texts and timing of the conflict panel and its marker demonstration.

import type { PausedOperation } from "../app/operations";

type PausedKind = PausedOperation["kind"];

export function conflictTitle(kind: PausedKind): string {
  return `${kind} conflict`;
}

export function conflictSentence(kind: PausedKind, target: string): string {
  const lead =
    kind === "merge"
      ? `git paused while merging ${target}. it couldn't combine these files automatically.`
      : kind === "rebase"
        ? `git paused while replaying your commits onto ${target}. it couldn't apply one automatically.`
        : "git paused while reverting a commit that touched the same lines as something after it. it couldn't undo it automatically.";
  return `${lead} the file(s) below have two versions of the same lines, and git needs you to pick which ones stay.`;
}

function doing(kind: PausedKind, target: string): string {
  return kind === "merge"
    ? `merging ${target}`
    : kind === "rebase"
      ? `replaying your commits onto ${target}`
      : "reverting commits";
}

// A pause that is no conflict: git stopped for something else (its message
// follows), or the pause was found in the repository with no file in conflict.
export function pausedTitle(kind: PausedKind): string {
  return `${kind} paused`;
}

export function pausedSentence(kind: PausedKind, target: string, stoppedBy: string | undefined): string {
  return stoppedBy
    ? `git stopped while ${doing(kind, target)}, and not because of a conflict. this is what it said:`
    : `git is paused in the middle of ${doing(kind, target)}. no file is in conflict: continue goes on with it, abort puts everything back the way it was before it started.`;
}

export const stoppedAdvice =
  "fix what git says (for example, move a file out of the way), then continue. or abort to put everything back the way it was before it started.";

export const ConflictDemoModes = ["raw", "local", "remote", "both"] as const;
export type ConflictDemoMode = (typeof ConflictDemoModes)[number];

export const ConflictDemoDurations: Record<ConflictDemoMode, number> = {
  raw: 5000,
  local: 5000,
  remote: 5000,
  both: 5000,
};

// The captions as a merge reads them; demoCaption names the sides of each operation.
export const ConflictDemoCaptions: Record<ConflictDemoMode, string> = {
  raw: "this is what git leaves in the file. it won't build or run like this, you have to clean it up first.",
  local: "keeping only the local version: delete the remote block, and all three marker lines.",
  remote: "keeping only the remote version: delete the local block, and all three marker lines.",
  both: "keeping both: just delete the three marker lines, keep both lines of code.",
};

export type ConflictSide = "local" | "remote";

// Who each side of the markers is, by operation: in a merge HEAD is your
// branch and the other side the branch being merged; in a rebase HEAD is the
// branch being rebased onto and the other side your commit being replayed.
export interface SideName {
  badge: string;
  owner: string; // "{owner} version", "delete {owner} block"
}

export function conflictSideNames(kind: PausedKind, target: string): Record<ConflictSide, SideName> {
  if (kind === "rebase")
    return {
      local: { badge: `${target}: rebasing onto`, owner: `${target}'s` },
      remote: { badge: "your commit", owner: "your commit's" },
    };
  const local = { badge: "local: your side", owner: "the local" };
  if (kind === "revert") return { local, remote: { badge: "the revert", owner: "the revert's" } };
  return { local, remote: { badge: `${target}: their side`, owner: `${target}'s` } };
}

export function demoCaption(mode: ConflictDemoMode, names: Record<ConflictSide, SideName>): string {
  if (mode === "raw" || mode === "both") return ConflictDemoCaptions[mode];
  const other = mode === "local" ? "remote" : "local";
  return `keeping only ${names[mode].owner} version: delete ${names[other].owner} block, and all three marker lines.`;
}

export interface ConflictDemoLine {
  key: "m1" | "local" | "m2" | "remote" | "m3";
  text: string;
  tone: "marker" | "content";
  side: ConflictSide | null;
  color: string;
}

// In a rebase the ">>>>>>>" line names the commit being replayed, not the target.
export function conflictDemoLines(target: string, kind: PausedKind = "merge"): ConflictDemoLine[] {
  const theirs = kind === "rebase" ? "1a2b3c4 (your commit)" : target;
  return [
    { key: "m1", text: "<<<<<<< HEAD", tone: "marker", side: "local", color: "var(--lane-1)" },
    { key: "local", text: '  const buttonLabel = "Sign up";', tone: "content", side: "local", color: "var(--text-primary)" },
    { key: "m2", text: "=======", tone: "marker", side: null, color: "var(--lane-4)" },
    { key: "remote", text: '  const buttonLabel = "Get started";', tone: "content", side: "remote", color: "var(--text-primary)" },
    { key: "m3", text: `>>>>>>> ${theirs}`, tone: "marker", side: "remote", color: "var(--lane-3)" },
  ];
}

// "raw" shows every line; the others drop the markers and keep the content of
// their side ("both": both sides).
export function visibleDemoLines(lines: ConflictDemoLine[], mode: ConflictDemoMode): ConflictDemoLine[] {
  if (mode === "raw") return lines;
  return lines.filter((l) => l.tone === "content" && (mode === "both" || l.side === mode));
}

export function nextDemoMode(mode: ConflictDemoMode): ConflictDemoMode {
  return ConflictDemoModes[(ConflictDemoModes.indexOf(mode) + 1) % ConflictDemoModes.length];
}
