import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BranchInfo } from "../bridge/types";
import { BranchesPanel, type BranchesPanelProps } from "./BranchesPanel";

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

  it("with a detached HEAD every branch is offered and the first one names the titles", () => {
    const { props, container } = panel({ branches: [b("alpha"), b("beta")] });
    expect(screen.getByRole("button", { name: "alpha" })).toBeEnabled();
    expect(container.querySelector('[data-tour="merge-picker"]')).toHaveTextContent("merge into alpha");
    fireEvent.click(screen.getByRole("button", { name: "merge" }));
    expect(props.onPickMergeTarget).toHaveBeenCalledWith("alpha");
  });

  it("the pickers' buttons wait while their operation is busy", () => {
    panel({ mergeBusy: true, rebaseBusy: true });
    expect(screen.getByRole("button", { name: "merge" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "rebase" })).toBeDisabled();
  });
});
