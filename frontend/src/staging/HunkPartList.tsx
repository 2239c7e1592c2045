import { type FocusEvent, type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useFreshKeys } from "../graph/useGraphDerived";
import { useRowWindow } from "../graph/useRowWindow";
import { HunkCard } from "./HunkCard";
import type { LineSelection } from "./hunkSelection";
import { type LeavingPart, PART_GAP, partOffsets, partsLeaving, partsNear, roomOf } from "./partWindow";
import { usePartHeights } from "./usePartHeights";

interface HunkPartListProps {
  hunks: readonly string[];
  staged: boolean;
  selectedLines: LineSelection;
  busyHunk: number | null;
  onToggle: (part: number, row: number) => void;
  onToggleAll: (part: number, fullySelected: boolean) => void;
  onStage: (part: number) => void;
  onUnstage: (part: number) => void;
  onRequestDiscard: (part: number) => void;
}

const hunkKeys = (hunks: readonly string[]): ReadonlySet<string> => new Set(hunks);
const ignore = () => {};

// The parts of a file, drawn only near the view: a file with hundreds of
// parts opens and reacts as fast as one with a screenful. The parts above and
// below are stood in for by empty boxes of their height, so the scroll bar
// stays true. Parts that a new reading no longer holds shrink away where they
// stood; parts that only scroll out of the drawn range go at once.
export function HunkPartList({ hunks, selectedLines, ...card }: HunkPartListProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const { heights, onElement } = usePartHeights(hunks);
  const offsets = useMemo(() => partOffsets(heights), [heights]);
  const near = useCallback(
    (top: number, bottom: number, overscan: number) => partsNear(offsets, top, bottom, overscan),
    [offsets],
  );
  const range = useRowWindow(listRef, near);
  const isFresh = useFreshKeys(hunks, hunkKeys);
  // The parts of the first reading are simply there.
  const opened = useRef(false);
  useEffect(() => {
    opened.current = true;
  }, []);

  // The part holding the keyboard focus stays drawn wherever the view goes.
  const [focused, setFocused] = useState<string | null>(null);
  const onFocus = (event: FocusEvent) => {
    const part = (event.target as Element).closest("[data-part]")?.getAttribute("data-part");
    setFocused(part == null ? null : (hunks[Number(part)] ?? null));
  };
  const onBlur = (event: FocusEvent) => {
    if (!(event.relatedTarget instanceof Node && listRef.current?.contains(event.relatedTarget))) setFocused(null);
  };

  // Worked out while rendering the new reading, so that a leaving card keeps
  // its element and shrinks from where it stands.
  const [shown, setShown] = useState(hunks);
  const [leaving, setLeaving] = useState<LeavingPart[]>([]);
  const shownSelection = useRef(selectedLines);
  if (shown !== hunks) {
    const present = new Set(hunks);
    const gone = partsLeaving(shown, range, present, shownSelection.current);
    setShown(hunks);
    setLeaving((old) => [...old.filter((l) => !present.has(l.hunk)), ...gone]);
  }
  useEffect(() => {
    shownSelection.current = selectedLines;
  });
  const left = useCallback((hunk: string) => setLeaving((old) => old.filter((l) => l.hunk !== hunk)), []);

  const focusedPart = focused === null ? -1 : hunks.indexOf(focused);
  const drawn: number[] = [];
  if (focusedPart !== -1 && focusedPart < range.first) drawn.push(focusedPart);
  // Until the window follows a shorter reading, its range may reach past the end.
  const end = Math.min(range.end, hunks.length);
  for (let part = range.first; part < end; part++) drawn.push(part);
  if (focusedPart >= end) drawn.push(focusedPart);

  const children: ReactNode[] = [];
  const placed = new Set<string>();
  const placeLeaving = (before: string | null) => {
    for (const l of leaving) {
      if (l.before !== before) continue;
      placed.add(l.hunk);
      children.push(
        <HunkCard
          key={l.hunk}
          hunk={l.hunk}
          part={l.part}
          count={l.count}
          selected={l.selected}
          {...card}
          onToggle={ignore}
          onToggleAll={ignore}
          onStage={ignore}
          onUnstage={ignore}
          onRequestDiscard={ignore}
          enter={false}
          onElement={onElement}
          leaving
          onLeft={left}
        />,
      );
    }
  };
  const room = (first: number, end: number) => (
    <div key={`room-${first}`} data-testid="hunk-stand-in" style={{ height: roomOf(offsets, first, end) }} />
  );
  let next = 0;
  for (const part of drawn) {
    if (part > next) children.push(room(next, part));
    placeLeaving(hunks[part]);
    children.push(
      <HunkCard
        key={hunks[part]}
        hunk={hunks[part]}
        part={part}
        count={hunks.length}
        selected={selectedLines.get(part)}
        {...card}
        enter={opened.current && isFresh(hunks[part])}
        onElement={onElement}
      />,
    );
    next = part + 1;
  }
  if (next < hunks.length) children.push(room(next, hunks.length));
  else placeLeaving(null);

  // A part that would leave out of view simply goes.
  const unplaced = leaving.length !== placed.size;
  useEffect(() => {
    if (unplaced) setLeaving((old) => old.filter((l) => placed.has(l.hunk)));
  });

  return (
    <div
      ref={listRef}
      onFocus={onFocus}
      onBlur={onBlur}
      style={{ display: "flex", flexDirection: "column", gap: PART_GAP }}
    >
      {children}
    </div>
  );
}
