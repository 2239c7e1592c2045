import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { GitMissingScreen } from "./GitMissingScreen";
import { gitDownloadUrl } from "./settings";

afterEach(() => setInvokeForTests(null));

describe("GitMissingScreen", () => {
  it("explains, opens the download page and asks to check again", async () => {
    const invoke = vi.fn().mockResolvedValue(null);
    setInvokeForTests(invoke);
    const onRetry = vi.fn();
    render(<GitMissingScreen onRetry={onRetry} />);
    expect(screen.getByRole("heading", { name: "git isn't installed" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "get git" }));
    expect(invoke).toHaveBeenCalledWith("plugin:opener|open_url", { url: gitDownloadUrl });
    expect(onRetry).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "i installed it, check again" }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });
});
