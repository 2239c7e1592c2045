import { type RefObject, useEffect, useState } from "react";
import { rowsNear, type RowRange } from "./geometry";
import { scrollParentOf } from "./scrollParent";

// Rows are drawn only near the visible part of the canvas, so that thousands
// of loaded commits scroll as smoothly as thirty. What lies beyond a screen
// above or below cannot be seen, so the picture is unchanged.
export function useRowWindow(canvas: RefObject<HTMLElement>, rowCount: number): RowRange {
  const [range, setRange] = useState<RowRange>(() => rowsNear(0, window.innerHeight, rowCount, window.innerHeight));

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
      const next = rowsNear(top - box.top, bottom - box.top, rowCount, viewHeight);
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
  }, [canvas, rowCount]);

  return range;
}
