import { fireEvent, render, screen } from "@testing-library/react";
import { createRef } from "react";
import { describe, expect, it, vi } from "vitest";
import { UndoControls } from "./UndoControls";
import type { UndoEntry } from "./undoModel";

const now = Date.now();
const entries: UndoEntry[] = [
  { id: "a", action: { kind: "stash" }, timestampMs: now },
  { id: "b", action: { kind: "switchBranch", targetBranch: "main" }, timestampMs: now - 3 * 3600 * 1000 },
];

function renderControls(over: Partial<Parameters<typeof UndoControls>[0]> = {}) {
  const props = {
    history: entries,
    busy: false,
    touring: false,
    open: false,
    onToggleOpen: vi.fn(),
    onAsk: vi.fn(),
    containerRef: createRef<HTMLDivElement>(),
    ...over,
  };
  return { props, ...render(<UndoControls {...props} />) };
}

describe("UndoControls", () => {
  it("offers the newest entry and counts the history from two entries on", () => {
    const { props } = renderControls();
    const button = screen.getByTestId("undo-button");
    expect(button.textContent).toBe("undo stash");
    expect(button.getAttribute("data-tour")).toBe("undo-button");
    fireEvent.click(button);
    expect(props.onAsk).toHaveBeenCalledWith("a");
    fireEvent.click(screen.getByTitle("show undo history"));
    expect(props.onToggleOpen).toHaveBeenCalled();
    expect(screen.queryByText("undo history")).toBeNull();
  });

  it("lists every entry with its age while open, each with its own undo", () => {
    const { props } = renderControls({ open: true });
    expect(screen.getByText("undo history")).toBeTruthy();
    const rows = screen.getAllByTestId("undo-history-entry");
    expect(rows.map((r) => r.textContent)).toEqual(["undo stashthe newest stash · just nowundo", "undo switchback to main · 3h agoundo"]);
    fireEvent.click(rows[1].querySelector("button")!);
    expect(props.onAsk).toHaveBeenCalledWith("b");
  });

  it("names in each row what it takes back: the branch, the stash or the short hash", () => {
    const guard = { branch: "main", headAfter: "9f8e7d6" };
    const rows: [UndoEntry["action"], string][] = [
      [{ kind: "pull", targetHash: "1a2b3c4", ...guard }, "main back to 1a2b3c4"],
      [{ kind: "push", targetHash: "1a2b3c4", ...guard }, "reverts main to 1a2b3c4"],
      [{ kind: "commit", targetHash: "1a2b3c4", ...guard }, "commit 9f8e7d6 on main"],
      [{ kind: "revert", targetHash: "1a2b3c4", ...guard }, "main back to 1a2b3c4"],
      [{ kind: "reset", targetHash: "1a2b3c4", mode: "hard", ...guard }, "main back to 1a2b3c4"],
      [{ kind: "switchBranch", targetBranch: "side" }, "back to side"],
      [{ kind: "switchBranch", targetBranch: "abcdef0123456789", detached: true }, "back to commit abcdef0"],
      [{ kind: "createBranch", name: "topic", startPoint: "main" }, "deletes topic"],
      [{ kind: "stash", stashHash: "c0ffee1234", message: "On main: login form" }, '"On main: login form"'],
      // stored before the stash's text was kept
      [{ kind: "stash", stashHash: "c0ffee1234" }, "stash c0ffee1"],
    ];
    renderControls({
      open: true,
      history: rows.map(([action], i) => ({ id: String(i), action, timestampMs: now - 5 * 60 * 1000 })),
    });
    expect(screen.getAllByTestId("undo-history-detail").map((d) => d.textContent)).toEqual(
      rows.map(([, subject]) => `${subject} · 5m ago`),
    );
  });

  it("shows nothing without entries, and a disabled hint while the tour runs", () => {
    const { rerender, props } = renderControls({ history: [] });
    expect(screen.queryByTestId("undo-button")).toBeNull();
    rerender(<UndoControls {...props} history={[]} touring />);
    const hint = screen.getByTestId("undo-button") as HTMLButtonElement;
    expect(hint.textContent).toBe("undo last action");
    expect(hint.disabled).toBe(true);
    expect(hint.title).toBe("appears here after an action that can be safely undone");
    expect(screen.queryByTitle("show undo history")).toBeNull();
  });

  it("disables every control while an operation runs", () => {
    renderControls({ busy: true, open: true });
    for (const b of screen.getAllByRole("button")) expect((b as HTMLButtonElement).disabled).toBe(true);
  });

  it("shows its one-line notice until dismissed, but not over the open list", () => {
    const onDismissNotice = vi.fn();
    const { rerender, props } = renderControls({ history: [], notice: "1 undo entry couldn't be used and was left out of the list.", onDismissNotice });
    expect(screen.getByRole("status").textContent).toContain("1 undo entry couldn't be used and was left out of the list.");
    fireEvent.click(screen.getByLabelText("dismiss"));
    expect(onDismissNotice).toHaveBeenCalled();
    rerender(<UndoControls {...props} history={entries} open notice="x" />);
    expect(screen.queryByRole("status")).toBeNull();
  });
});
