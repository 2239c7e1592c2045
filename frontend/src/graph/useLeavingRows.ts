import { useCallback, useLayoutEffect, useRef, useState } from "react";
import type { GraphCommit } from "../bridge/types";
import type { CommitIndex } from "./lineage";

// Rows whose commits a new graph no longer holds leave the way they came in,
// fading and shrinking where they stood. Rows that only scroll out of the
// drawn range go at once: they are out of sight, and following every row that
// scrolls past through a leaving animation keeps each one's state alive.
// `held` is the shown graph's index of its commits.
export function useLeavingRows(held: CommitIndex, drawn: GraphCommit[]) {
  const lastDrawn = useRef<GraphCommit[]>([]);
  const [leaving, setLeaving] = useState<GraphCommit[]>([]);

  // Declared before the effect that remembers the drawn rows, so it still sees
  // the rows drawn from the previous graph.
  useLayoutEffect(() => {
    const gone = lastDrawn.current.filter((c) => !held.has(c.hash));
    setLeaving((old) => {
      const still = old.filter((c) => !held.has(c.hash) && !gone.some((g) => g.hash === c.hash));
      return gone.length === 0 && still.length === old.length ? old : [...still, ...gone];
    });
  }, [held]);

  useLayoutEffect(() => {
    lastDrawn.current = drawn;
  });

  const left = useCallback((hash: string) => setLeaving((old) => old.filter((c) => c.hash !== hash)), []);
  return { leaving, left };
}
