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

export const ConflictDemoModes = ["raw", "local", "remote", "both"] as const;
export type ConflictDemoMode = (typeof ConflictDemoModes)[number];

export const ConflictDemoDurations: Record<ConflictDemoMode, number> = {
  raw: 5000,
  local: 5000,
  remote: 5000,
  both: 5000,
};

export const ConflictDemoCaptions: Record<ConflictDemoMode, string> = {
  raw: "this is what git leaves in the file. it won't build or run like this, you have to clean it up first.",
  local: "keeping only the local version: delete the remote block, and all three marker lines.",
  remote: "keeping only the remote version: delete the local block, and all three marker lines.",
  both: "keeping both: just delete the three marker lines, keep both lines of code.",
};

export type ConflictSide = "local" | "remote";

export interface ConflictDemoLine {
  key: "m1" | "local" | "m2" | "remote" | "m3";
  text: string;
  tone: "marker" | "content";
  side: ConflictSide | null;
  color: string;
}

export function conflictDemoLines(target: string): ConflictDemoLine[] {
  return [
    { key: "m1", text: "<<<<<<< HEAD", tone: "marker", side: "local", color: "var(--lane-1)" },
    { key: "local", text: '  const buttonLabel = "Sign up";', tone: "content", side: "local", color: "var(--text-primary)" },
    { key: "m2", text: "=======", tone: "marker", side: null, color: "var(--lane-4)" },
    { key: "remote", text: '  const buttonLabel = "Get started";', tone: "content", side: "remote", color: "var(--text-primary)" },
    { key: "m3", text: `>>>>>>> ${target}`, tone: "marker", side: "remote", color: "var(--lane-3)" },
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
