import { act, render, renderHook, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import type { RepoInfo } from "../bridge/types";
import type { ActionDetails } from "../explain";
import { ConflictMarkerDemo } from "./ConflictMarkerDemo";
import { ConflictResolutionPanel } from "./ConflictResolutionPanel";
import {
  conflictDemoLines,
  conflictSentence,
  conflictSideNames,
  demoCaption,
  nextDemoMode,
  pausedSentence,
  visibleDemoLines,
} from "./conflictModel";
import { pausedOpAfterCheck } from "./pausedModel";
import { usePausedOperation, type PausedOperationContext } from "./usePausedOperation";

afterEach(() => {
  setInvokeForTests(null);
  vi.useRealTimers();
});

const wire = (over: Record<string, unknown> = {}) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: { after: "abc1234", branch: "main" },
  command: "git revert --continue",
  ...over,
});

// A fake back end: a handler per command; anything else is refused.
function backEnd(handlers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
    calls.push([cmd, args]);
    const handler = handlers[cmd];
    if (!handler) throw `no fake for ${cmd}`;
    return handler(args);
  });
  setInvokeForTests(invoke);
  return { invoke, calls, count: (cmd: string) => calls.filter(([c]) => c === cmd).length };
}

describe("texts and demo model", () => {
  it("names the target in the merge sentence, also when it is the remote", () => {
    expect(conflictSentence("merge", "the remote")).toBe(
      "git paused while merging the remote. it couldn't combine these files automatically. " +
        "the file(s) below have two versions of the same lines, and git needs you to pick which ones stay.",
    );
    expect(conflictSentence("revert", "x")).toMatch(/^git paused while reverting a commit/);
  });

  it("shows all lines raw, and only the chosen content otherwise", () => {
    const lines = conflictDemoLines("feature");
    expect(lines[4].text).toBe(">>>>>>> feature");
    expect(visibleDemoLines(lines, "raw").map((l) => l.key)).toEqual(["m1", "local", "m2", "remote", "m3"]);
    expect(visibleDemoLines(lines, "local").map((l) => l.key)).toEqual(["local"]);
    expect(visibleDemoLines(lines, "remote").map((l) => l.key)).toEqual(["remote"]);
    expect(visibleDemoLines(lines, "both").map((l) => l.key)).toEqual(["local", "remote"]);
    expect(["raw", "local", "remote", "both"].map((m) => nextDemoMode(m as never))).toEqual(["local", "remote", "both", "raw"]);
  });
});

describe("sides of a conflict", () => {
  // HEAD holds your branch in a merge, but the branch rebased onto in a rebase.
  it.each([
    ["merge", "topic", "local: your side", "topic: their side",
      "keeping only the local version: delete topic's block, and all three marker lines.",
      "keeping only topic's version: delete the local block, and all three marker lines.", ">>>>>>> topic"],
    ["merge", "the remote", "local: your side", "the remote: their side",
      "keeping only the local version: delete the remote's block, and all three marker lines.",
      "keeping only the remote's version: delete the local block, and all three marker lines.", ">>>>>>> the remote"],
    ["rebase", "main", "main: rebasing onto", "your commit",
      "keeping only main's version: delete your commit's block, and all three marker lines.",
      "keeping only your commit's version: delete main's block, and all three marker lines.", ">>>>>>> 1a2b3c4 (your commit)"],
    ["revert", "abc1234", "local: your side", "the revert",
      "keeping only the local version: delete the revert's block, and all three marker lines.",
      "keeping only the revert's version: delete the local block, and all three marker lines.", ">>>>>>> abc1234"],
  ] as const)("%s of %s", (kind, target, localBadge, remoteBadge, localCaption, remoteCaption, lastMarker) => {
    const names = conflictSideNames(kind, target);
    expect([names.local.badge, names.remote.badge]).toEqual([localBadge, remoteBadge]);
    expect([demoCaption("local", names), demoCaption("remote", names)]).toEqual([localCaption, remoteCaption]);
    expect(demoCaption("raw", names)).toBe(
      "this is what git leaves in the file. it won't build or run like this, you have to clean it up first.",
    );
    expect(demoCaption("both", names)).toBe("keeping both: just delete the three marker lines, keep both lines of code.");
    expect(conflictDemoLines(target, kind).map((l) => l.text)[0]).toBe("<<<<<<< HEAD");
    expect(conflictDemoLines(target, kind)[4].text).toBe(lastMarker);
  });
});

