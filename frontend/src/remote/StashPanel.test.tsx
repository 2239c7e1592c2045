import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { StashInfo } from "../bridge/types";
import { StashPanel } from "./StashPanel";

const entries: StashInfo[] = [
  { stashRef: "stash@{0}", message: "On main: wip: auth", branch: "main", date: "2 minutes ago", hash: "c0" },
  { stashRef: "stash@{1}", message: "odd subject", branch: null, date: "3 days ago", hash: "c1" },
];

function renderPanel(stashes: StashInfo[], busy = false) {
  const props = { stashes, busy, onApply: vi.fn(), onPop: vi.fn(), onRequestDrop: vi.fn() };
  render(<StashPanel {...props} />);
  return props;
}

describe("StashPanel", () => {
  it("says so when nothing is stashed, without buttons", () => {
    renderPanel([]);
    expect(screen.getByText("nothing stashed right now")).toBeInTheDocument();
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("lists each entry with its reference, branch when known, and date", () => {
    renderPanel(entries);
    const rows = screen.getAllByRole("listitem");
    expect(within(rows[0]).getByTitle("On main: wip: auth")).toBeInTheDocument();
    expect(rows[0]).toHaveTextContent("stash@{0} · main · 2 minutes ago");
    expect(rows[1]).toHaveTextContent("stash@{1} · 3 days ago");
    expect(screen.getByTestId("stash-list").style.maxHeight).toBe("280px");
  });

  it("hands the entry to apply, pop and drop", () => {
    const props = renderPanel(entries);
    const second = within(screen.getAllByRole("listitem")[1]);
    fireEvent.click(second.getByRole("button", { name: "apply" }));
    fireEvent.click(second.getByRole("button", { name: "pop" }));
    fireEvent.click(second.getByRole("button", { name: "drop" }));
    expect(props.onApply).toHaveBeenCalledWith(entries[1]);
    expect(props.onPop).toHaveBeenCalledWith(entries[1]);
    expect(props.onRequestDrop).toHaveBeenCalledWith(entries[1]);
    expect(second.getByRole("button", { name: "drop" })).toHaveAttribute("title", "delete this stash entry for good");
  });

  it("disables every button at half opacity while anything runs", () => {
    renderPanel(entries, true);
    for (const button of screen.getAllByRole("button")) {
      expect(button).toBeDisabled();
      expect(button.style.opacity).toBe("0.5");
    }
  });
});
