import { createContext } from "react";

// After this many seconds a running operation also shows how long it has taken.
export const runningTimeShownAfterS = 3;

// How long a run has taken, once that passes a few seconds: "12 s", then
// "1 min 05 s". Null before.
export function runningTimeText(seconds: number): string | null {
  const whole = Math.floor(seconds);
  if (whole < runningTimeShownAfterS) return null;
  if (whole < 60) return `${whole} s`;
  return `${Math.floor(whole / 60)} min ${String(whole % 60).padStart(2, "0")} s`;
}

// When the running operation started (Date.now()), null while idle; read by
// whatever shows the running operation.
export const RunningSinceContext = createContext<number | null>(null);
