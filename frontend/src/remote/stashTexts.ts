import type { StashInfo } from "../bridge/types";

const plural = (n: number) => (n === 1 ? "" : "s");

// The line under an entry's message: reference, branch when known, date.
export function stashEntryDetails(entry: StashInfo): string {
  return [entry.stashRef, ...(entry.branch ? [entry.branch] : []), entry.date].join(" · ");
}

export function stashCounterText(checked: number, listed: number): string {
  return `${checked}/${listed} file${plural(listed)} selected`;
}

export function stashConfirmLabel(checked: number, busy: boolean): string {
  return busy ? "working…" : `stash ${checked} file${plural(checked)}`;
}

export function dropStashMessage(message: string): string {
  return `this deletes "${message}" for good. unless you applied it and kept its changes, they can't be brought back.`;
}
