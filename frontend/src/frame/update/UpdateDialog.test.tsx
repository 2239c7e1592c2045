import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { UpdateDialog } from "./UpdateDialog";
import type { UpdateRecord } from "./updaterCommands";

const update: UpdateRecord = { rid: 1, version: "0.4.0", currentVersion: "0.3.2", body: "" };

function renderDialog(props: Partial<Parameters<typeof UpdateDialog>[0]> = {}) {
  const onDismiss = vi.fn();
  const onInstall = vi.fn();
  const view = render(
    <UpdateDialog update={update} dismissed={false} installing={false} error={null} onDismiss={onDismiss} onInstall={onInstall} {...props} />,
  );
  return { ...view, onDismiss, onInstall };
}

describe("UpdateDialog", () => {
  it("draws nothing without an update or when dismissed", () => {
    expect(renderDialog({ update: null }).container).toBeEmptyDOMElement();
    expect(renderDialog({ dismissed: true }).container).toBeEmptyDOMElement();
  });

  it("names both versions and leaves out an empty notes box", () => {
    renderDialog();
    expect(screen.getByText("update available")).toBeInTheDocument();
    expect(screen.getByText("vostrel 0.4.0 is out (you're on 0.3.2).")).toBeInTheDocument();
    expect(screen.queryByTestId("release-notes")).toBeNull();
  });

  it("shows release notes as text only", () => {
    const body = "fixed things\n\n<img src=x onerror=alert(1)> <b>bold</b>";
    renderDialog({ update: { ...update, body } });
    const notes = screen.getByTestId("release-notes");
    expect(notes.textContent).toBe(body);
    expect(notes.querySelector("img, b")).toBeNull();
    expect(notes).toHaveStyle({ maxHeight: "160px", whiteSpace: "pre-wrap" });
  });

  it("later and the backdrop dismiss; the confirming button installs", () => {
    const { onDismiss, onInstall } = renderDialog({ error: "the download failed" });
    expect(screen.getByText("the download failed")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("dialog"));
    expect(onDismiss).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText("later"));
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(onDismiss).toHaveBeenCalledTimes(2);
    fireEvent.click(screen.getByText("download & restart"));
    expect(onInstall).toHaveBeenCalledTimes(1);
  });

  it("while installing nothing can be pressed", () => {
    const { onDismiss, onInstall } = renderDialog({ installing: true });
    const confirm = screen.getByText("installing…");
    expect(confirm).toBeDisabled();
    expect(screen.getByText("later")).toBeDisabled();
    fireEvent.click(confirm);
    fireEvent.click(screen.getByText("later"));
    fireEvent.click(screen.getByTestId("dialog-backdrop"));
    expect(onDismiss).not.toHaveBeenCalled();
    expect(onInstall).not.toHaveBeenCalled();
  });
});
