import type { RawCommandOutput } from "../bridge/types";

export const consoleMaxEntries = 50;
export const consoleMinHeight = 60;
export const consoleMaxHeight = 600;
export const consoleDefaultHeight = 220;
// Beside the field while git runs the line.
export const consoleRunningText = "running…";

export interface ConsoleEntry extends RawCommandOutput {
  id: string;
}

export function newEntry(output: RawCommandOutput): ConsoleEntry {
  return { ...output, id: `${Date.now()}-${Math.random()}` };
}

// Appends a run, keeping only the newest entries.
export function withEntry(entries: ConsoleEntry[], entry: ConsoleEntry): ConsoleEntry[] {
  return [...entries, entry].slice(-consoleMaxEntries);
}

// The text as it was typed: the answer's command without its "git " prefix.
export function typedTextOf(entry: ConsoleEntry): string {
  return entry.command.startsWith("git ") ? entry.command.slice(4) : entry.command === "git" ? "" : entry.command;
}

export interface Recall {
  position: number | null;
  text: string;
}

// Arrow up: the newest entry first, then older ones, stopping at the oldest.
// Null when the key does nothing.
export function recallOlder(entries: ConsoleEntry[], position: number | null): Recall | null {
  if (entries.length === 0) return null;
  const next = position === null ? entries.length - 1 : Math.max(0, position - 1);
  return { position: next, text: typedTextOf(entries[next]) };
}

// Arrow down: newer entries, then past the newest an empty field.
export function recallNewer(entries: ConsoleEntry[], position: number | null): Recall | null {
  if (position === null) return null;
  const next = position + 1;
  if (next >= entries.length) return { position: null, text: "" };
  return { position: next, text: typedTextOf(entries[next]) };
}

// The log's height while dragging: dragging up makes it taller.
export function draggedHeight(startHeight: number, startY: number, currentY: number): number {
  return Math.min(consoleMaxHeight, Math.max(consoleMinHeight, startHeight + startY - currentY));
}
