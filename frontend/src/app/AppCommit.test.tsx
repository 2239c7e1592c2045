import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { backEnd, type Handler } from "../bridge/fakeBackEnd";
import App from "./App";

const headGraph = (hash: string) => ({
  lane_count: 1,
  has_more: false,
  commits: [{ hash, parents: [], author: "a", date: "now", message: "m", refs: ["HEAD -> main"], lane: 0, row: 0, on_remote: false }],
  edges: [],
});

const result = (over: object) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: {},
  command: "git commit -m fix",
  ...over,
});

let files: { path: string; staged: boolean; status_label: string }[];

function handlers(over: Record<string, Handler> = {}): Record<string, Handler> {
  return {
    check_git_available: () => ({ available: true, version: "git version 2.39" }),
    open_repo: ({ path }) => ({ name: "demo", path, current_branch: "main" }),
    commit_graph: () => headGraph("aaaaaaa1"),
    status: () => files,
    list_branches: () => [{ name: "main", is_current: true, upstream: null, ahead: 0, behind: 0 }],
    list_stashes: () => [],
    check_git_identity: () => ({ name: "ann", email: "ann@example.com" }),
    check_tour_offered: () => true,
    mark_tour_offered: () => null,
    repo_fingerprint: () => "same",
    ...over,
  };
}

async function openCommitTab() {
  render(<App />);
  fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
  fireEvent.change(screen.getByLabelText("repository path"), { target: { value: "/work/demo" } });
  fireEvent.click(screen.getByRole("button", { name: "open" }));
  fireEvent.click(await screen.findByRole("tab", { name: /commit/ }));
  await screen.findByText("staging area");
}

// The staging panel's own button; the command sidebar has a commit entry too.
const commitButton = () =>
  within(document.querySelector<HTMLElement>('[data-tour="staging"]')!).getByRole("button", { name: /^commit/ });
const messageBox = () => screen.getByPlaceholderText("commit message");
const selectedTab = () => screen.getAllByRole("tab").find((t) => t.getAttribute("aria-selected") === "true")?.textContent;

