import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RunningNotice } from "./RunningNotice";
import { RunningTime } from "./RunningTime";
import { RunningSinceContext, runningTimeText } from "./runningTimeText";

describe("runningTimeText", () => {
  it("says nothing for the first seconds, then seconds, then minutes", () => {
    const cases: [number, string | null][] = [
      [0, null],
      [2.99, null],
      [3, "3 s"],
      [59.5, "59 s"],
      [60, "1 min 00 s"],
      [125, "2 min 05 s"],
      [600, "10 min 00 s"],
    ];
    for (const [seconds, text] of cases) expect(runningTimeText(seconds), String(seconds)).toBe(text);
  });
});

// A busy button and the notice under one running operation (none when null).
const withRunningSince = (since: number | null) => (
  <RunningSinceContext.Provider value={since}>
    <button type="button">
      working…
      <RunningTime />
    </button>
    <RunningNotice />
  </RunningSinceContext.Provider>
);

describe("the running operation's time", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("appears after a few seconds, counts each second, and goes with the operation", () => {
    const since = Date.now();
    const { rerender } = render(withRunningSince(since));
    expect(screen.getByRole("button").textContent).toBe("working…");
    expect(screen.queryByRole("status")).toBeNull();
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.getByRole("button").textContent).toBe("working… · 3 s");
    expect(screen.getByRole("status").textContent).toBe("still running · 3 s");
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.getByRole("status").textContent).toBe("still running · 4 s");

    rerender(withRunningSince(null));
    expect(screen.getByRole("button").textContent).toBe("working…");
    expect(screen.queryByRole("status")).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });
});
