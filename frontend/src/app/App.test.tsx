import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { backEnd, type Handler } from "../bridge/fakeBackEnd";
import { wireSuccess } from "../bridge/testRecords";
import { invitationText } from "../explain/ActionDetailsPanel";
import App from "./App";
import { startGitCheckEarly } from "./useStartup";

// A scripted back end: each command answers through its handler (a value, a
// promise, or a thrown text for a rejection); every call is recorded.
function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const branch = (name: string, extra: object = {}) => ({
  name,
  is_current: true,
  upstream: null,
  ahead: 0,
  behind: 0,
  ...extra,
});
const file = (path: string) => ({ path, staged: false, status_label: "modified" });
const graph = { lane_count: 0, has_more: false, commits: [], edges: [] };

function repoHandlers(over: Record<string, Handler> = {}): Record<string, Handler> {
  return {
    check_git_available: () => ({ available: true, version: "git version 2.39" }),
    open_repo: ({ path }) => ({ name: String(path).split("/").pop(), path, current_branch: "main" }),
    commit_graph: () => graph,
    status: () => [],
    list_branches: () => [branch("main")],
    list_stashes: () => [],
    check_git_identity: () => ({ name: "ann", email: "ann@example.com" }),
    check_tour_offered: () => true,
    mark_tour_offered: () => null,
    ...over,
  };
}

async function openByPath(path: string) {
  fireEvent.click(await screen.findByRole("button", { name: "or paste a path instead" }));
  fireEvent.change(screen.getByLabelText("repository path"), { target: { value: `  ${path} ` } });
  fireEvent.click(screen.getByRole("button", { name: "open" }));
}

describe("App start-up and screen choice", () => {
  beforeEach(() => window.localStorage.clear());
  afterEach(() => setInvokeForTests(null));

  it("shows nothing while git is being checked", async () => {
    const check = deferred<unknown>();
    backEnd({ check_git_available: () => check.promise });
    const { container } = render(<App />);
    await act(async () => {});
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    ["a rejected check", () => Promise.reject("failed to run git")],
    ["git not found", () => ({ available: false, version: null })],
  ])("%s shows the git-missing screen; retry shows nothing until it answers", async (_n, first) => {
    const second = deferred<unknown>();
    let n = 0;
    backEnd({ check_git_available: () => (n++ === 0 ? first() : second.promise) });
    const { container } = render(<App />);
    fireEvent.click(await screen.findByRole("button", { name: "i installed it, check again" }));
    expect(container).toBeEmptyDOMElement();
    await act(async () => second.resolve({ available: true, version: "git version 2.39" }));
    expect(await screen.findByRole("button", { name: "choose a folder" })).toBeInTheDocument();
  });

  it("takes over a git check started before the first render, and asks afresh on retry", async () => {
    const early = deferred<unknown>();
    let n = 0;
    const calls = backEnd({
      check_git_available: () => (n++ === 0 ? early.promise : { available: true, version: "git version 2.39" }),
    });
    startGitCheckEarly();
    const { container } = render(<App />);
    await act(async () => {});
    expect(container).toBeEmptyDOMElement();
    await act(async () => early.resolve({ available: false, version: null }));
    fireEvent.click(await screen.findByRole("button", { name: "i installed it, check again" }));
    expect(await screen.findByRole("button", { name: "choose a folder" })).toBeInTheDocument();
    expect(calls.filter(([cmd]) => cmd === "check_git_available")).toHaveLength(2);
  });

  it("removes the retired keys and writes the learning mode back at start", async () => {
    window.localStorage.setItem("vostrel:tourOffered", "1");
    window.localStorage.setItem("vostrel:tourOffered:v2", "1");
    backEnd(repoHandlers());
    render(<App />);
    await screen.findByRole("button", { name: "choose a folder" });
    expect(window.localStorage.getItem("vostrel:tourOffered")).toBeNull();
    expect(window.localStorage.getItem("vostrel:tourOffered:v2")).toBeNull();
    expect(window.localStorage.getItem("vostrel:learningMode")).toBe("true");
  });
});

