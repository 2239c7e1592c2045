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
    expect(props.onConfirm).toHaveBeenCalledWith("  wip ", null, false);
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
    expect(props.onConfirm).toHaveBeenCalledWith("", ["c.txt", "b.txt"], false);
  });

  it("with every file checked, new files among them, asks for the untracked files too", () => {
    const list = [...files("a.txt"), { path: "new.txt", staged: false, statusLabel: "untracked" }];
    const { props, box, confirm } = renderDialog(list);
    fireEvent.click(confirm());
    expect(props.onConfirm).toHaveBeenLastCalledWith("", null, true);
    fireEvent.click(box("a.txt"));
    fireEvent.click(confirm());
    expect(props.onConfirm).toHaveBeenLastCalledWith("", ["new.txt"], false);
  });

  it("follows the file list while open: new files arrive checked, ticks stay as left", () => {
    const onConfirm = vi.fn();
    const view = (list: FileStatus[]) => <StashDialog files={list} busy={false} onCancel={vi.fn()} onConfirm={onConfirm} />;
    const { rerender } = render(view([]));
    expect(screen.getByText("0/0 files selected")).toBeInTheDocument();
    rerender(view(files("a.txt", "b.txt")));
    expect(screen.getByText("2/2 files selected")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("checkbox", { name: /a\.txt/ }));
    rerender(view(files("a.txt", "b.txt", "c.txt")));
    expect(screen.getByRole("checkbox", { name: /a\.txt/ })).not.toBeChecked();
    expect(screen.getByRole("checkbox", { name: /c\.txt/ })).toBeChecked();
    rerender(view(files("a.txt", "c.txt")));
    expect(screen.getByText("1/2 files selected")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "stash 1 file" }));
    expect(onConfirm).toHaveBeenCalledWith("", ["c.txt"], false);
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
