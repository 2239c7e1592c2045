import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { CommandSidebar, type CommandSidebarProps } from "./CommandSidebar";

function renderSidebar(over: Partial<CommandSidebarProps> = {}) {
  const props: CommandSidebarProps = {
    onRun: vi.fn(),
    onOpenCommit: vi.fn(),
    commitOpen: false,
    busy: null,
    learningMode: true,
    ...over,
  };
  const view = render(<CommandSidebar {...props} />);
  const entry = (label: string) => screen.getByRole("button", { name: label });
  const badge = (label: string) => entry(label).querySelector("[data-testid=command-badge]") as HTMLElement;
  return { props, entry, badge, ...view };
}

const labels = ["pull", "push", "stash", "commit"];

describe("CommandSidebar", () => {
  it("carries the tour anchors and reports clicks", () => {
    const { props, entry, container } = renderSidebar();
    expect([...container.querySelectorAll("[data-tour]")].map((e) => e.getAttribute("data-tour"))).toEqual([
      "command-pull",
      "command-push",
      "command-stash",
      "commit-button",
    ]);
    for (const key of ["pull", "push", "stash"]) fireEvent.click(entry(key));
    fireEvent.click(entry("commit"));
    expect(vi.mocked(props.onRun).mock.calls).toEqual([["pull"], ["push"], ["stash"]]);
    expect(props.onOpenCommit).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["push", "push"],
    ["commit", "commit"],
    ["forcePush", null],
    ["merge", null],
  ])("with busy %s every entry is disabled and only %s spins at full opacity", (busy, running) => {
    const { entry, badge } = renderSidebar({ busy });
    for (const label of labels) {
      expect(entry(label)).toBeDisabled();
      const isRunning = label === running;
      expect(entry(label).querySelector("[data-testid=spinner]") !== null).toBe(isRunning);
      expect(entry(label).style.opacity).toBe(isRunning ? "1" : "0.4");
      expect(badge(label).style.color.startsWith("var(--lane")).toBe(!isRunning);
      if (!isRunning) expect(badge(label).style.background).toContain("6%");
    }
  });

  it("draws the commit entry active while the commit tab is open, with its icon", () => {
    const { entry, badge } = renderSidebar({ commitOpen: true });
    expect(entry("commit")).toBeEnabled();
    expect(entry("commit").querySelector("[data-testid=spinner]")).toBeNull();
    expect(badge("commit").style.background).toContain("linear-gradient");
    expect(entry("commit").style.border).toContain("45%");
    expect(badge("pull").style.background).toContain("12%");
  });

  it("shows one hint at a time on hover, only in learning mode", () => {
    const { container, rerender, props } = renderSidebar();
    const wrapper = (tour: string) => container.querySelector(`[data-tour=${tour}]`) as HTMLElement;
    fireEvent.mouseEnter(wrapper("command-push"));
    expect(screen.getByRole("tooltip")).toHaveTextContent("uploads your commits so the remote matches your branch.");
    fireEvent.mouseLeave(wrapper("command-push"));
    fireEvent.mouseEnter(wrapper("commit-button"));
    expect(screen.getAllByRole("tooltip").at(-1)).toHaveTextContent(
      "review what changed and save the ones you choose as a new point in history.",
    );
    fireEvent.mouseLeave(wrapper("commit-button"));

    rerender(<CommandSidebar {...props} learningMode={false} />);
    fireEvent.mouseEnter(wrapper("command-pull"));
    expect(screen.queryByText("downloads new commits from the remote and merges them into your branch.")).toBeNull();
  });
});