describe("a pause that is no conflict", () => {
  it.each([
    ["rebase", "main", "error: untracked u.txt",
      "git stopped while replaying your commits onto main, and not because of a conflict. this is what it said:"],
    ["merge", "topic", undefined,
      "git is paused in the middle of merging topic. no file is in conflict: continue goes on with it, abort puts everything back the way it was before it started."],
    ["revert", "", undefined,
      "git is paused in the middle of reverting commits. no file is in conflict: continue goes on with it, abort puts everything back the way it was before it started."],
  ] as const)("%s, stopped by %s", (kind, target, stoppedBy, sentence) => {
    expect(pausedSentence(kind, target, stoppedBy)).toBe(sentence);
  });

  it.each([
    ["nothing paused closes the panel", { kind: "merge", target: "topic" }, { kind: null, target: "", branch: "" }, null],
    ["nothing paused, nothing shown", null, { kind: null, target: "", branch: "" }, null],
    [
      "a pause found opens the panel",
      null,
      { kind: "rebase", target: "abc1234", branch: "" },
      { kind: "rebase", target: "abc1234", found: true },
    ],
    [
      "a rebase found names the branch being rebased",
      null,
      { kind: "rebase", target: "abc1234", branch: "feat" },
      { kind: "rebase", target: "abc1234", found: true, branch: "feat" },
    ],
    [
      "the same kind keeps the name the user picked and git's message",
      { kind: "rebase", target: "main", stoppedBy: "error: x" },
      { kind: "rebase", target: "abc1234", branch: "" },
      { kind: "rebase", target: "main", stoppedBy: "error: x" },
    ],
    [
      "the same kind takes the branch from git",
      { kind: "rebase", target: "clash" },
      { kind: "rebase", target: "abc1234", branch: "feat" },
      { kind: "rebase", target: "clash", branch: "feat" },
    ],
    [
      "another kind replaces it",
      { kind: "merge", target: "topic" },
      { kind: "revert", target: "", branch: "" },
      { kind: "revert", target: "", found: true },
    ],
  ] as const)("%s", (_name, shown, found, after) => {
    expect(pausedOpAfterCheck(shown, found)).toStrictEqual(after);
  });
});

