import { useCallback, useEffect, useRef, useState } from "react";
import type { CommandResult, CommitGraphData } from "../bridge/types";
import { buildActionDetails, type ActionDetails, type OperationKind } from "../explain";
import { isHeadCommit } from "../graph";
import type { ForcePushOffer } from "../remote/forcePushOffer";
import type { BusyKey } from "./operations";

export const pulseDurationMs = 2600;

// The state every operation shares: the single busy key, the HEAD pulse, the
// last explanation, the commit message and App's own dialogs; with the
// services built on them (applyResult, pulseHead).
export function useOperations() {
  const [commitMessage, setCommitMessage] = useState("");
  const [busy, setBusyState] = useState<BusyKey | null>(null);
  // When the running operation started, for the time it has taken.
  const [busySince, setBusySince] = useState<number | null>(null);
  const [pulseHash, setPulseHash] = useState<string | null>(null);
  const [lastAction, setLastAction] = useState<ActionDetails | null>(null);
  const [forcePushOffer, setForcePushOffer] = useState<ForcePushOffer | null>(null);
  const [stashDialogOpen, setStashDialogOpen] = useState(false);
  // The latest busy key for code armed in an earlier render (the polling);
  // written at once so a tick right after an operation starts sees it.
  const busyRef = useRef<BusyKey | null>(null);
  const pulseTimers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const pulseSeq = useRef(0);

  const setBusy = useCallback((key: BusyKey | null) => {
    const was = busyRef.current;
    busyRef.current = key;
    setBusyState(key);
    if (key === null) setBusySince(null);
    else if (key !== was) setBusySince(Date.now());
  }, []);

  const applyResult = useCallback((kind: OperationKind, result: CommandResult): ActionDetails => {
    const details = buildActionDetails(kind, result);
    setLastAction(details);
    return details;
  }, []);

  const pulseHead = useCallback((graph: CommitGraphData) => {
    const head = graph.commits.find(isHeadCommit);
    if (!head) return;
    const seq = ++pulseSeq.current;
    setPulseHash(head.hash);
    const timer = setTimeout(() => {
      pulseTimers.current.delete(timer);
      // Only the newest pulse ends its highlight: an older timer, even for
      // the same commit, never cuts a newer pulse short.
      if (pulseSeq.current === seq) setPulseHash(null);
    }, pulseDurationMs);
    pulseTimers.current.add(timer);
  }, []);

  useEffect(() => {
    const timers = pulseTimers.current;
    return () => {
      timers.forEach(clearTimeout);
      timers.clear();
    };
  }, []);

  return {
    commitMessage,
    setCommitMessage,
    busy,
    busySince,
    setBusy,
    busyRef,
    pulseHash,
    pulseHead,
    lastAction,
    setLastAction,
    applyResult,
    forcePushOffer,
    setForcePushOffer,
    stashDialogOpen,
    setStashDialogOpen,
  };
}
