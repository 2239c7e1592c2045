import { useEffect, useRef, useState } from "react";

// Busy key: the kind of the running operation, or "conflictContinue" /
// "conflictAbort" while a paused operation is continued or aborted.
export type BusyKey = string;

// The state the operations share: the single busy key, the HEAD pulse, the
// last explanation and the operations' own dialogs. The operations themselves
// (pull, push, stash, force push, commit, staging) and the change polling are
// built on top of this.
export function useOperationState<Explanation>() {
  const [commitMessage, setCommitMessage] = useState("");
  const [busy, setBusy] = useState<BusyKey | null>(null);
  const [pulseHash, setPulseHash] = useState<string | null>(null);
  const [lastAction, setLastAction] = useState<Explanation | null>(null);
  const [forcePushOffer, setForcePushOffer] = useState<{ remote: string } | null>(null);
  const [stashDialogOpen, setStashDialogOpen] = useState(false);
  // The latest busy key for code armed in an earlier render (the polling).
  const busyRef = useRef<BusyKey | null>(null);
  useEffect(() => {
    busyRef.current = busy;
  }, [busy]);
  return {
    commitMessage,
    setCommitMessage,
    busy,
    setBusy,
    busyRef,
    pulseHash,
    setPulseHash,
    lastAction,
    setLastAction,
    forcePushOffer,
    setForcePushOffer,
    stashDialogOpen,
    setStashDialogOpen,
  };
}
