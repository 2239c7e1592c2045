import { useEffect, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { PausedOperation } from "../app/operations";

export const conflictPollMs = 800;

export interface RebaseProgress {
  current: number;
  total: number;
}

// The conflicted files (and, for a rebase, git's progress), asked at once and
// then every 800 ms while the panel is shown. A failed poll keeps the last
// values; answers after the panel closed are dropped.
export function useConflictPolling(repoPath: string, kind: PausedOperation["kind"]) {
  const [files, setFiles] = useState<string[]>([]);
  // Whether a file list has arrived yet, and whether one ever listed a file.
  const [polled, setPolled] = useState(false);
  const [everListed, setEverListed] = useState(false);
  const [progress, setProgress] = useState<RebaseProgress | null>(null);

  useEffect(() => {
    let alive = true;
    const poll = async () => {
      try {
        const listed = await ipcApi.conflictedFiles(repoPath);
        if (alive) {
          setFiles(listed);
          setPolled(true);
          if (listed.length > 0) setEverListed(true);
        }
      } catch {
        // the next poll tries again
      }
      if (kind !== "rebase") return;
      try {
        const status = await ipcApi.rebaseStatus(repoPath);
        if (alive) setProgress(status.inProgress ? { current: status.current, total: status.total } : null);
      } catch {
        // the next poll tries again
      }
    };
    void poll();
    const timer = setInterval(() => void poll(), conflictPollMs);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [repoPath, kind]);

  return { files, progress, polled, everListed };
}
