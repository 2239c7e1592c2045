import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BranchInfo } from "../bridge/types";
import type { PausedOperation } from "../app/operations";
import { BranchesPanel, type BranchesPanelProps } from "./BranchesPanel";
import { pausedIntegrationLine } from "./branchesPanelModel";

const b = (name: string, isCurrent = false, upstream: string | null = null): BranchInfo => ({
  name,
  isCurrent,
  upstream,
  ahead: 0,
  behind: 0,
});

function panel(over: Partial<BranchesPanelProps> = {}) {
  const props: BranchesPanelProps = {
    branches: [b("main", true, "origin/main"), b("feature"), b("fix")],
    onSwitch: vi.fn(),
    onCreate: vi.fn(),
    busy: false,
    onPickMergeTarget: vi.fn(),
    onPickRebaseTarget: vi.fn(),
    mergeBusy: false,
    rebaseBusy: false,
    touring: false,
    paused: null,
    ...over,
  };
  const view = render(<BranchesPanel {...props} />);
  return { props, ...view };
}

const nameField = () => screen.getByLabelText("new branch name");
const createButton = () => screen.getByRole("button", { name: "create & switch" });

describe("BranchesPanel", () => {
  it("lists the branches; only the others can be clicked to switch", () => {
    const { props } = panel();
    const main = screen.getByRole("button", { name: /^main\s*current/ });
    expect(main).toBeDisabled();
    expect(screen.getByText("tracks origin/main")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "feature" }));
    expect(props.onSwitch).toHaveBeenCalledWith("feature");
  });

  it("disables the rows while busy", () => {
    panel({ busy: true });
    expect(screen.getByRole("button", { name: "feature" })).toBeDisabled();
    expect(nameField()).toBeDisabled();
  });

  it("validates the trimmed name and creates from the picked start point", () => {
    const { props } = panel();
    expect(createButton()).toBeDisabled();
    fireEvent.change(nameField(), { target: { value: "two words" } });
    expect(screen.getByRole("alert")).toHaveTextContent("can't contain spaces.");
    expect(createButton()).toBeDisabled();
    fireEvent.change(nameField(), { target: { value: "  topic  " } });
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.change(screen.getByLabelText("starting from"), { target: { value: "fix" } });
    fireEvent.click(createButton());
    expect(props.onCreate).toHaveBeenCalledWith("topic", "fix");
    expect(nameField()).toHaveValue("");
    expect(screen.getByLabelText("starting from")).toHaveValue("main");
  });

  it("submits with Enter only when creation is allowed", () => {
    const { props } = panel();
    fireEvent.change(nameField(), { target: { value: "-x" } });
    fireEvent.keyDown(nameField(), { key: "Enter" });
    expect(props.onCreate).not.toHaveBeenCalled();
    expect(screen.getByRole("alert")).toHaveTextContent("can't start with a dash.");
    fireEvent.change(nameField(), { target: { value: "ok" } });
    fireEvent.keyDown(nameField(), { key: "Enter" });
    expect(props.onCreate).toHaveBeenCalledWith("ok", "main");
  });

  it("hands the picked merge and rebase targets to the flow", () => {
    const { props, container } = panel();
    expect(container.querySelector('[data-tour="branches-tab"]')).not.toBeNull();
    expect(container.querySelector('[data-tour="merge-picker"]')).toHaveTextContent("merge into main");
    expect(container.querySelector('[data-tour="rebase-picker"]')).toHaveTextContent("rebase main onto");
    fireEvent.change(screen.getByLabelText("branch to merge"), { target: { value: "fix" } });
    fireEvent.click(screen.getByRole("button", { name: "merge" }));
    expect(props.onPickMergeTarget).toHaveBeenCalledWith("fix");
    fireEvent.click(screen.getByRole("button", { name: "rebase" }));
    expect(props.onPickRebaseTarget).toHaveBeenCalledWith("feature");
  });

  it("follows the first other branch when the picked one disappears", () => {
    const { props, rerender } = panel();
    fireEvent.change(screen.getByLabelText("branch to merge"), { target: { value: "fix" } });
    rerender(<BranchesPanel {...props} branches={[b("main", true), b("feature")]} />);
    fireEvent.click(screen.getByRole("button", { name: "merge" }));
    expect(props.onPickMergeTarget).toHaveBeenCalledWith("feature");
  });

  it("hides the pickers with one branch, except on the tour", () => {
    const { container, rerender, props } = panel({ branches: [b("main", true)] });
    expect(container.querySelector('[data-tour="merge-picker"]')).toBeNull();
    rerender(<BranchesPanel {...props} touring />);
    expect(screen.getAllByText("no other branches yet")).toHaveLength(2);
    expect(screen.getByRole("button", { name: "merge" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "rebase" })).toBeDisabled();
  });

  it("with a detached HEAD every branch is offered and the titles name HEAD, not a branch", () => {
    const { props, container } = panel({ branches: [b("alpha"), b("beta")] });
    expect(screen.getByRole("button", { name: "alpha" })).toBeEnabled();
    const merge = container.querySelector('[data-tour="merge-picker"]');
    const rebase = container.querySelector('[data-tour="rebase-picker"]');
    expect(merge).toHaveTextContent("merge into the detached HEAD");
    expect(merge).toHaveTextContent("combines another branch's history into the detached HEAD.");
    expect(rebase).toHaveTextContent("rebase the detached HEAD onto");
    fireEvent.click(screen.getByRole("button", { name: "merge" }));
    expect(props.onPickMergeTarget).toHaveBeenCalledWith("alpha");
  });

  it("the pickers' buttons wait while their operation is busy", () => {
    panel({ mergeBusy: true, rebaseBusy: true });
    expect(screen.getByRole("button", { name: "merge" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "rebase" })).toBeDisabled();
  });

  it("while a rebase is paused names the branch being rebased instead of offering the pickers", () => {
    const { container, rerender, props } = panel({
      branches: [b("clash"), b("feat"), b("main")],
      paused: { kind: "rebase", target: "clash", branch: "feat" },
    });
    expect(screen.getByRole("status")).toHaveTextContent(
      "a rebase of feat onto clash is paused. continue or abort it before you start a merge or rebase.",
    );
    expect(container.textContent).not.toMatch(/merge into|rebase clash onto/);
    expect(container.querySelector('[data-tour="merge-picker"]')).toBeNull();
    expect(container.querySelector('[data-tour="rebase-picker"]')).toBeNull();
    expect(screen.queryByRole("button", { name: "merge" })).toBeNull();
    expect(screen.queryByRole("button", { name: "rebase" })).toBeNull();

    rerender(<BranchesPanel {...props} paused={null} branches={[b("clash"), b("feat", true), b("main")]} />);
    expect(screen.queryByRole("status")).toBeNull();
    expect(container.querySelector('[data-tour="merge-picker"]')).toHaveTextContent("merge into feat");
  });
});

