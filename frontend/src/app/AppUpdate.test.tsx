import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import App from "./App";

const found = { rid: 3, version: "0.4.0", currentVersion: "0.3.2", body: "faster graph" };

function backEnd(over: Record<string, (args: InvokeArgs) => unknown>) {
  const calls: string[] = [];
  const handlers: Record<string, (args: InvokeArgs) => unknown> = {
    "plugin:updater|check": () => found,
    "plugin:app|version": () => "0.3.2",
    check_git_available: () => ({ available: true, version: "git version 2.39" }),
    open_repo: ({ path }) => ({ name: "demo", path, current_branch: "main" }),
    commit_graph: () => ({ lane_count: 0, has_more: false, commits: [], edges: [] }),
    status: () => [],
    list_branches: () => [{ name: "main", is_current: true, upstream: null, ahead: 0, behind: 0 }],
    list_stashes: () => [],
    check_git_identity: () => ({ name: "ann", email: "ann@example.com" }),
    check_tour_offered: () => true,
    ...over,
  };
  setInvokeForTests(async (cmd, args = {}) => {
    calls.push(cmd);
    const handler = handlers[cmd];
    if (!handler) throw `command ${cmd} not found`;
    return handler(args);
  });
  return calls;
}

afterEach(() => setInvokeForTests(null));

describe("App and the self-update", () => {
  it("starts the silent check before the git check and offers a found update on the open screen", async () => {
    const calls = backEnd({});
    render(<App />);
    expect(await screen.findByRole("dialog", { name: "update available" })).toBeInTheDocument();
    expect(calls.slice(0, 2)).toEqual(["plugin:updater|check", "check_git_available"]);
  });

  it("does not offer the update on the git-missing screen", async () => {
    backEnd({ check_git_available: () => ({ available: false, version: null }) });
    render(<App />);
    await screen.findByRole("button", { name: "i installed it, check again" });
    expect(screen.queryByRole("dialog", { name: "update available" })).toBeNull();
  });

  it("puts the version badge in the repository header; a dismissed offer reopens from it", async () => {
    backEnd({});
    render(<App />);
    fireEvent.click(await screen.findByRole("button", { name: "later" }));
    fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
    fireEvent.change(screen.getByLabelText("repository path"), { target: { value: "/work/demo" } });
    fireEvent.click(screen.getByRole("button", { name: "open" }));
    const badge = await screen.findByTitle("vostrel 0.3.2 - update available, click to view");
    expect(screen.queryByRole("dialog", { name: "update available" })).toBeNull();
    fireEvent.click(badge);
    await waitFor(() => expect(screen.getByRole("dialog", { name: "update available" })).toBeInTheDocument());
  });
});
