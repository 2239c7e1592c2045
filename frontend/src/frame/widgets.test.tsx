import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { AppLogo } from "./AppLogo";
import { BranchStatusPills } from "./BranchStatusPills";
import { LearningModeToggle } from "./LearningModeToggle";
import { TabBar } from "./TabBar";

const branch = { name: "main", isCurrent: true, upstream: "origin/main", ahead: 2, behind: 0 };

describe("TabBar", () => {
  it("shows the four tabs in order with the pill on the active one", () => {
    const { container } = render(<TabBar active="branches" onChange={() => {}} />);
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.textContent)).toEqual(["graph", "commit", "branches", "stash"]);
    expect(screen.getByRole("tab", { name: "branches" })).toContainElement(screen.getByTestId("tab-pill"));
    expect(screen.getByRole("tab", { name: "branches" })).toHaveStyle({ fontWeight: "600" });
    expect(screen.getByRole("tab", { name: "graph" })).toHaveStyle({ fontWeight: "500" });
    expect(container.querySelector('[data-tour="tab-bar"]')).not.toBeNull();
  });

  it("reports the clicked tab, the active one included", () => {
    const onChange = vi.fn();
    render(<TabBar active="graph" onChange={onChange} />);
    fireEvent.click(screen.getByRole("tab", { name: "stash" }));
    fireEvent.click(screen.getByRole("tab", { name: "graph" }));
    expect(onChange.mock.calls).toEqual([["stash"], ["graph"]]);
  });

  it("shows no pill for an unknown key", () => {
    render(<TabBar active="elsewhere" onChange={() => {}} />);
    expect(screen.queryByTestId("tab-pill")).toBeNull();
  });
});

describe("BranchStatusPills", () => {
  it("shows the sync pill and the working-tree pill with their tooltips", () => {
    render(<BranchStatusPills branch={branch} changedFiles={1} />);
    expect(screen.getByText("↑2")).toHaveAttribute("title", "2 commits not pushed to origin/main yet");
    expect(screen.getByText("1 uncommitted")).toHaveAttribute("title", "1 file changed since the last commit");
    expect(screen.queryByText(/↓/)).toBeNull();
    expect(screen.getAllByTestId("pill-dot")).toHaveLength(1);
  });

  it("shows a muted no-upstream pill and a clean pill", () => {
    render(<BranchStatusPills branch={{ ...branch, upstream: null }} changedFiles={0} />);
    expect(screen.getByText("no upstream")).toHaveStyle({ color: "var(--text-muted)" });
    expect(screen.getByText("clean")).toHaveStyle({ color: "var(--text-secondary)" });
  });

  it("draws nothing, anchor included, without a current branch", () => {
    const { container } = render(<BranchStatusPills branch={null} changedFiles={3} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe("LearningModeToggle", () => {
  it.each([
    [true, "learning mode is on, click to turn off", false],
    [false, "learning mode is off, click to turn on", true],
  ])("with value %s shows its tooltip and reports the inverse", (value, title, next) => {
    const onChange = vi.fn();
    render(<LearningModeToggle value={value} onChange={onChange} />);
    const toggle = screen.getByRole("switch");
    expect(toggle).toHaveAttribute("title", title);
    expect(toggle).toHaveAttribute("data-tour", "learning-mode");
    fireEvent.click(toggle);
    expect(onChange).toHaveBeenCalledWith(next);
  });
});

describe("AppLogo", () => {
  it("defines its glow filter only with the glow on", () => {
    const { container, rerender } = render(<AppLogo size={26} />);
    expect(container.querySelector("filter#vostrel-logo-glow")).not.toBeNull();
    expect(screen.getByRole("img", { name: "Vostrel" })).toHaveAttribute("width", "26");
    rerender(<AppLogo size={26} glow={false} />);
    expect(container.querySelector("filter")).toBeNull();
    expect(container.querySelector("g")).not.toHaveAttribute("filter");
  });
});
