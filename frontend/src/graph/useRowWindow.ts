import { type RefObject, useEffect, useState } from "react";
import type { RowRange } from "./geometry";
import { scrollParentOf } from "./scrollParent";

// Which rows lie within `overscan` pixels of the visible part of the canvas;
// `visibleTop` and `visibleBottom` are canvas coordinates.
export type RowsNear = (visibleTop: number, visibleBottom: number, overscan: number) => RowRange;

// Rows are drawn only near the visible part of the canvas, so that thousands
// of rows scroll as smoothly as thirty. What lies beyond a screen above or
// below cannot be seen, so the picture is unchanged. `near` places the rows;
// a new `near` (rows added or resized) is applied at once.
export function useRowWindow(canvas: RefObject<HTMLElement>, near: RowsNear): RowRange {
  const [range, setRange] = useState<RowRange>(() => near(0, window.innerHeight, window.innerHeight));

  useEffect(() => {
    const element = canvas.current;
    if (!element) return;
    const scroller = scrollParentOf(element);
    let frame = 0;
    const measure = () => {
      frame = 0;
      const box = element.getBoundingClientRect();
      // What the scroller shows, and of that what the window shows.
      const clip = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
      const top = Math.max(clip.top, 0);
      const bottom = Math.min(clip.bottom, window.innerHeight);
      const viewHeight = Math.max(bottom - top, window.innerHeight / 2);
      const next = near(top - box.top, bottom - box.top, viewHeight);
      setRange((old) => (old.first === next.first && old.end === next.end ? old : next));
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    measure();
    // Scroll events do not bubble; capturing them on the window sees every scroller.
    window.addEventListener("scroll", schedule, { capture: true, passive: true });
    window.addEventListener("resize", schedule);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      window.removeEventListener("scroll", schedule, { capture: true });
      window.removeEventListener("resize", schedule);
    };
  }, [canvas, near]);

  return range;
}