describe("App: commit and staging", () => {
  beforeEach(() => {
    window.localStorage.clear();
    files = [
      { path: "a.txt", staged: true, status_label: "staged" },
      { path: "b.txt", staged: false, status_label: "modified" },
    ];
  });
  afterEach(() => {
    setInvokeForTests(null);
    vi.restoreAllMocks();
  });

  it("commits the message as typed, explains it, empties the box, shows the graph and reloads", async () => {
    const calls = backEnd(
      handlers({
        commit: () => {
          files = [{ path: "b.txt", staged: false, status_label: "modified" }];
          return result({ data: { after: "bbbbbbb", before: "1 file staged", beforeHead: "aaaaaaa", branch: "main", files: 1 } });
        },
        commit_graph: () => headGraph(calls.some((c) => c[0] === "commit") ? "bbbbbbb2" : "aaaaaaa1"),
      }),
    );
    await openCommitTab();
    fireEvent.change(messageBox(), { target: { value: "  fix it \n" } });
    const loadsBefore = calls.filter((c) => c[0] === "commit_graph").length;
    fireEvent.click(commitButton());
    await waitFor(() => expect(selectedTab()).toMatch(/graph/));
    expect(calls.find((c) => c[0] === "commit")![1]).toEqual({ repoPath: "/work/demo", message: "  fix it \n" });
    await waitFor(() => expect(calls.filter((c) => c[0] === "commit_graph").length).toBe(loadsBefore + 1));
    expect(await screen.findByText("committed 1 file to main.")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("tab", { name: /commit/ }));
    expect(messageBox()).toHaveValue("");
    expect(commitButton().textContent).toBe("commit ");
  });

  it("keeps the message and the tab after a failed commit, and still reloads", async () => {
    const calls = backEnd(handlers({ commit: () => result({ success: false, raw_stderr: "hook said no" }) }));
    await openCommitTab();
    fireEvent.change(messageBox(), { target: { value: "fix" } });
    fireEvent.click(commitButton());
    expect(await screen.findByText("hook said no")).toBeInTheDocument();
    expect(selectedTab()).toMatch(/commit/);
    expect(messageBox()).toHaveValue("fix");
    await waitFor(() => expect(calls.filter((c) => c[0] === "commit_graph")).toHaveLength(2));
    expect(commitButton()).toBeEnabled();
  });

  it("disables the panel while the commit runs and clears the busy state after a rejection", async () => {
    let reject!: (e: unknown) => void;
    backEnd(handlers({ commit: () => new Promise((_r, j) => (reject = j)) }));
    await openCommitTab();
    fireEvent.change(messageBox(), { target: { value: "fix" } });
    fireEvent.click(commitButton());
    await waitFor(() => expect(messageBox()).toBeDisabled());
    expect(screen.getByLabelText("stage a.txt")).toBeDisabled();
    await act(async () => reject("failed to run git: gone"));
    await waitFor(() => expect(messageBox()).toBeEnabled());
    expect(messageBox()).toHaveValue("fix");
  });

  it("with the learning mode off shows a failure's sentence in a notice until dismissed or the next operation", async () => {
    window.localStorage.setItem("vostrel:learningMode", "false");
    let n = 0;
    backEnd(handlers({ commit: () => result({ success: false, raw_stderr: `refused ${++n}` }) }));
    await openCommitTab();
    expect(screen.queryByRole("complementary", { name: "what happened" })).toBeNull();
    fireEvent.change(messageBox(), { target: { value: "fix" } });
    fireEvent.click(commitButton());
    const notice = await screen.findByRole("alert", { name: "operation failed" });
    expect(notice).toHaveTextContent("refused 1");
    fireEvent.click(within(notice).getByRole("button", { name: "dismiss" }));
    await waitFor(() => expect(screen.queryByRole("alert", { name: "operation failed" })).toBeNull());

    fireEvent.click(commitButton());
    expect(await screen.findByRole("alert", { name: "operation failed" })).toHaveTextContent("refused 2");
    fireEvent.click(commitButton());
    await waitFor(() => expect(screen.getByRole("alert", { name: "operation failed" })).toHaveTextContent("refused 3"));
  });

  it("shows no notice while the learning mode is on", async () => {
    backEnd(handlers({ commit: () => result({ success: false, raw_stderr: "refused" }) }));
    await openCommitTab();
    fireEvent.change(messageBox(), { target: { value: "fix" } });
    fireEvent.click(commitButton());
    await screen.findAllByText("refused");
    expect(screen.queryByRole("alert", { name: "operation failed" })).toBeNull();
  });

  it("toggles a file and reads the status again, without a busy key or an explanation", async () => {
    const calls = backEnd(
      handlers({
        stage_file: () => {
          files = files.map((f) => ({ ...f, staged: true, status_label: "staged" }));
          return null;
        },
        unstage_file: () => null,
      }),
    );
    await openCommitTab();
    fireEvent.click(screen.getByLabelText("stage b.txt"));
    await waitFor(() => expect(screen.getByLabelText("stage b.txt")).toBeChecked());
    expect(calls.find((c) => c[0] === "stage_file")![1]).toEqual({ repoPath: "/work/demo", path: "b.txt" });
    expect(commitButton()).toHaveTextContent("commit 2 files");
    fireEvent.click(screen.getByLabelText("stage a.txt"));
    await waitFor(() => expect(calls.map((c) => c[0])).toContain("unstage_file"));
    expect(calls.find((c) => c[0] === "unstage_file")![1]).toEqual({ repoPath: "/work/demo", path: "a.txt" });
    expect(calls.filter((c) => c[0] === "commit_graph")).toHaveLength(1);
  });

  it("stages the rest of a partly staged file from its mixed checkbox", async () => {
    files = [{ path: "a.txt", staged: true, status_label: "modified (+ more unstaged)" }];
    const calls = backEnd(
      handlers({
        stage_file: () => {
          files = [{ path: "a.txt", staged: true, status_label: "staged" }];
          return null;
        },
        unstage_file: () => null,
      }),
    );
    await openCommitTab();
    const box = screen.getByLabelText<HTMLInputElement>("stage a.txt");
    expect(box.indeterminate).toBe(true);
    fireEvent.click(box);
    await waitFor(() => expect(screen.getByLabelText("stage a.txt")).toBeChecked());
    expect(screen.getByLabelText<HTMLInputElement>("stage a.txt").indeterminate).toBe(false);
    expect(calls.find((c) => c[0] === "stage_file")![1]).toEqual({ repoPath: "/work/demo", path: "a.txt" });
    expect(calls.map((c) => c[0])).not.toContain("unstage_file");
  });

  it("discards a file after confirmation and reads the status again", async () => {
    const calls = backEnd(
      handlers({
        discard_file: () => {
          files = files.filter((f) => f.path !== "b.txt");
          return null;
        },
      }),
    );
    await openCommitTab();
    fireEvent.click(screen.getByLabelText("discard b.txt"));
    fireEvent.click(await screen.findByRole("button", { name: "discard" }));
    await waitFor(() => expect(screen.queryByText("b.txt")).toBeNull());
    expect(calls.find((c) => c[0] === "discard_file")![1]).toEqual({ repoPath: "/work/demo", path: "b.txt" });
  });
});