describe("pausedIntegrationLine", () => {
  const after = " is paused. continue or abort it before you start a merge or rebase.";
  const branches = [b("clash"), b("feat", true)];
  it.each<[string, PausedOperation | null, BranchInfo[], string]>([
    ["nothing paused", null, branches, ""],
    ["a rebase", { kind: "rebase", target: "clash", branch: "feat" }, [b("clash"), b("feat")], `a rebase of feat onto clash${after}`],
    ["a rebase found by its commit", { kind: "rebase", target: "1a2b3c4", branch: "feat", found: true }, [], `a rebase of feat onto 1a2b3c4${after}`],
    ["a rebase of a detached HEAD", { kind: "rebase", target: "clash" }, [b("clash")], `a rebase onto clash${after}`],
    ["a rebase git names nothing of", { kind: "rebase", target: "" }, [], `a rebase${after}`],
    ["a merge", { kind: "merge", target: "clash" }, branches, `a merge of clash into feat${after}`],
    ["a merge on a detached HEAD", { kind: "merge", target: "clash" }, [b("clash")], `a merge of clash${after}`],
    ["a revert", { kind: "revert", target: "" }, branches, `a revert${after}`],
  ])("%s", (_n, paused, list, line) => {
    expect(pausedIntegrationLine(paused, list)).toBe(line);
  });
});
