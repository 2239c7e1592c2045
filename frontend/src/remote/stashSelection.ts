// The stash dialog's choice of files: the checked paths in the order they
// were checked (the file list's order for those never unchecked).

import type { FileStatus } from "../bridge/types";

// The checked paths, and every path listed when the choice last followed the
// file list (to tell a newly listed file from one the user unchecked).
export interface StashSelection {
  selected: string[];
  listed: string[];
}

export const noStashSelection: StashSelection = { selected: [], listed: [] };

const samePaths = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((p, i) => p === b[i]);

// The choice for the current file list: files no longer listed leave it,
// newly listed ones arrive checked, the rest stay as the user left them. The
// same list gives back the same choice.
export function followFileList(choice: StashSelection, paths: readonly string[]): StashSelection {
  if (samePaths(choice.listed, paths)) return choice;
  const listed = new Set(paths);
  const known = new Set(choice.listed);
  const kept = choice.selected.filter((p) => listed.has(p));
  const arrived = paths.filter((p) => !known.has(p));
  return { selected: [...kept, ...arrived], listed: [...paths] };
}

export function toggledSelection(selected: readonly string[], path: string): string[] {
  return selected.includes(path) ? selected.filter((p) => p !== path) : [...selected, path];
}

export function allSelected(selected: readonly string[], listed: number): boolean {
  return listed > 0 && selected.length === listed;
}

export interface StashRequest {
  paths: string[] | null;
  includeUntracked: boolean;
}

// What the dialog asks for: the chosen paths (the back end stashes untracked
// ones among them too), or, when every listed file is chosen, everything
// (null), with the untracked files too when any is listed.
export function stashRequest(selected: readonly string[], files: readonly FileStatus[]): StashRequest {
  if (!allSelected(selected, files.length)) return { paths: [...selected], includeUntracked: false };
  return { paths: null, includeUntracked: files.some((f) => f.statusLabel === "untracked") };
}
