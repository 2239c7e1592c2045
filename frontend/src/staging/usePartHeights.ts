import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { scrollParentOf } from "../graph/scrollParent";
import { estimatedPartHeight } from "./partWindow";

// The height of every part of the hunk line editor, in order: as last drawn,
// or estimated for a part never drawn. Drawn parts are followed as they grow,
// shrink or are first laid out. `onElement` is handed to every drawn card.
export function usePartHeights(hunks: readonly string[]) {
  const measured = useRef(new Map<string, number>());
  const [version, setVersion] = useState(0);
  const current = useRef(new Set<string>());
  const elements = useRef(new Map<string, HTMLElement>());
  const hunkOf = useRef(new WeakMap<Element, string>());
  // Cards drawn where a stand-in of the estimated height stood.
  const replacing = useRef(new WeakSet<Element>());
  const observer = useRef<ResizeObserver | null>(null);

  current.current = useMemo(() => new Set(hunks), [hunks]);
  const heights = useMemo(
    () => hunks.map((hunk) => measured.current.get(hunk) ?? estimatedPartHeight(hunk)),
    // `version` counts new measurements.
    [hunks, version],
  );

  // Parts gone from the file are forgotten.
  useEffect(() => {
    for (const hunk of measured.current.keys()) if (!current.current.has(hunk)) measured.current.delete(hunk);
  }, [hunks]);

  const onResize = useCallback((entries: ResizeObserverEntry[]) => {
    let changed = false;
    for (const entry of entries) {
      const element = entry.target as HTMLElement;
      const hunk = hunkOf.current.get(element);
      // A leaving card shrinks for a part that is no longer there.
      if (hunk === undefined || !element.isConnected || !current.current.has(hunk)) continue;
      const height = entry.borderBoxSize?.[0]?.blockSize ?? element.getBoundingClientRect().height;
      const before = measured.current.get(hunk) ?? estimatedPartHeight(hunk);
      if (replacing.current.has(element)) {
        replacing.current.delete(element);
        keepViewInPlace(element, height - before);
      }
      if (height !== before) {
        measured.current.set(hunk, height);
        changed = true;
      }
    }
    if (changed) setVersion((v) => v + 1);
  }, []);

  const observe = useCallback(
    (element: HTMLElement) => {
      if (typeof ResizeObserver === "undefined") return;
      observer.current ??= new ResizeObserver(onResize);
      observer.current.observe(element);
    },
    [onResize],
  );

  const onElement = useCallback(
    (hunk: string, element: HTMLElement | null, entering: boolean) => {
      const old = elements.current.get(hunk);
      if (old && old !== element) {
        observer.current?.unobserve(old);
        elements.current.delete(hunk);
      }
      if (!element) return;
      elements.current.set(hunk, element);
      hunkOf.current.set(element, hunk);
      if (!entering) replacing.current.add(element);
      observe(element);
    },
    [observe],
  );

  useEffect(() => {
    for (const element of elements.current.values()) observe(element);
    return () => {
      observer.current?.disconnect();
      observer.current = null;
    };
  }, [observe]);

  return { heights, onElement };
}

// A card laid out above the visible top with another height than its
// stand-in had moves everything below it; the view follows, so what the user
// looks at stays where it was. The observer reports before the frame is painted.
function keepViewInPlace(card: HTMLElement, change: number) {
  if (change === 0) return;
  const scroller = scrollParentOf(card);
  const visibleTop = scroller ? scroller.getBoundingClientRect().top : 0;
  if (card.getBoundingClientRect().top >= visibleTop) return;
  if (scroller) scroller.scrollTop += change;
  else window.scrollBy(0, change);
}
