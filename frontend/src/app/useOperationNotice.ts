import { useEffect, useState } from "react";
import type { ActionDetails } from "../explain";

// The failed operation whose result sentence the notice shows, for when the
// explanation panel is hidden. It goes when dismissed and when the next
// operation starts; a rejected operation (no new explanation) brings it not back.
export function useOperationNotice(lastAction: ActionDetails | null, busy: string | null) {
  const [failed, setFailed] = useState<ActionDetails | null>(null);
  useEffect(() => {
    setFailed(lastAction?.isError ? lastAction : null);
  }, [lastAction]);
  useEffect(() => {
    if (busy !== null) setFailed(null);
  }, [busy]);
  return { failed, dismiss: () => setFailed(null) };
}