describe("ConflictMarkerDemo", () => {
  it("cycles every 5 seconds", async () => {
    vi.useFakeTimers();
    render(<ConflictMarkerDemo target="the remote" />);
    const demo = screen.getByTestId("conflict-demo");
    expect(demo.dataset.mode).toBe("raw");
    expect(within(demo).getByText(">>>>>>> the remote")).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(5000));
    expect(demo.dataset.mode).toBe("local");
    expect(within(demo).getByText("local: your side")).toBeInTheDocument();
  });

  it("stays on the raw file when reduced motion is preferred", async () => {
    vi.useFakeTimers();
    const matchMedia = vi.fn().mockReturnValue({ matches: true, addEventListener: vi.fn(), removeEventListener: vi.fn() });
    vi.stubGlobal("matchMedia", matchMedia);
    try {
      render(<ConflictMarkerDemo target="t" />);
      await act(async () => vi.advanceTimersByTime(20000));
      expect(screen.getByTestId("conflict-demo").dataset.mode).toBe("raw");
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe("ConflictResolutionPanel", () => {
  function renderPanel(
    kind: "merge" | "rebase" | "revert" = "revert",
    busy = false,
    pause: { stoppedBy?: string; found?: boolean } = {},
  ) {
    const onContinue = vi.fn();
    const onAbort = vi.fn();
    const view = render(
      <ConflictResolutionPanel
        repoPath="/r"
        kind={kind}
        target="abc"
        {...pause}
        onContinue={onContinue}
        onAbort={onAbort}
        busy={busy}
      />,
    );
    return { onContinue, onAbort, ...view };
  }

  it("flags a file that still has markers, stages it anyway, and enables continue once the list is empty", async () => {
    let unmerged = ["a b.txt", "é.txt"];
    const fake = backEnd({
      conflicted_files: () => unmerged,
      has_conflict_markers: ({ path }) => path === "a b.txt",
      stage_file: ({ path }) => {
        unmerged = unmerged.filter((p) => p !== path);
        return null;
      },
    });
    const { onContinue } = renderPanel();
    expect(screen.getByRole("dialog", { name: "revert conflict" })).toBeInTheDocument();
    await screen.findByText("a b.txt");
    expect(screen.getByRole("button", { name: "continue" })).toBeDisabled();
    expect(fake.count("rebase_status")).toBe(0);

    const rows = () => screen.getAllByTestId("conflict-file");
    await userEvent.click(within(rows()[0]).getByRole("button", { name: "mark as resolved" }));
    expect(await screen.findByText(/this file still has conflict markers/)).toBeInTheDocument();
    expect(fake.count("stage_file")).toBe(0);
    await userEvent.click(screen.getByRole("button", { name: "let me check again" }));
    expect(screen.queryByText(/this file still has conflict markers/)).toBeNull();

    await userEvent.click(within(rows()[0]).getByRole("button", { name: "mark as resolved" }));
    await userEvent.click(await screen.findByRole("button", { name: "stage it anyway" }));
    await userEvent.click(within(rows()[1]).getByRole("button", { name: "mark as resolved" }));
    expect(fake.calls.filter(([c]) => c === "stage_file").map(([, a]) => a.path)).toEqual(["a b.txt", "é.txt"]);

    await screen.findByText("every conflict is resolved, ready to continue.", {}, { timeout: 3000 });
    await userEvent.click(screen.getByRole("button", { name: "continue" }));
    expect(onContinue).toHaveBeenCalledOnce();
  });

  it("opens a file through the shell from the top of the working tree, and shows a failed open or staging", async () => {
    backEnd({
      conflicted_files: () => ["x.txt"],
      working_tree_top: ({ repoPath }) => (repoPath === "/r" ? "/top" : Promise.reject("wrong folder")),
      has_conflict_markers: () => Promise.reject("no"),
      stage_file: () => Promise.reject("fatal: index locked"),
      "plugin:path|join": ({ paths }) => (paths as string[]).join("/"),
      "plugin:opener|open_path": ({ path }) => Promise.reject(`cannot open ${path as string}: no such file or folder`),
    });
    renderPanel("merge");
    await screen.findByText("x.txt");
    await userEvent.click(screen.getByRole("button", { name: /^open/ }));
    expect(await screen.findByRole("alert")).toHaveTextContent("couldn't open x.txt: cannot open /top/x.txt: no such file or folder");
    await userEvent.click(screen.getByRole("button", { name: "mark as resolved" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("couldn't mark x.txt as resolved: fatal: index locked");
    expect(screen.getByRole("button", { name: "abort" })).toHaveAttribute("title", "git merge --abort");
  });

  it("shows a paused rebase's progress and disables both ways out while busy", async () => {
    backEnd({
      conflicted_files: () => ["a.txt"],
      rebase_status: () => ({ in_progress: true, current: 2, total: 3 }),
    });
    renderPanel("rebase", true);
    expect(await screen.findByTestId("rebase-progress")).toHaveTextContent(/2.*3/);
    expect(screen.getByRole("button", { name: "abort" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "working…" })).toBeDisabled();
  });

  it("says what stopped git when no file is in conflict, and lets it continue", async () => {
    backEnd({ conflicted_files: () => [], rebase_status: () => ({ in_progress: true, current: 1, total: 2 }) });
    const message = "error: The following untracked working tree files would be overwritten by merge:\n\tu.txt";
    const { onContinue } = renderPanel("rebase", false, { stoppedBy: message });
    expect(await screen.findByRole("dialog", { name: "rebase paused" })).toBeInTheDocument();
    expect(screen.getByText(/^git stopped while replaying your commits onto abc, and not because of a conflict/)).toBeInTheDocument();
    expect(screen.getByTestId("paused-reason").textContent).toBe(message);
    expect(screen.queryByText("how to fix each file")).toBeNull();
    expect(screen.queryByText("every conflict is resolved, ready to continue.")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "continue" }));
    expect(onContinue).toHaveBeenCalledOnce();
    expect(screen.getByRole("button", { name: "abort" })).toBeEnabled();
  });

  it("shows a pause found in the repository as paused without conflicted files, as a conflict with them", async () => {
    backEnd({ conflicted_files: () => [] });
    const quiet = renderPanel("merge", false, { found: true });
    expect(await screen.findByRole("dialog", { name: "merge paused" })).toBeInTheDocument();
    expect(screen.getByText(/^git is paused in the middle of merging abc\. no file is in conflict/)).toBeInTheDocument();
    quiet.unmount();

    let unmerged = ["a.txt"];
    backEnd({ conflicted_files: () => unmerged });
    renderPanel("merge", false, { found: true });
    await screen.findByText("a.txt");
    expect(screen.getByRole("dialog", { name: "merge conflict" })).toBeInTheDocument();
    // Resolved here: the conflict texts stay true.
    unmerged = [];
    await screen.findByText("every conflict is resolved, ready to continue.", {}, { timeout: 3000 });
    expect(screen.getByRole("dialog", { name: "merge conflict" })).toBeInTheDocument();
  });

  it("keeps the last list when a poll fails", async () => {
    let fail = false;
    const fake = backEnd({
      conflicted_files: () => {
        if (fail) return Promise.reject("fatal: broken");
        fail = true;
        return ["kept.txt"];
      },
    });
    renderPanel();
    await screen.findByText("kept.txt");
    await waitFor(() => expect(fake.count("conflicted_files")).toBeGreaterThan(1), { timeout: 3000 });
    expect(screen.getByText("kept.txt")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("usePausedOperation", () => {
  const repo: RepoInfo = { name: "r", path: "/r", currentBranch: "main" };
  function context(): PausedOperationContext {
    const graph = { commits: [], edges: [], laneCount: 0, hasMore: false };
    return {
      repo,
      setBusy: vi.fn(),
      applyResult: vi.fn((_kind, result) => ({ isError: !result.success }) as ActionDetails),
      refresh: vi.fn().mockResolvedValue(graph),
      pulseHead: vi.fn(),
      recordUndo: vi.fn(),
      setLastAction: vi.fn(),
    };
  }

  it("continues: a new conflict keeps the pause, a success ends it and explains with the target", async () => {
    const answers = [wire({ success: false, conflict: true, data: { branch: "main", files: ["a"] } }), wire()];
    const fake = backEnd({ continue_rebase: () => answers.shift() });
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    act(() => result.current.setPausedOp({ kind: "rebase", target: "main" }));

    await act(() => result.current.handleContinuePausedOp());
    expect(result.current.pausedOp).toEqual({ kind: "rebase", target: "main" });
    expect(ctx.setLastAction).toHaveBeenCalledWith(expect.objectContaining({ kind: "rebase" }));
    expect(ctx.refresh).not.toHaveBeenCalled();
    expect(ctx.setBusy).toHaveBeenNthCalledWith(1, "conflictContinue");
    expect(ctx.setBusy).toHaveBeenLastCalledWith(null);

    await act(() => result.current.handleContinuePausedOp());
    expect(result.current.pausedOp).toBeNull();
    expect(ctx.applyResult).toHaveBeenCalledWith("rebase", expect.objectContaining({ data: { after: "abc1234", branch: "main", target: "main" } }));
    expect(ctx.refresh).toHaveBeenCalledWith("/r");
    expect(ctx.pulseHead).toHaveBeenCalledOnce();
    expect(ctx.recordUndo).not.toHaveBeenCalled();
    expect(fake.count("continue_rebase")).toBe(2);
  });

  it("follows what git holds paused", () => {
    backEnd({});
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    act(() => result.current.followRepository({ kind: "merge", target: "topic", branch: "" }));
    expect(result.current.pausedOp).toEqual({ kind: "merge", target: "topic", found: true });
    act(() => result.current.followRepository({ kind: null, target: "", branch: "" }));
    expect(result.current.pausedOp).toBeNull();
  });

  it("keeps the panel with git's message when a continuation stops for another reason, and closes it when git holds nothing", async () => {
    const stopped = wire({ success: false, raw_stderr: "error: untracked u.txt would be overwritten\n", data: {} });
    let holds: string | null = "rebase";
    backEnd({ continue_rebase: () => stopped, paused_operation: () => ({ kind: holds, target: "abc1234" }) });
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    act(() => result.current.setPausedOp({ kind: "rebase", target: "main" }));
    await act(() => result.current.handleContinuePausedOp());
    expect(result.current.pausedOp).toEqual({ kind: "rebase", target: "main", stoppedBy: "error: untracked u.txt would be overwritten" });
    expect(ctx.applyResult).toHaveBeenCalledWith("rebase", expect.objectContaining({ success: false }));

    holds = null;
    await act(() => result.current.handleContinuePausedOp());
    expect(result.current.pausedOp).toBeNull();
  });

  it("hands a continued revert to the undo recorder", async () => {
    backEnd({ continue_revert: () => wire() });
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    act(() => result.current.setPausedOp({ kind: "revert", target: "abc" }));
    await act(() => result.current.handleContinuePausedOp());
    expect(ctx.recordUndo).toHaveBeenCalledOnce();
  });

  it("aborts: success ends the pause and clears the explanation; a refusal leaves everything", async () => {
    let refuse = true;
    backEnd({ abort_merge: () => (refuse ? Promise.reject("fatal: There is no merge to abort") : null) });
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    act(() => result.current.setPausedOp({ kind: "merge", target: "the remote" }));

    await act(() => result.current.handleAbortPausedOp());
    expect(result.current.pausedOp).not.toBeNull();
    expect(ctx.setLastAction).not.toHaveBeenCalled();
    expect(ctx.refresh).not.toHaveBeenCalled();
    expect(ctx.setBusy).toHaveBeenLastCalledWith(null);

    refuse = false;
    await act(() => result.current.handleAbortPausedOp());
    expect(result.current.pausedOp).toBeNull();
    expect(ctx.setLastAction).toHaveBeenCalledWith(null);
    expect(ctx.refresh).toHaveBeenCalledWith("/r");
  });

  it("does nothing without a paused operation", async () => {
    const fake = backEnd({});
    const ctx = context();
    const { result } = renderHook(() => usePausedOperation(ctx));
    await act(() => result.current.handleContinuePausedOp());
    await act(() => result.current.handleAbortPausedOp());
    expect(fake.invoke).not.toHaveBeenCalled();
    expect(ctx.setBusy).not.toHaveBeenCalled();
  });
});
