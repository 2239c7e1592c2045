import { useEffect, useRef } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { RepoInfo } from "../bridge/types";

export const changePollIntervalMs = 1500;

export interface ChangePollingInput {
  repo: RepoInfo | null;
  // The running operation's key; read at every turn, since the timer was armed in an earlier render.
  busyRef: { readonly current: string | null };
  // Reloads the views of a path with the current page size.
  refreshRef: { readonly current: (path: string) => Promise<unknown> };
}

// Reloads the views when the repository changes outside the program: while
// the window has focus and nothing is busy, the fingerprint is read every
// 1500 ms, and an answer that differs from the last one shown reloads (again
// at the next turn when that reload failed). The first answer for a
// repository reloads too: the views were read before it, and a change made in
// between (while operations kept the polling still) would otherwise pass for
// the starting point. Armed afresh whenever the repo record changes; for the
// same repository the last baseline stays, so a change made while the polling
// re-arms (after a reload renamed the branch) is not taken as the new normal.
export function useChangePolling({ repo, busyRef, refreshRef }: ChangePollingInput) {
  const last = useRef<{ path: string; fingerprint: string } | null>(null);
  useEffect(() => {
    if (!repo) return;
    const path = repo.path;
    let baseline: string | null = last.current?.path === path ? last.current.fingerprint : null;
    const setBaseline = (fingerprint: string | null) => {
      baseline = fingerprint;
      last.current = fingerprint === null ? null : { path, fingerprint };
    };
    let timer: ReturnType<typeof setInterval> | null = null;
    let armed = true;
    // Questions are numbered: on a slow machine an answer can take longer
    // than a turn, and an older answer that arrives last is no news.
    let asked = 0;
    let heard = 0;

    async function tick() {
      if (busyRef.current !== null) return;
      const question = ++asked;
      let answer: string;
      try {
        answer = await ipcApi.repoFingerprint(path);
      } catch {
        return;
      }
      if (!armed || question < heard) return;
      heard = question;
      if (answer === baseline) return;
      // An operation started meanwhile, and its reload may have read the
      // repository before this change: the baseline stays, so the first turn
      // after it looks again.
      if (busyRef.current !== null) return;
      const before = baseline;
      setBaseline(answer);
      refreshRef.current(path).catch(() => {
        // Not shown yet: the next turn tries again, unless newer news came.
        if (baseline === answer) setBaseline(before);
      });
    }

    const start = () => {
      if (timer === null) timer = setInterval(() => void tick(), changePollIntervalMs);
    };
    const stop = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
    };
    const onFocus = () => {
      start();
      void tick();
    };

    if (document.hasFocus()) start();
    window.addEventListener("focus", onFocus);
    window.addEventListener("blur", stop);
    return () => {
      armed = false;
      stop();
      window.removeEventListener("focus", onFocus);
      window.removeEventListener("blur", stop);
    };
  }, [repo, busyRef, refreshRef]);
}
