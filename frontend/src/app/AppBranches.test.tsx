import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { backEnd, type Handler } from "../bridge/fakeBackEnd";
import App from "./App";

const branch = (name: string, current = false) => ({ name, is_current: current, upstream: null, ahead: 0, behind: 0 });
const result = (command: string, data: object) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data,
  command,
});

function handlers(over: Record<string, Handler> = {}): Record<string, Handler> {
  return {
    check_git_available: () => ({ available: true, version: "git version 2.39" }),
    open_repo: ({ path }) => ({ name: "demo", path, current_branch: "main" }),
    commit_graph: () => ({ lane_count: 0, has_more: false, commits: [], edges: [] }),
    status: () => [],
    list_branches: () => [branch("main", true), branch("topic")],
    list_stashes: () => [],
    check_git_identity: () => ({ name: "ann", email: "ann@example.com" }),
    check_tour_offered: () => true,
    diff_name_status: () => [{ path: "t.txt", status: "added" }],
    ...over,
  };
}

async function openBranchesTab() {
  render(<App />);
  fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
  fireEvent.change(screen.getByLabelText("repository path"), { target: { value: "/work/demo" } });
  fireEvent.click(screen.getByRole("button", { name: "open" }));
  fireEvent.click(await screen.findByRole("tab", { name: "branches" }));
  await screen.findByRole("button", { name: "topic" });
}

describe("App: branches tab and the merge and rebase dialogs", () => {
  beforeEach(() => window.localStorage.clear());
  afterEach(() => setInvokeForTests(null));

  it("switches from the panel and reloads", async () => {
    const calls = backEnd(
      handlers({
        switch_branch: () =>
          result("git checkout topic --", { after: "topic", before: "main", branch: "topic", carriedOverUncommitted: 0 }),
      }),
    );
    await openBranchesTab();
    const loadsBefore = calls.filter(([c]) => c === "list_branches").length;
    fireEvent.click(screen.getByRole("button", { name: "topic" }));
    await waitFor(() => expect(calls.filter(([c]) => c === "list_branches").length).toBe(loadsBefore + 1));
    expect(calls.find(([c]) => c === "switch_branch")![1]).toEqual({ repoPath: "/work/demo", branch: "topic" });
  });

  it("previews a merge with its files, and confirming runs it", async () => {
    const calls = backEnd(
      handlers({
        merge_preview: () => ({ outcome: "conflict", commits: 1, files: ["a.txt"], current_branch: "main" }),
        merge_branch: () =>
          result("git merge --no-edit topic", { after: "b", before: "a", branch: "main", commits: 1, fastForward: false, target: "topic" }),
      }),
    );
    await openBranchesTab();
    fireEvent.click(screen.getByRole("button", { name: "merge" }));
    const dialog = await screen.findByRole("dialog", { name: "merge would conflict" });
    expect(dialog).toHaveTextContent("a.txt");
    expect(calls.find(([c]) => c === "diff_name_status")![1]).toEqual({ repoPath: "/work/demo", range: "HEAD...topic" });
    fireEvent.click(await screen.findByRole("tab", { name: "files (1)" }));
    expect(dialog).toHaveTextContent("t.txt");
    const confirm = screen.getAllByRole("button", { name: "merge" }).find((b) => dialog.contains(b))!;
    fireEvent.click(confirm);
    await waitFor(() => expect(calls.map(([c]) => c)).toContain("merge_branch"));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("warns about pushed commits, shows the count, and labels the running rebase with its progress", async () => {
    let finish!: (v: unknown) => void;
    backEnd(
      handlers({
        rebase_preflight: () => ({
          current_branch: "main",
          target: "topic",
          total_commits: 3,
          already_pushed_count: 2,
          has_upstream: true,
          upstream: "origin/main",
        }),
        rebase_status: () => ({ in_progress: true, current: 2, total: 3 }),
        rebase_branch: () => new Promise((r) => (finish = r)),
      }),
    );
    await openBranchesTab();
    fireEvent.click(screen.getByRole("button", { name: "rebase" }));
    const warning = await screen.findByRole("dialog", { name: "these commits are already on your remote" });
    expect(warning).toHaveTextContent("2 of the 3 commits to replay are already on origin/main.");
    fireEvent.click(screen.getByRole("button", { name: "continue anyway" }));
    const plan = await screen.findByRole("dialog", { name: "rebase this branch?" });
    const confirm = screen.getAllByRole("button", { name: "rebase" }).find((b) => plan.contains(b))!;
    fireEvent.click(confirm);
    expect(await screen.findByText("resolving commit 2 of 3...", {}, { timeout: 3000 })).toBeInTheDocument();
    await act(async () =>
      finish(result("git rebase topic", { after: "b", before: "a", branch: "main", commits: 3, target: "topic" })),
    );
    await waitFor(() => expect(screen.queryByText("resolving commit 2 of 3...")).toBeNull());
  });

  it("a rebase stopped on a conflict leaves the branches tab naming the branch being rebased, from git's state", async () => {
    let paused = false;
    backEnd(
      handlers({
        list_branches: () => [branch("clash"), branch("feat", !paused), branch("main")],
        paused_operation: () =>
          paused ? { kind: "rebase", target: "1a2b3c4", branch: "feat" } : { kind: null, target: "", branch: "" },
        rebase_preflight: () => ({
          current_branch: "feat",
          target: "clash",
          total_commits: 1,
          already_pushed_count: 0,
          has_upstream: false,
          upstream: null,
        }),
        rebase_status: () => ({ in_progress: paused, current: 1, total: 1 }),
        conflicted_files: () => (paused ? ["a.txt"] : []),
        rebase_branch: () => {
          paused = true;
          return {
            ...result("git rebase clash", { branch: "feat", files: ["a.txt"], target: "clash" }),
            success: false,
            conflict: true,
          };
        },
      }),
    );
    render(<App />);
    fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
    fireEvent.change(screen.getByLabelText("repository path"), { target: { value: "/work/demo" } });
    fireEvent.click(screen.getByRole("button", { name: "open" }));
    fireEvent.click(await screen.findByRole("tab", { name: "branches" }));
    await screen.findByRole("button", { name: /^feat\s*current/ });
    fireEvent.click(screen.getByRole("button", { name: "rebase" }));
    const plan = await screen.findByRole("dialog", { name: "rebase this branch?" });
    fireEvent.click(screen.getAllByRole("button", { name: "rebase" }).find((b) => plan.contains(b))!);

    await screen.findByRole("dialog", { name: "rebase conflict" });
    const tab = document.querySelector('[data-tour="branches-tab"]')!;
    await waitFor(() =>
      expect(tab).toHaveTextContent(
        "a rebase of feat onto clash is paused. continue or abort it before you start a merge or rebase.",
      ),
    );
    expect(tab.textContent).not.toMatch(/merge into|rebase clash onto/);
  });
});
