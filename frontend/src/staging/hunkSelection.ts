// The checked lines of each part of the hunk line editor: part number to the
// set of row numbers, each change made on new copies.
import { changedLineIndices } from "./parseDiffLines";

export type LineSelection = ReadonlyMap<number, ReadonlySet<number>>;

// Every changed line of every part checked.
export function selectAllLines(hunks: readonly string[]): LineSelection {
  return new Map(hunks.map((hunk, part) => [part, changedLineIndices(hunk)]));
}

export function toggleLine(selection: LineSelection, part: number, row: number): LineSelection {
  const rows = new Set(selection.get(part) ?? []);
  if (rows.has(row)) rows.delete(row);
  else rows.add(row);
  return new Map(selection).set(part, rows);
}

export function setPartLines(selection: LineSelection, part: number, rows: ReadonlySet<number>): LineSelection {
  return new Map(selection).set(part, new Set(rows));
}

// After a reload: a part whose text is unchanged keeps its checks (wherever
// it now stands); a new or changed part starts with all its lines checked.
export function carrySelection(
  before: readonly string[],
  selection: LineSelection,
  after: readonly string[],
): LineSelection {
  const byText = new Map<string, ReadonlySet<number>>();
  before.forEach((hunk, part) => {
    const rows = selection.get(part);
    if (rows) byText.set(hunk, rows);
  });
  return new Map(after.map((hunk, part) => [part, new Set(byText.get(hunk) ?? changedLineIndices(hunk))]));
}
