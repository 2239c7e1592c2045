// The stash dialog's choice of files: the checked paths in the order they
// were checked (the file list's order for those never unchecked).

export function toggledSelection(selected: readonly string[], path: string): string[] {
  return selected.includes(path) ? selected.filter((p) => p !== path) : [...selected, path];
}

export function allSelected(selected: readonly string[], listed: number): boolean {
  return listed > 0 && selected.length === listed;
}

// What the dialog reports: null when every listed file is chosen (the back
// end then stashes in its own default sense), else the chosen paths.
export function pathsToStash(selected: readonly string[], listed: number): string[] | null {
  return allSelected(selected, listed) ? null : [...selected];
}
