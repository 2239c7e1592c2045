// What the staging panel derives from the file list and the message.
import type { FileStatus } from "../bridge/types";
import { isBlank } from "../repo/inputs";

// Colour of a status label's dot; labels not listed take var(--lane-2).
export const WorkingFileStatusColors: Readonly<Record<string, string>> = {
  untracked: "var(--lane-4)",
  staged: "var(--lane-3)",
  modified: "var(--lane-2)",
  deleted: "var(--lane-8)",
};

export function statusLabelColor(label: string): string {
  return Object.hasOwn(WorkingFileStatusColors, label) ? WorkingFileStatusColors[label] : "var(--lane-2)";
}

// The soft glow around a status dot.
export function statusDotGlow(color: string): string {
  return `0 0 6px 1px color-mix(in srgb, ${color} 55%, transparent)`;
}

// Staged, with more changes of the same file left unstaged.
export function isPartlyStaged(file: FileStatus): boolean {
  return file.staged && file.statusLabel === "modified (+ more unstaged)";
}

// A partly staged file's checkbox shows the mixed state; a click on it
// stages the rest, so the lines staged before stay staged.
export function checkboxAction(file: FileStatus): "stage" | "unstage" {
  return file.staged && !isPartlyStaged(file) ? "unstage" : "stage";
}

export function stagedCount(files: readonly FileStatus[]): number {
  return files.filter((f) => f.staged).length;
}

// "commit " alone when nothing is staged, else "commit 1 file" / "commit 3 files".
export function commitButtonLabel(staged: number): string {
  if (staged <= 0) return "commit ";
  return `commit ${staged} file${staged === 1 ? "" : "s"}`;
}

export function canCommit(staged: number, message: string, busy: boolean): boolean {
  return !busy && staged > 0 && !isBlank(message);
}

// A file whose changes are all staged has nothing in the working tree to
// throw away; discarding it would do nothing.
export function canDiscard(file: FileStatus): boolean {
  return file.statusLabel !== "staged";
}

export function discardMessage(path: string): string {
  return `this throws away every unstaged change in "${path}". it can't be brought back.`;
}
