import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { backEnd as fakeBackEnd, type Handler } from "../bridge/fakeBackEnd";
import { setInvokeForTests } from "../bridge/invoke";
import { wireSuccess } from "../bridge/testRecords";
import App from "./App";

function backEnd(over: Record<string, Handler>) {
  return fakeBackEnd({
    check_git_available: () => ({ available: true, version: "git version 2.39" }),
    open_repo: ({ path }) => ({ name: "demo", path, current_branch: "main" }),
    commit_graph: () => ({ lane_count: 0, has_more: false, commits: [], edges: [] }),
    status: () => [],
    list_branches: () => [{ name: "main", is_current: true, upstream: "origin/main", ahead: 0, behind: 0 }],
    list_stashes: () => [],
    check_git_identity: () => ({ name: "ann", email: "ann@example.com" }),
    check_tour_offered: () => true,
    ...over,
  });
}

async function openDemo() {
  render(<App />);
  fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
  fireEvent.change(screen.getByLabelText("repository path"), { target: { value: "/work/demo" } });
  fireEvent.click(screen.getByRole("button", { name: "open" }));
  await screen.findByRole("navigation", { name: "commands" });
}

describe("App's remote operations", () => {
  beforeEach(() => window.localStorage.clear());
  afterEach(() => setInvokeForTests(null));

  it("a push refused over commits the branch no longer has offers the force push, naming the commits it removes, and runs it on confirm leased on the shown upstream", async () => {
    const shown = "a".repeat(40);
    const calls = backEnd({
      commit_graph: () => ({
        lane_count: 1,
        has_more: false,
        commits: [
          { hash: "b".repeat(40), parents: [], author: "a", date: "now", message: "m", refs: ["HEAD -> main"], lane: 0, row: 0, on_remote: false },
          { hash: shown, parents: [], author: "a", date: "now", message: "m", refs: ["origin/main"], lane: 0, row: 1, on_remote: true },
        ],
        edges: [],
      }),
      push: () => ({
        ...wireSuccess,
        success: false,
        non_fast_forward: true,
        data: {
          remote: "origin/main",
          rewound: true,
          remoteOnly: [{ hash: "c".repeat(40), subject: "colleague's fix", author: "Mia Mate" }],
        },
        command: "git push",
      }),
      force_push: () => ({ ...wireSuccess, data: { after: "b", before: "a", remote: "origin/main" } }),
    });
    await openDemo();
    fireEvent.click(screen.getByRole("button", { name: "push" }));
    const dialog = await screen.findByRole("dialog", { name: "force push instead?" });
    expect(dialog).toHaveTextContent(
      "origin/main has commits your branch no longer has - a normal push can't work here, and pulling would just " +
        "bring them back. force-pushing makes origin/main match your branch exactly, which removes this commit from it:" +
        "ccccccc colleague's fix (Mia Mate)" +
        "anyone else who has those commits will need to reset their own copy too. continue?",
    );
    const removed = within(dialog).getByRole("list", { name: "commits the force push removes" });
    expect(within(removed).getAllByRole("listitem").map((e) => e.textContent)).toEqual(["ccccccc colleague's fix (Mia Mate)"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "force push" }));
    await waitFor(() => expect(calls.find((c) => c[0] === "force_push")?.[1]).toEqual({ repoPath: "/work/demo", expectedHash: shown }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("the sidebar's stash opens the dialog and stashes the chosen files", async () => {
    const calls = backEnd({
      status: () => [
        { path: "a.txt", staged: false, status_label: "modified" },
        { path: "b.txt", staged: false, status_label: "modified" },
      ],
      stash: () => wireSuccess,
    });
    await openDemo();
    fireEvent.click(screen.getByRole("button", { name: "stash" }));
    const dialog = await screen.findByRole("dialog", { name: "set changes aside" });
    fireEvent.click(within(dialog).getByRole("checkbox", { name: /b\.txt/ }));
    fireEvent.click(within(dialog).getByRole("button", { name: "stash 1 file" }));
    await waitFor(() => expect(calls.find((c) => c[0] === "stash")?.[1]).toEqual({ repoPath: "/work/demo", message: "", paths: ["a.txt"], includeUntracked: false }));
  });

  it("dropping from the stash tab asks first and drops on confirm", async () => {
    const calls = backEnd({
      list_stashes: () => [{ stash_ref: "stash@{0}", message: "On main: wip", branch: "main", date: "now", hash: "c0" }],
      drop_stash: () => ({ ...wireSuccess, data: { stashRef: "stash@{0}" } }),
    });
    await openDemo();
    fireEvent.click(screen.getByRole("tab", { name: "stash" }));
    fireEvent.click(await screen.findByRole("button", { name: "drop" }));
    const dialog = await screen.findByRole("dialog", { name: "drop this stash?" });
    expect(dialog).toHaveTextContent('this deletes "On main: wip" for good. unless you applied it and kept its changes, they can\'t be brought back.');
    fireEvent.click(within(dialog).getByRole("button", { name: "cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(calls.map((c) => c[0])).not.toContain("drop_stash");

    fireEvent.click(screen.getByRole("button", { name: "drop" }));
    fireEvent.click(within(await screen.findByRole("dialog")).getByRole("button", { name: "drop stash" }));
    await waitFor(() => expect(calls.find((c) => c[0] === "drop_stash")?.[1]).toEqual({ repoPath: "/work/demo", stashRef: "stash@{0}", stashHash: "c0" }));
  });
});
