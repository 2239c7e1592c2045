// Slow endless motions drawn in steps too small to see: they change the page
// only when the rounded value changes, on the decorative clock.
import { type RefObject, useEffect } from "react";
import { decorNow, subscribeDecorClock } from "./decorClock";

export interface Step {
  at: number; // ms into the cycle
  value: number;
}

// Where eased `values` stand (one segment between each pair, the same easing
// in each, like a keyframe animation with that ease), rounded to `unit`: the
// moments in one cycle at which the rounded value changes. A slow drift of a
// soft shape then moves in whole steps a few times a second instead of
// repainting every frame.
export function steps(values: number[], periodMs: number, ease: (t: number) => number, unit: number, sampleMs = 10): Step[] {
  const segments = values.length - 1;
  const samples = Math.max(segments, Math.round(periodMs / sampleMs));
  const list: Step[] = [];
  for (let i = 0; i <= samples; i++) {
    const t = i / samples;
    const segment = Math.min(segments - 1, Math.floor(t * segments));
    const raw = values[segment] + (values[segment + 1] - values[segment]) * ease(t * segments - segment);
    const value = Math.round(raw / unit) * unit;
    if (list.length === 0 || list[list.length - 1].value !== value) list.push({ at: t * periodMs, value });
  }
  return list;
}

export interface SteppedTiming {
  period: number; // ms of one cycle
  delay?: number; // ms before the first
  alternate?: boolean; // every second cycle runs backwards
}

// The value of `list` at `elapsed` ms after the start, and the ms until it next changes.
export function stepAt(list: Step[], timing: SteppedTiming, elapsed: number): { value: number; next: number } {
  const { period, delay = 0, alternate = false } = timing;
  if (elapsed < delay) return { value: list[0].value, next: delay - elapsed };
  const running = elapsed - delay;
  const cycle = Math.floor(running / period);
  const within = running - cycle * period;
  const backwards = alternate && cycle % 2 === 1;
  const t = backwards ? period - within : within;
  let i = 0;
  while (i + 1 < list.length && list[i + 1].at <= t) i++;
  // Backwards, a value holds until the time of its own step; forwards, until the next one's.
  const until = backwards ? t - list[i].at : (i + 1 < list.length ? list[i + 1].at : period) - t;
  return { value: list[i].value, next: Math.max(until, 1) };
}

// Applies `list`'s value to the element through `apply`, forever, when it
// changes (checked on the frames of the decorative clock, which stops with
// the window).
export function useSteppedAnimation(
  ref: RefObject<HTMLElement | SVGElement>,
  list: Step[],
  timing: SteppedTiming,
  apply: (element: HTMLElement | SVGElement, value: number) => void,
): void {
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    let last = list[0].value;
    apply(element, last);
    const start = decorNow();
    return subscribeDecorClock((now) => {
      const { value } = stepAt(list, timing, now - start);
      if (value !== last) apply(element, (last = value));
    });
  }, [ref, list, timing, apply]);
}

// framer-motion's "easeInOut" (cubic-bezier(0.42, 0, 0.58, 1)).
export function easeInOut(t: number): number {
  // Solve the bezier's x(s) = t for s, then return y(s).
  const bez = (s: number, a: number, b: number) => 3 * a * s * (1 - s) ** 2 + 3 * b * s * s * (1 - s) + s ** 3;
  let lo = 0;
  let hi = 1;
  for (let i = 0; i < 30; i++) {
    const mid = (lo + hi) / 2;
    if (bez(mid, 0.42, 0.58) < t) lo = mid;
    else hi = mid;
  }
  return bez((lo + hi) / 2, 0, 1);
}
