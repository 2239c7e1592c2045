import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../../bridge/invoke";
import { VersionBadge } from "./VersionBadge";

afterEach(() => setInvokeForTests(null));

const idle = { hasUpdate: false, checking: false, upToDateFlash: false, error: null as string | null };

async function renderBadge(props: Partial<typeof idle> = {}, version: string | Error = "0.3.2") {
  setInvokeForTests(async (cmd) => {
    expect(cmd).toBe("plugin:app|version");
    if (version instanceof Error) throw "no version";
    return version;
  });
  const onCheck = vi.fn();
  const onReopen = vi.fn();
  const view = render(<VersionBadge {...idle} {...props} onCheck={onCheck} onReopen={onReopen} />);
  await act(async () => {});
  return { ...view, onCheck, onReopen };
}

describe("VersionBadge", () => {
  it.each([
    ["idle", {}, "click to check for updates"],
    ["an update held", { hasUpdate: true }, "vostrel 0.3.2 - update available, click to view"],
    ["an update held beats an error", { hasUpdate: true, error: "boom" }, "vostrel 0.3.2 - update available, click to view"],
    ["the flash", { upToDateFlash: true }, "you're up to date"],
    ["an error", { error: "could not reach the host" }, "check failed: could not reach the host"],
  ])("tooltip with %s", async (_name, props, tooltip) => {
    await renderBadge(props);
    expect(screen.getByRole("button")).toHaveAttribute("title", tooltip);
  });

  it("shows the version with the beta tag for 0.x and without for 1.x", async () => {
    const { unmount } = await renderBadge();
    expect(screen.getByRole("button")).toHaveTextContent("v0.3.2beta");
    unmount();
    await renderBadge({}, "1.0.0");
    expect(screen.getByRole("button")).toHaveTextContent(/^v1\.0\.0$/);
  });

  it("draws nothing when the version cannot be read", async () => {
    const { container } = await renderBadge({}, new Error("x"));
    expect(container).toBeEmptyDOMElement();
  });

  it("checks when idle, reopens with an update held, and is disabled while checking", async () => {
    const idleBadge = await renderBadge();
    fireEvent.click(screen.getByRole("button"));
    expect(idleBadge.onCheck).toHaveBeenCalledTimes(1);
    idleBadge.unmount();

    const held = await renderBadge({ hasUpdate: true });
    expect(screen.getByTestId("update-dot")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button"));
    expect(held.onReopen).toHaveBeenCalledTimes(1);
    expect(held.onCheck).not.toHaveBeenCalled();
    held.unmount();

    await renderBadge({ hasUpdate: true, checking: true });
    expect(screen.getByRole("button")).toBeDisabled();
    expect(screen.getByRole("button")).toHaveStyle({ opacity: "0.5" });
    expect(screen.queryByTestId("update-dot")).toBeNull();
  });
});
