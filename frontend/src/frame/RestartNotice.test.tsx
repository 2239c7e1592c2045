import { act, render, screen, waitFor } from "@testing-library/react";
import { MotionGlobalConfig } from "framer-motion";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RestartNotice, restartNoticeText, wasRestarted } from "./RestartNotice";

describe("RestartNotice", () => {
  beforeEach(() => {
    MotionGlobalConfig.skipAnimations = true;
  });
  afterEach(() => {
    MotionGlobalConfig.skipAnimations = false;
    vi.useRealTimers();
    window.history.replaceState(null, "", "/");
  });

  it("tells a restart from the page's address", () => {
    expect(wasRestarted("?restarted=1")).toBe(true);
    expect(wasRestarted("")).toBe(false);
    expect(wasRestarted("?other=1")).toBe(false);
  });

  it("shows briefly after a restart, and forgets it so a later reload is none", async () => {
    vi.useFakeTimers();
    window.history.replaceState(null, "", "/?restarted=1");
    render(<RestartNotice />);
    expect(screen.getByRole("status")).toHaveTextContent(restartNoticeText);
    expect(window.location.search).toBe("");
    act(() => vi.advanceTimersByTime(9000));
    vi.useRealTimers(); // the fade out runs on the animation frames
    await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
  });

  it("shows nothing on an ordinary start", () => {
    render(<RestartNotice />);
    expect(screen.queryByRole("status")).toBeNull();
  });
});
