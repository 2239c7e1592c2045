import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../../bridge/invoke";
import type { UpdateRecord } from "./updaterCommands";
import { useUpdater } from "./useUpdater";

const found: UpdateRecord = { rid: 7, version: "0.4.0", currentVersion: "0.3.2", body: "notes" };

type Answer = { ok: true; value: unknown } | { ok: false; error: string };

// A fake back end that answers each command from a queue and records the calls.
function fakeBackEnd(answers: Record<string, Answer[]>) {
  const calls: Array<[string, unknown]> = [];
  setInvokeForTests(async (cmd, args) => {
    calls.push([cmd, args]);
    const next = answers[cmd]?.shift();
    if (!next) throw `no answer for ${cmd}`;
    if (next.ok) return next.value;
    throw next.error;
  });
  return calls;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setInvokeForTests(null);
});

describe("useUpdater", () => {
  it("starts with nothing held", () => {
    fakeBackEnd({});
    const { result } = renderHook(() => useUpdater());
    expect(result.current).toMatchObject({
      update: null,
      dismissed: false,
      checking: false,
      installing: false,
      error: null,
      upToDateFlash: false,
    });
  });

  it("the silent check holds a found update and ignores failures", async () => {
    fakeBackEnd({ "plugin:updater|check": [{ ok: false, error: "could not reach the host" }, { ok: true, value: found }] });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkSilently());
    expect(result.current).toMatchObject({ update: null, error: null, upToDateFlash: false, checking: false });
    await act(async () => result.current.checkSilently());
    expect(result.current.update).toEqual(found);
    expect(result.current.dismissed).toBe(false);
  });

  it.each([
    ["no newer version", { ok: true, value: null } as Answer],
    ["no valid manifest", { ok: false, error: "Could not fetch a valid release JSON from the remote: HTTP status 404" } as Answer],
  ])("a manual check with %s flashes up to date for 2000 ms", async (_name, answer) => {
    fakeBackEnd({ "plugin:updater|check": [answer] });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkNow());
    expect(result.current).toMatchObject({ upToDateFlash: true, error: null, checking: false });
    act(() => vi.advanceTimersByTime(1999));
    expect(result.current.upToDateFlash).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.upToDateFlash).toBe(false);
  });

  it("a network failure of a manual check is an error until the next check", async () => {
    fakeBackEnd({
      "plugin:updater|check": [{ ok: false, error: "could not reach https://x: Connection refused" }, { ok: true, value: null }],
    });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkNow());
    expect(result.current).toMatchObject({ error: "could not reach https://x: Connection refused", upToDateFlash: false });
    await act(async () => result.current.checkNow());
    expect(result.current).toMatchObject({ error: null, upToDateFlash: true });
  });

  it("a manual check sets checking while it runs and ignores a second click", async () => {
    let answer: (v: unknown) => void = () => {};
    let checks = 0;
    setInvokeForTests(() => {
      checks += 1;
      return new Promise((resolve) => (answer = resolve));
    });
    const { result } = renderHook(() => useUpdater());
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.checkNow();
    });
    expect(result.current.checking).toBe(true);
    await act(async () => result.current.checkNow());
    expect(checks).toBe(1);
    await act(async () => {
      answer(found);
      await first;
    });
    expect(result.current).toMatchObject({ checking: false, update: found, dismissed: false });
  });

  it("a found update reopens a dismissed offer; dismiss and reopen touch only the flag", async () => {
    fakeBackEnd({ "plugin:updater|check": [{ ok: true, value: found }, { ok: true, value: found }] });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkSilently());
    act(() => result.current.dismiss());
    expect(result.current).toMatchObject({ dismissed: true, update: found });
    act(() => result.current.reopen());
    expect(result.current.dismissed).toBe(false);
    act(() => result.current.dismiss());
    await act(async () => result.current.checkNow());
    expect(result.current.dismissed).toBe(false);
  });

  it("install downloads, then restarts, and stays installing", async () => {
    const calls = fakeBackEnd({
      "plugin:updater|check": [{ ok: true, value: found }],
      "plugin:updater|download_and_install": [{ ok: true, value: null }],
      "plugin:process|restart": [{ ok: true, value: null }],
    });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkSilently());
    await act(async () => result.current.install());
    expect(calls.map(([cmd]) => cmd)).toEqual([
      "plugin:updater|check",
      "plugin:updater|download_and_install",
      "plugin:process|restart",
    ]);
    expect(calls[1][1]).toEqual({ rid: 7 });
    expect(result.current).toMatchObject({ installing: true, error: null });
  });

  it("a failed installation shows its text, keeps the update and can be tried again", async () => {
    fakeBackEnd({
      "plugin:updater|check": [{ ok: true, value: found }],
      "plugin:updater|download_and_install": [
        { ok: false, error: "the update was not installed: the update's signature does not match its contents" },
        { ok: true, value: null },
      ],
      "plugin:process|restart": [{ ok: false, error: "cannot start /opt/vostrel" }],
    });
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.checkSilently());
    await act(async () => result.current.install());
    expect(result.current).toMatchObject({
      installing: false,
      update: found,
      error: "the update was not installed: the update's signature does not match its contents",
    });
    await act(async () => result.current.install());
    expect(result.current).toMatchObject({ installing: false, error: "cannot start /opt/vostrel" });
  });

  it("install does nothing while no update is held", async () => {
    const calls = fakeBackEnd({});
    const { result } = renderHook(() => useUpdater());
    await act(async () => result.current.install());
    expect(calls).toEqual([]);
    expect(result.current.installing).toBe(false);
  });
});
