// Pure pieces of the range previews: short forms of hashes and messages, and
// the changed files grouped by their kind of change.

import type { FileChange } from "../bridge/types";

export function shortHash(hash: string): string {
  return hash.slice(0, 7);
}

// A text longer than `limit` is cut to limit - 1 characters and "…" appended.
export function truncateMessage(text: string, limit = 48): string {
  return text.length > limit ? `${text.slice(0, limit - 1)}…` : text;
}

export type FileChangeStatus = "added" | "deleted" | "modified" | "renamed";

export const FileChangeStatusColors: Record<FileChangeStatus, string> = {
  added: "var(--lane-3)",
  deleted: "var(--lane-8)",
  modified: "var(--lane-2)",
  renamed: "var(--lane-4)",
};

export const FileChangeGroups: readonly { status: FileChangeStatus; heading: string }[] = [
  { status: "added", heading: "will be added" },
  { status: "deleted", heading: "will be removed" },
  { status: "modified", heading: "will be modified" },
  { status: "renamed", heading: "will be renamed" },
];

export interface FileChangeGroup {
  status: FileChangeStatus;
  heading: string;
  color: string;
  files: FileChange[];
}

// The non-empty groups in their fixed order, files in the order received;
// a file with any other status is left out.
export function groupFileChanges(files: readonly FileChange[]): FileChangeGroup[] {
  return FileChangeGroups.map(({ status, heading }) => ({
    status,
    heading,
    color: FileChangeStatusColors[status],
    files: files.filter((f) => f.status === status),
  })).filter((g) => g.files.length > 0);
}

export function moreCommitsText(count: number): string {
  return `+${count} more commit${count === 1 ? "" : "s"}`;
}
