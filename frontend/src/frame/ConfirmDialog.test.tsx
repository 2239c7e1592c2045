import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";

function show(busy?: boolean) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  const view = render(
    <ConfirmDialog
      title="drop this stash?"
      message={<span>the changes it held can't be brought back.</span>}
      confirmLabel="drop stash"
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
    />,
  );
  return { onConfirm, onCancel, ...view };
}

describe("ConfirmDialog", () => {
  it("confirms, cancels, and cancels from the backdrop", () => {
    const { onConfirm, onCancel } = show();
    expect(screen.getByRole("heading", { name: "drop this stash?" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "drop stash" }));
    fireEvent.click(screen.getByRole("button", { name: "cancel" }));
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(2);
  });

  it("ignores clicks on the card and its message", () => {
    const { onConfirm, onCancel } = show();
    fireEvent.click(screen.getByRole("dialog"));
    fireEvent.click(screen.getByText("the changes it held can't be brought back."));
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
  });

  it("while busy shows working… and ignores every click, then works again", () => {
    const { onConfirm, onCancel, rerender } = show(true);
    const confirm = screen.getByRole("button", { name: "working…" });
    expect(confirm).toBeDisabled();
    expect(screen.getByRole("button", { name: "cancel" })).toBeDisabled();
    fireEvent.click(confirm);
    fireEvent.click(screen.getByRole("button", { name: "cancel" }));
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();

    rerender(
      <ConfirmDialog title="drop this stash?" message="x" confirmLabel="drop stash" onConfirm={onConfirm} onCancel={onCancel} busy={false} />,
    );
    fireEvent.click(screen.getByRole("button", { name: "drop stash" }));
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});
