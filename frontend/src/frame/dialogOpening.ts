// Every modal says when it opens, so that a floating list left open beneath
// it (the undo history) closes instead of staying drawn half covered.

import { useEffect } from "react";

const eventName = "vostrel:dialog-opened";

export function useAnnounceDialog(): void {
  useEffect(() => {
    window.dispatchEvent(new Event(eventName));
  }, []);
}

// Calls `listener` whenever a modal opens; returns the unsubscription.
export function onDialogOpened(listener: () => void): () => void {
  window.addEventListener(eventName, listener);
  return () => window.removeEventListener(eventName, listener);
}
