import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import type { RepoInfo } from "../bridge/types";
import { changePollIntervalMs, useChangePolling } from "./useChangePolling";

const repoA: RepoInfo = { name: "demo", path: "/r", currentBranch: "main" };

// A back end whose fingerprint answers come from a queue (the last one repeats).
function fingerprints(...answers: (string | Error)[]) {
  const asked: string[] = [];
  setInvokeForTests(async (cmd, args = {}) => {
    expect(cmd).toBe("repo_fingerprint");
    asked.push(String(args.repoPath));
    const next = answers.length > 1 ? answers.shift()! : answers[0];
    if (next instanceof Error) throw next.message;
    return next;
  });
  return asked;
}

function poll(focused: boolean, repo: RepoInfo | null = repoA) {
  vi.spyOn(document, "hasFocus").mockReturnValue(focused);
  const busyRef = { current: null as string | null };
  const refresh = vi.fn().mockResolvedValue(undefined);
  const refreshRef = { current: refresh };
  const hook = renderHook(({ r }) => useChangePolling({ repo: r, busyRef, refreshRef }), { initialProps: { r: repo } });
  return { hook, busyRef, refresh };
}

const turns = (n = 1) => act(() => vi.advanceTimersByTimeAsync(changePollIntervalMs * n));
const windowEvent = (type: "focus" | "blur") => act(async () => void window.dispatchEvent(new Event(type)));

describe("useChangePolling", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    setInvokeForTests(null);
  });

  it("reloads at the first answer, ignores equal ones and reloads on a change", async () => {
    const asked = fingerprints("a", "a", "b", "b");
    const { refresh } = poll(true);
    await turns(); // the views were read before "a": a change in between shows
    expect(refresh).toHaveBeenCalledTimes(1);
    await turns();
    expect(asked).toEqual(["/r", "/r"]);
    expect(refresh).toHaveBeenCalledTimes(1);
    await turns();
    expect(refresh).toHaveBeenCalledTimes(2);
    expect(refresh).toHaveBeenCalledWith("/r");
    await turns(); // "b" is the baseline now
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("takes an answer that arrives after a newer one for no news", async () => {
    const answers: ((value: string) => void)[] = [];
    setInvokeForTests(() => new Promise((r) => answers.push(r)));
    const { refresh } = poll(true);
    await turns();
    await act(async () => answers[0]("a")); // baseline
    await turns(2); // two questions out
    await act(async () => answers[2]("b"));
    expect(refresh).toHaveBeenCalledTimes(2);
    await act(async () => answers[1]("a")); // older than "b"
    expect(refresh).toHaveBeenCalledTimes(2);
    await turns();
    await act(async () => answers[3]("b"));
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("looks again after an operation that was running when a change came in", async () => {
    const answers: ((value: string) => void)[] = [];
    setInvokeForTests(() => new Promise((r) => answers.push(r)));
    const { busyRef, refresh } = poll(true);
    await turns();
    await act(async () => answers[0]("a")); // baseline
    await turns(); // asked while nothing is busy
    busyRef.current = "commit";
    await act(async () => answers[1]("b")); // its reload may have read before "b"
    expect(refresh).toHaveBeenCalledTimes(1);
    busyRef.current = null;
    await turns();
    await act(async () => answers[2]("b"));
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("tries a failed reload again at the next turn", async () => {
    fingerprints("a", "b");
    const { refresh } = poll(true);
    refresh.mockResolvedValueOnce(undefined).mockRejectedValueOnce("failed to run git: busy");
    await turns(2);
    expect(refresh).toHaveBeenCalledTimes(2);
    await turns();
    expect(refresh).toHaveBeenCalledTimes(3);
    await turns(2); // shown now: "b" is the baseline
    expect(refresh).toHaveBeenCalledTimes(3);
  });

  it("never polls while the window has no focus", async () => {
    const asked = fingerprints("a");
    poll(false);
    await turns(10);
    expect(asked).toEqual([]);
  });

  it("polls at once on focus, then every period, and stops on blur", async () => {
    const asked = fingerprints("a");
    poll(false);
    await windowEvent("focus");
    expect(asked).toHaveLength(1);
    await turns(2);
    expect(asked).toHaveLength(3);
    await windowEvent("blur");
    await turns(5);
    expect(asked).toHaveLength(3);
    await windowEvent("focus");
    await windowEvent("focus"); // a second focus does not start a second timer
    await turns();
    expect(asked).toHaveLength(6);
  });

  it("skips its turns while busy and does not reload when an operation started meanwhile", async () => {
    let release!: (v: string) => void;
    const asked: string[] = [];
    const answers = ["a"];
    setInvokeForTests((_cmd, args = {}) => {
      asked.push(String(args.repoPath));
      if (answers.length) return Promise.resolve(answers.shift());
      return new Promise((r) => (release = r));
    });
    const { busyRef, refresh } = poll(true);
    await turns(); // baseline "a"
    busyRef.current = "commit";
    await turns(3);
    expect(asked).toHaveLength(1);
    busyRef.current = null;
    await turns(); // in flight
    busyRef.current = "pull";
    await act(async () => release("b"));
    expect(refresh).toHaveBeenCalledTimes(1); // the first answer's reload only
    busyRef.current = null;
  });

  it("ignores a rejected fingerprint", async () => {
    fingerprints("a", new Error("failed to run git: gone"), "a", "b");
    const { refresh } = poll(true);
    await turns(3);
    expect(refresh).toHaveBeenCalledTimes(1);
    await turns();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("re-arms when the repo record changes, keeping the baseline of the same repository, and stops without one", async () => {
    const asked = fingerprints("a", "b", "c");
    const { hook, refresh } = poll(true);
    await turns(); // baseline "a"
    hook.rerender({ r: { ...repoA, currentBranch: "feature" } });
    await turns(); // "b" differs from "a": a change made around the re-arm still shows
    expect(refresh).toHaveBeenCalledTimes(2);
    hook.rerender({ r: null });
    await turns(3);
    await windowEvent("focus");
    expect(asked).toHaveLength(2);
  });

  it("compares another repository's answers only with its own", async () => {
    fingerprints("a", "b", "b");
    const { hook, refresh } = poll(true);
    await turns(); // baseline "a" of the first repository
    hook.rerender({ r: { ...repoA, path: "/elsewhere" } });
    await turns(); // the other repository's first answer
    expect(refresh).toHaveBeenLastCalledWith("/elsewhere");
    await turns();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("keeps one timer across renders that keep the record", async () => {
    const asked = fingerprints("a");
    const { hook } = poll(true);
    hook.rerender({ r: repoA });
    hook.rerender({ r: repoA });
    await turns(2);
    expect(asked).toHaveLength(2);
  });
});
