import { useContext } from "react";
import { RunningSinceContext } from "./runningTimeText";
import { useTimeTaken } from "./RunningTime";

// With the explanation panel off, an operation that runs for more than a few
// seconds says so under the header, with the time it has taken.
export function RunningNotice() {
  const taken = useTimeTaken(useContext(RunningSinceContext));
  if (taken === null) return null;
  return (
    <div
      role="status"
      aria-label="operation running"
      style={{
        position: "fixed",
        right: 20,
        top: 64,
        zIndex: 40,
        padding: "8px 12px",
        borderRadius: 10,
        border: "1px solid var(--border)",
        background: "var(--surface-1)",
        boxShadow: "0 8px 24px rgba(0,0,0,0.25)",
        color: "var(--text-secondary)",
        fontSize: 12.5,
      }}
    >
      still running · {taken}
    </div>
  );
}
