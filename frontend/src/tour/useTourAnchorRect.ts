import { useEffect, useState } from "react";
import type { Rect } from "./placement";

const remeasureAfterMs = 80;

function measure(id: string): Rect | null {
  const element = document.querySelector(`[data-tour="${CSS.escape(id)}"]`);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { top: r.top, left: r.left, width: r.width, height: r.height };
}

// The window rectangle of the element a tour step highlights: measured on the
// next frame, again a little later (a tab the step switched to has been drawn
// by then), and at every resize.
export function useTourAnchorRect(id: string | null): Rect | null {
  const [rect, setRect] = useState<Rect | null>(null);
  useEffect(() => {
    if (id === null) {
      setRect(null);
      return;
    }
    const update = () => setRect(measure(id));
    const frame = requestAnimationFrame(update);
    const timer = setTimeout(update, remeasureAfterMs);
    window.addEventListener("resize", update);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      window.removeEventListener("resize", update);
    };
  }, [id]);
  return id === null ? null : rect;
}
