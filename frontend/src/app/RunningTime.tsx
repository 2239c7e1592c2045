import { useContext, useEffect, useState } from "react";
import { RunningSinceContext, runningTimeText } from "./runningTimeText";

// The time taken so far by what started at `since` (Date.now()), once it
// passes a few seconds; null before and while nothing runs. A 1 s timer runs
// only while something does, and only its user is drawn again.
export function useTimeTaken(since: number | null): string | null {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (since === null) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [since]);
  return since === null ? null : runningTimeText((now - since) / 1000);
}

// The running operation's time taken (or that of what started at `since`),
// after `prefix`; nothing before a few seconds have passed.
export function RunningTime({ since, prefix = " · " }: { since?: number | null; prefix?: string }) {
  const operationSince = useContext(RunningSinceContext);
  const taken = useTimeTaken(since === undefined ? operationSince : since);
  if (taken === null) return null;
  return (
    <span data-running-time="">
      {prefix}
      {taken}
    </span>
  );
}
