import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { FileStatus } from "../bridge/types";
import { StashDialog } from "./StashDialog";

const files = (...paths: string[]): FileStatus[] => paths.map((path) => ({ path, staged: false, statusLabel: "modified" }));

function renderDialog(list: FileStatus[], busy = false) {
  const props = { files: list, busy, onCancel: vi.fn(), onConfirm: vi.fn() };
  render(<StashDialog {...props} />);
  const box = (path: string) => screen.getByRole("checkbox", { name: new RegExp(path.replace(".", "\\.")) });
  const confirm = () => screen.getAllByRole("button").at(-1)!;
  return { props, box, confirm };
}

describe("StashDialog", () => {
  it("starts with every file chosen and reports that as null", () => {
    const { props, confirm } = renderDialog(files("a.txt", "b.txt", "c.txt"));
    expect(screen.getByText("3/3 files selected")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "deselect all" })).toBeInTheDocument();
    expect(confirm()).toHaveTextContent("stash 3 files");
    fireEvent.change(screen.getByLabelText("stash label"), { target: { value: "  wip " } });
    fireEvent.click(confirm());
    expect(props.onConfirm).toHaveBeenCalledWith("  wip ", null);
  });

  it("sends the chosen paths in the order they were checked", () => {
    const { props, box, confirm } = renderDialog(files("a.txt", "b.txt", "c.txt"));
    fireEvent.click(box("a.txt"));
    expect(screen.getByText("2/3 files selected")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "select all" })).toBeInTheDocument();
    expect(confirm()).toHaveTextContent("stash 2 files");
    fireEvent.click(box("b.txt"));
    fireEvent.click(box("b.txt"));
    fireEvent.keyDown(screen.getByLabelText("stash label"), { key: "Enter" });
    expect(props.onConfirm).toHaveBeenCalledWith("", ["c.txt", "b.txt"]);
  });

  it("counts one file without a plural, and offers nothing with none checked", () => {
    const { props, box, confirm } = renderDialog(files("only.txt"));
    expect(screen.getByText("1/1 file selected")).toBeInTheDocument();
    expect(confirm()).toHaveTextContent("stash 1 file");
    fireEvent.click(box("only.txt"));
    expect(confirm()).toBeDisabled();
    fireEvent.keyDown(screen.getByLabelText("stash label"), { key: "Enter" });
    expect(props.onConfirm).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "select all" }));
    expect(confirm()).toBeEnabled();
  });

  it("with no changed files says so and cannot confirm", () => {
    const { confirm } = renderDialog([]);
    expect(screen.getByText("nothing changed right now.")).toBeInTheDocument();
    expect(screen.getByText("0/0 files selected")).toBeInTheDocument();
    expect(confirm()).toBeDisabled();
  });

  it("while busy reads working… and ignores the backdrop", () => {
    const { props, confirm } = renderDialog(files("a.txt"), true);
    expect(confirm()).toHaveTextContent("working…");
    expect(confirm()).toBeDisabled();
    expect(screen.getByLabelText("stash label")).toBeDisabled();
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(props.onCancel).not.toHaveBeenCalled();
  });
});
