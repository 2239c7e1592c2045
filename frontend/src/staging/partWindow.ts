// Where the parts of the hunk line editor stand, so that only those near the
// view are drawn while the others keep their room.

import type { RowRange } from "../graph/geometry";
import type { LineSelection } from "./hunkSelection";

// Space between two parts.
export const PART_GAP = 12;

// Parts drawn or dropped together, so that scrolling re-renders now and then.
const PART_BLOCK = 4;

// A part not yet drawn: the border and the header row, then its lines (12 px
// at a line height of 1.6 come out 19 px tall in the window).
export function estimatedPartHeight(hunk: string): number {
  let lines = 1;
  for (let i = hunk.indexOf("\n"); i !== -1; i = hunk.indexOf("\n", i + 1)) lines++;
  return 45 + lines * 19;
}

// The top of every part in the list, then the list's height.
export function partOffsets(heights: readonly number[]): number[] {
  const offsets = new Array<number>(heights.length + 1);
  let top = 0;
  heights.forEach((height, part) => {
    offsets[part] = top;
    top += height + PART_GAP;
  });
  offsets[heights.length] = heights.length === 0 ? 0 : top - PART_GAP;
  return offsets;
}

// The first part for which `past(part)` holds, `count` if none; `past` must
// hold from some part on.
function firstWhere(count: number, past: (part: number) => boolean): number {
  let low = 0;
  let high = count;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (past(mid)) high = mid;
    else low = mid + 1;
  }
  return low;
}

// Parts worth drawing: every part within `overscan` pixels of the visible
// stretch of the list (list coordinates), widened to whole blocks.
export function partsNear(
  offsets: readonly number[],
  visibleTop: number,
  visibleBottom: number,
  overscan: number,
): RowRange {
  const count = offsets.length - 1;
  const top = visibleTop - overscan;
  const bottom = visibleBottom + overscan;
  // A part ends where the gap before the next one starts.
  const bottomOf = (part: number) => (part + 1 === count ? offsets[count] : offsets[part + 1] - PART_GAP);
  const first = firstWhere(count, (part) => bottomOf(part) > top);
  const end = Math.max(first, firstWhere(count, (part) => offsets[part] >= bottom));
  return {
    first: Math.floor(first / PART_BLOCK) * PART_BLOCK,
    end: Math.min(count, Math.ceil(end / PART_BLOCK) * PART_BLOCK),
  };
}

// The room that parts `first` up to `end` (not drawn) take in the list,
// short of the gap that follows them.
export function roomOf(offsets: readonly number[], first: number, end: number): number {
  const count = offsets.length - 1;
  return (end === count ? offsets[count] : offsets[end] - PART_GAP) - offsets[first];
}

export interface LeavingPart {
  hunk: string;
  part: number;
  count: number;
  selected: ReadonlySet<number> | undefined;
  // The part it leaves in front of, null at the end.
  before: string | null;
}

// The drawn parts of `shown` that a new reading (`present`) no longer holds.
// Each shrinks away where it stood: before the next part that stays.
export function partsLeaving(
  shown: readonly string[],
  drawn: RowRange,
  present: ReadonlySet<string>,
  selection: LineSelection,
): LeavingPart[] {
  const gone: LeavingPart[] = [];
  for (let part = drawn.first; part < Math.min(drawn.end, shown.length); part++) {
    const hunk = shown[part];
    if (present.has(hunk)) continue;
    let next = part + 1;
    while (next < shown.length && !present.has(shown[next])) next++;
    gone.push({ hunk, part, count: shown.length, selected: selection.get(part), before: shown[next] ?? null });
  }
  return gone;
}