describe("App with a repository", () => {
  beforeEach(() => window.localStorage.clear());
  afterEach(() => setInvokeForTests(null));

  it("enters a repository: four loads at once, then the identity and the tour", async () => {
    const loads = { graph: deferred<unknown>(), status: deferred<unknown>() };
    const calls = backEnd(
      repoHandlers({
        commit_graph: () => loads.graph.promise,
        status: () => loads.status.promise,
        list_branches: () => [branch("main", { upstream: "origin/main", ahead: 2 })],
        check_tour_offered: () => false,
      }),
    );
    render(<App />);
    await openByPath("/work/demo");
    await waitFor(() => expect(calls.map((c) => c[0])).toContain("list_stashes"));
    expect(calls.find((c) => c[0] === "open_repo")![1]).toEqual({ path: "/work/demo" });
    expect(calls.filter((c) => c[0] === "commit_graph")[0][1]).toEqual({ repoPath: "/work/demo", limit: 30 });
    expect(calls.map((c) => c[0])).not.toContain("check_git_identity");
    // the repository is current at once, before its lists arrive
    expect(screen.getByText("demo")).toBeInTheDocument();

    await act(async () => {
      loads.graph.resolve(graph);
      loads.status.resolve([file("a.txt"), file("b.txt")]);
    });
    await waitFor(() => expect(calls.map((c) => c[0])).toContain("mark_tour_offered"));
    const order = calls.map((c) => c[0]);
    expect(order.indexOf("check_git_identity")).toBeLessThan(order.indexOf("check_tour_offered"));
    expect(screen.getByTestId("current-branch")).toHaveTextContent("main");
    expect(screen.getByText("↑2")).toBeInTheDocument();
    expect(screen.getByText("2 uncommitted")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "graph" })).toHaveAttribute("aria-selected", "true");
  });

  it.each([
    ["that folder isn't a git repository.", true, null],
    ["failed to run git: No such file or directory (os error 2)", false, "failed to run git: No such file or directory (os error 2)"],
  ])("opening that fails with %j", async (text, offersInit, shownError) => {
    backEnd(
      repoHandlers({
        open_repo: () => {
          throw text;
        },
      }),
    );
    render(<App />);
    await openByPath("/tmp/plain");
    await waitFor(() => expect(screen.getByRole("button", { name: "choose a folder" })).toBeEnabled());
    expect(screen.queryByRole("button", { name: "initialize repository" }) !== null).toBe(offersInit);
    if (shownError) expect(screen.getByText(shownError)).toBeInTheDocument();
    else expect(screen.queryByText(text)).toBeNull();
  });

  it("switches tabs and leaves with switch repo, keeping the open screen's fields", async () => {
    backEnd(repoHandlers());
    render(<App />);
    await openByPath("/work/demo");
    fireEvent.click(await screen.findByRole("tab", { name: "stash" }));
    expect(screen.getByRole("tab", { name: "stash" })).toHaveAttribute("aria-selected", "true");
    fireEvent.click(screen.getByRole("button", { name: "switch repo" }));
    expect(await screen.findByLabelText("repository path")).toHaveValue("  /work/demo ");
  });

  it("entering another repository clears the last explanation", async () => {
    backEnd(repoHandlers({ pull: () => ({ ...wireSuccess, data: { commits: 1, remote: "origin" }, command: "git pull --no-rebase" }) }));
    render(<App />);
    await openByPath("/work/old");
    fireEvent.click(await screen.findByRole("button", { name: "pull" }));
    const panel = () => screen.getByRole("complementary", { name: "what happened" });
    await waitFor(() => expect(panel()).toHaveTextContent("pulled 1 commit from origin."));
    fireEvent.click(screen.getByRole("button", { name: "switch repo" }));
    fireEvent.change(await screen.findByLabelText("repository path"), { target: { value: "/work/new" } });
    fireEvent.click(screen.getByRole("button", { name: "open" }));
    await waitFor(() => expect(screen.getByTestId("current-branch")).toHaveTextContent("main"));
    expect(panel()).toHaveTextContent(invitationText);
    expect(panel()).not.toHaveTextContent("pulled 1 commit");
  });

  it("takes the header's branch from the loaded branch list", async () => {
    let current = "main";
    backEnd(repoHandlers({ list_branches: () => [branch(current)] }));
    render(<App />);
    await openByPath("/work/demo");
    await waitFor(() => expect(screen.getByTestId("current-branch")).toHaveTextContent("main"));
    // re-entering refreshes again; a branch switched outside shows up
    current = "feature";
    fireEvent.click(screen.getByRole("button", { name: "switch repo" }));
    fireEvent.click(await screen.findByRole("button", { name: "open" }));
    await waitFor(() => expect(screen.getByTestId("current-branch")).toHaveTextContent("feature"));
  });

  it("on a detached HEAD keeps the branch name it had and shows no status pills", async () => {
    backEnd(repoHandlers({ list_branches: () => [{ ...branch("main"), is_current: false }] }));
    const { container } = render(<App />);
    await openByPath("/work/demo");
    await waitFor(() => expect(screen.getByRole("button", { name: "switch repo" })).toBeInTheDocument());
    await act(async () => {});
    expect(screen.getByTestId("current-branch")).toHaveTextContent("main");
    expect(container.querySelector('[data-tour="branch-status"]')).toBeNull();
  });

  it("drops answers that arrive for a repository that was left", async () => {
    const slow = { status: deferred<unknown>(), branches: deferred<unknown>() };
    backEnd(
      repoHandlers({
        status: ({ repoPath }) => (repoPath === "/work/old" ? slow.status.promise : []),
        list_branches: ({ repoPath }) =>
          repoPath === "/work/old" ? slow.branches.promise : [branch("dev", { upstream: "origin/dev" })],
      }),
    );
    render(<App />);
    await openByPath("/work/old");
    fireEvent.click(await screen.findByRole("button", { name: "switch repo" }));
    fireEvent.change(await screen.findByLabelText("repository path"), { target: { value: "/work/new" } });
    fireEvent.click(screen.getByRole("button", { name: "open" }));
    await waitFor(() => expect(screen.getByText("clean")).toBeInTheDocument());
    expect(screen.getByText("up to date")).toBeInTheDocument();

    await act(async () => {
      slow.status.resolve([file("a"), file("b"), file("c")]);
      slow.branches.resolve([branch("old-branch")]);
    });
    expect(screen.getByText("new")).toBeInTheDocument();
    expect(screen.getByTestId("current-branch")).toHaveTextContent("dev");
    expect(screen.getByText("clean")).toBeInTheDocument();
    expect(screen.queryByText("3 uncommitted")).toBeNull();
    expect(screen.queryByText("no upstream")).toBeNull();
  });

  it("stores the learning-mode switch", async () => {
    backEnd(repoHandlers());
    render(<App />);
    await openByPath("/work/demo");
    fireEvent.click(await screen.findByRole("switch"));
    expect(window.localStorage.getItem("vostrel:learningMode")).toBe("false");
  });

  it("shows the what-happened panel only while the learning mode is on", async () => {
    backEnd(repoHandlers());
    render(<App />);
    await openByPath("/work/demo");
    const panel = () => screen.queryByRole("complementary", { name: "what happened" });
    expect(await screen.findByRole("complementary", { name: "what happened" })).toHaveTextContent(
      "run a command to see exactly what it did",
    );
    fireEvent.click(screen.getByRole("switch"));
    expect(panel()).toBeNull();
    fireEvent.click(screen.getByRole("switch"));
    expect(panel()).toBeInTheDocument();
  });

  it("returns to the open screen with the reason when the repository's lists cannot be read", async () => {
    backEnd(
      repoHandlers({
        list_stashes: () => {
          throw "fatal: bad object";
        },
      }),
    );
    render(<App />);
    await openByPath("/work/broken");
    expect(await screen.findByText("fatal: bad object")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "switch repo" })).toBeNull();
  });
});

