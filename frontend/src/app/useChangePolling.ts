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
// 1500 ms; the first answer for a repository is only remembered, a different
// later one reloads (again at the next turn when that reload failed). Armed afresh whenever the repo record changes; for the
// same repository the last answer stays the baseline, so a change made while
// the polling re-arms (after a reload renamed the branch) is not taken as the
// new normal and left unshown.
export function useChangePolling({ repo, busyRef, refreshRef }: ChangePollingInput) {
  const last = useRef<{ path: string; fingerprint: string } | null>(null);
  useEffect(() => {
    if (!repo) return;
    const path = repo.path;
    let baseline: string | null = last.current?.path === path ? last.current.fingerprint : null;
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
      last.current = { path, fingerprint: answer };
      if (baseline === null) {
        baseline = answer;
        return;
      }
      if (answer === baseline) return;
      const before = baseline;
      baseline = answer;
      // An operation that started meanwhile reloads when it ends.
      if (busyRef.current !== null) return;
      refreshRef.current(path).catch(() => {
        // Not shown yet: the next turn tries again, unless newer news came.
        if (baseline === answer) baseline = before;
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
