// One clock for every endless decorative motion (sparks, pulses, halos, slow
// drifts). Without a GPU each frame the page shows costs a repaint and a copy
// of the window, so these motions are drawn together, a modest number of times
// a second, instead of each asking for every frame; the clock stops while the
// window is in the background, and the motions go on where they stood.
import { useEffect, useRef } from "react";
import { isWindowFocused, subscribeWindowFocus } from "./windowFocus";

export const DECOR_FRAME_MS = 1000 / 15;

type Listener = (ms: number) => void;
const listeners = new Set<Listener>();
let runningMs = 0; // time the clock has run
let resumedAt = 0;
let timer: number | undefined;

export function decorNow(): number {
  return timer === undefined ? runningMs : runningMs + performance.now() - resumedAt;
}

function tick() {
  const now = decorNow();
  for (const listener of [...listeners]) listener(now);
}

function follow() {
  const run = isWindowFocused() && listeners.size > 0;
  if (run && timer === undefined) {
    resumedAt = performance.now();
    timer = window.setInterval(tick, DECOR_FRAME_MS);
  } else if (!run && timer !== undefined) {
    runningMs += performance.now() - resumedAt;
    window.clearInterval(timer);
    timer = undefined;
  }
}
if (typeof window !== "undefined") subscribeWindowFocus(follow);

// Calls `listener` with the clock's time on every frame of the clock.
export function subscribeDecorClock(listener: Listener): () => void {
  listeners.add(listener);
  follow();
  return () => {
    listeners.delete(listener);
    follow();
  };
}

// Calls `draw` with the ms since this motion started, on every frame of the
// clock and once at once, while `active`.
export function useDecorMotion(draw: (elapsedMs: number) => void, active = true): void {
  const latest = useRef(draw);
  latest.current = draw;
  useEffect(() => {
    if (!active) return;
    const start = decorNow();
    latest.current(0);
    return subscribeDecorClock((now) => latest.current(now - start));
  }, [active]);
}

// Points along a path of one "M" and one "C" or "Q" segment, spaced evenly
// along its length (as an SVG motion along a path moves).
export function pathSampler(d: string): (fraction: number) => [number, number] {
  const n = (d.match(/-?\d*\.?\d+(?:e-?\d+)?/gi) ?? []).map(Number);
  const cubic = /C/i.test(d);
  const point = (t: number): [number, number] => {
    const u = 1 - t;
    if (cubic) {
      const [x0, y0, x1, y1, x2, y2, x3, y3] = n;
      return [
        u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
        u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3,
      ];
    }
    const [x0, y0, x1, y1, x2, y2] = n;
    return [u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2];
  };
  const count = 64;
  const points = Array.from({ length: count + 1 }, (_, i) => point(i / count));
  const lengths = [0];
  for (let i = 1; i <= count; i++)
    lengths.push(lengths[i - 1] + Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]));
  const total = lengths[count];
  return (fraction) => {
    const want = Math.min(Math.max(fraction, 0), 1) * total;
    let i = 1;
    while (i < count && lengths[i] < want) i++;
    const span = lengths[i] - lengths[i - 1] || 1;
    const f = (want - lengths[i - 1]) / span;
    return [points[i - 1][0] + (points[i][0] - points[i - 1][0]) * f, points[i - 1][1] + (points[i][1] - points[i - 1][1]) * f];
  };
}

// The value at `t` (0 to 1) of keyframes `values` at `offsets`, eased within each segment.
export function keyframeAt(offsets: number[], values: number[], t: number, ease: (t: number) => number): number {
  if (t <= offsets[0]) return values[0];
  for (let i = 1; i < offsets.length; i++) {
    if (t <= offsets[i]) {
      const local = (t - offsets[i - 1]) / (offsets[i] - offsets[i - 1] || 1);
      return values[i - 1] + (values[i] - values[i - 1]) * ease(local);
    }
  }
  return values[values.length - 1];
}
