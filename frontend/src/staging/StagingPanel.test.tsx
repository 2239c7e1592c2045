import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { FileStatus } from "../bridge/types";
import { StagingPanel, type StagingPanelProps } from "./StagingPanel";

const files: FileStatus[] = [
  { path: "src/a.ts", staged: true, statusLabel: "staged" },
  { path: "src/b.ts", staged: true, statusLabel: "modified (+ more unstaged)" },
  { path: "notes.txt", staged: false, statusLabel: "untracked" },
];

function renderPanel(overrides: Partial<StagingPanelProps> = {}) {
  const props: StagingPanelProps = {
    files,
    onToggle: vi.fn(),
    onOpenFile: vi.fn(),
    message: "",
    onMessageChange: vi.fn(),
    onCommit: vi.fn(),
    busy: false,
    ...overrides,
  };
  render(<StagingPanel {...props} />);
  return props;
}

const commitButton = () => screen.getByRole("button", { name: /^commit/ });
const row = (path: string) => screen.getByText(path).closest("[role=listitem]") as HTMLElement;

describe("StagingPanel", () => {
  it("shows the clean-tree box and a disabled bare button without changes", () => {
    renderPanel({ files: [], message: "something" });
    expect(screen.getByText("no changed files, your working directory is clean.")).toBeInTheDocument();
    expect(commitButton().textContent).toBe("commit ");
    expect(commitButton()).toBeDisabled();
  });

  it("lists the files in order with their labels and checks the staged ones", () => {
    renderPanel();
    const rows = screen.getAllByRole("listitem");
    expect(rows.map((r) => r.dataset.path)).toEqual(["src/a.ts", "src/b.ts", "notes.txt"]);
    expect(screen.getByLabelText("stage src/a.ts")).toBeChecked();
    expect(screen.getByLabelText("stage notes.txt")).not.toBeChecked();
    // Partly staged: neither checked nor unchecked.
    const partly = screen.getByLabelText<HTMLInputElement>("stage src/b.ts");
    expect(partly.indeterminate).toBe(true);
    expect(partly).toBePartiallyChecked();
    expect(screen.getByLabelText<HTMLInputElement>("stage src/a.ts").indeterminate).toBe(false);
    expect(row("src/b.ts")).toHaveTextContent("modified (+ more unstaged)");
    expect(commitButton()).toHaveTextContent("commit 2 files");
  });

  it("counts one staged file in the singular", () => {
    renderPanel({ files: [files[0], files[2]], message: "m" });
    expect(commitButton()).toHaveTextContent("commit 1 file");
  });

  it("keeps the button disabled for a blank message", async () => {
    const blank = renderPanel({ message: "  \n " });
    expect(commitButton()).toBeDisabled();
    await userEvent.click(commitButton());
    expect(blank.onCommit).not.toHaveBeenCalled();
  });

  it("commits and reports each edit of the message", async () => {
    const props = renderPanel({ message: "fix" });
    await userEvent.type(screen.getByPlaceholderText("commit message"), "!");
    expect(props.onMessageChange).toHaveBeenCalledWith("fix!");
    await userEvent.click(commitButton());
    expect(props.onCommit).toHaveBeenCalledTimes(1);
  });

  it("toggles a file through its checkbox without opening it, and opens it from the row", async () => {
    const props = renderPanel();
    await userEvent.click(screen.getByLabelText("stage src/b.ts"));
    expect(props.onToggle).toHaveBeenCalledWith(files[1]);
    expect(props.onOpenFile).not.toHaveBeenCalled();
    await userEvent.click(screen.getByText("notes.txt"));
    expect(props.onOpenFile).toHaveBeenCalledWith(files[2]);
  });

  it("while a commit runs disables the checkboxes, message and button, but a row still opens", async () => {
    const props = renderPanel({ busy: true, message: "fix" });
    for (const f of files) expect(screen.getByLabelText(`stage ${f.path}`)).toBeDisabled();
    expect(screen.getByPlaceholderText("commit message")).toBeDisabled();
    expect(commitButton()).toBeDisabled();
    await userEvent.click(screen.getByText("src/a.ts"));
    expect(props.onOpenFile).toHaveBeenCalledWith(files[0]);
  });

  it("discards only after confirmation, and not for a wholly staged file", async () => {
    const onDiscard = vi.fn().mockResolvedValue(undefined);
    const props = renderPanel({ onDiscard });
    expect(screen.queryByLabelText("discard src/a.ts")).toBeNull();
    await userEvent.click(screen.getByLabelText("discard notes.txt"));
    expect(props.onOpenFile).not.toHaveBeenCalled();
    expect(screen.getByText("discard for good?")).toBeInTheDocument();
    expect(screen.getByText(`this throws away every unstaged change in "notes.txt". it can't be brought back.`)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "cancel" }));
    expect(onDiscard).not.toHaveBeenCalled();

    await userEvent.click(screen.getByLabelText("discard notes.txt"));
    await userEvent.click(screen.getByRole("button", { name: "discard" }));
    expect(onDiscard).toHaveBeenCalledWith(files[2]);
    await waitFor(() => expect(screen.queryByText("discard for good?")).toBeNull());
  });

  it("shows why a discard failed", async () => {
    const onDiscard = vi.fn().mockRejectedValue("couldn't remove dir/: Is a directory (os error 21)");
    renderPanel({ onDiscard });
    await userEvent.click(screen.getByLabelText("discard notes.txt"));
    await userEvent.click(screen.getByRole("button", { name: "discard" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("couldn't remove dir/: Is a directory (os error 21)");
  });
});