describe("App and the repository screens", () => {
  beforeEach(() => window.localStorage.clear());
  afterEach(() => setInvokeForTests(null));

  it("never sends a blank typed path", async () => {
    const calls = backEnd(repoHandlers());
    render(<App />);
    await openByPath(" \u00a0 ");
    fireEvent.keyDown(screen.getByLabelText("repository path"), { key: "Enter" });
    await act(async () => {});
    expect(calls.map((c) => c[0])).not.toContain("open_repo");
  });

  it.each([
    [
      "choosing a folder to open",
      async () => fireEvent.click(await screen.findByRole("button", { name: "choose a folder" })),
      { directory: true, multiple: false, title: "Open a git repository" },
      ["open_repo", { path: "/home/u/picked" }],
    ],
    [
      "choosing where a clone goes",
      async () => {
        fireEvent.click(await screen.findByRole("button", { name: "clone from a URL" }));
        fireEvent.change(screen.getByLabelText("repository URL"), { target: { value: " /srv/team.git " } });
        fireEvent.click(screen.getByRole("button", { name: "clone" }));
      },
      { directory: true, multiple: false, title: "Choose where to create the clone", acceptLabel: "Clone here" },
      ["clone_repo", { url: "/srv/team.git", destinationDir: "/home/u/picked" }],
    ],
  ])("%s asks the folder picker in its own words", async (_n, start, options, then) => {
    const calls = backEnd(
      repoHandlers({
        "plugin:dialog|open": () => "/home/u/picked",
        clone_repo: ({ destinationDir }) => ({ name: "team", path: `${destinationDir}/team`, current_branch: "main" }),
      }),
    );
    render(<App />);
    await start();
    await waitFor(() => expect(calls.map((c) => c[0])).toContain(then[0]));
    expect(calls.filter((c) => c[0] === "plugin:dialog|open")).toEqual([["plugin:dialog|open", { options }]]);
    expect(calls.find((c) => c[0] === then[0])).toEqual(then);
  });

  it("shows the identity form in the commit tab until both values are set", async () => {
    let identity: { name: string | null; email: string | null } = { name: "ann", email: null };
    const calls = backEnd(
      repoHandlers({
        check_git_identity: () => identity,
        set_git_identity: ({ name, email }) => {
          identity = { name: String(name), email: String(email) };
          return null;
        },
      }),
    );
    render(<App />);
    await openByPath("/work/demo");
    fireEvent.click(await screen.findByRole("tab", { name: "commit" }));
    expect(await screen.findByText("git needs to know who you are")).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText("your name"), { target: { value: " Ann Smith " } });
    fireEvent.change(screen.getByLabelText("email"), { target: { value: "ann@example.com" } });
    fireEvent.click(screen.getByRole("button", { name: "save & continue" }));
    await waitFor(() => expect(screen.queryByText("git needs to know who you are")).toBeNull());
    expect(calls.find((c) => c[0] === "set_git_identity")?.[1]).toEqual({
      repoPath: "/work/demo",
      name: "Ann Smith",
      email: "ann@example.com",
    });
  });
});
