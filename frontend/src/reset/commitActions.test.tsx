import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { OperationHookContext } from "../app/operations";
import { setInvokeForTests } from "../bridge/invoke";
import { backEnd } from "../bridge/fakeBackEnd";
import type { CommitGraphData } from "../bridge/types";
import type { CommitActionContext } from "../graph";
import { linear } from "../graph/testGraphs";
import { RevertConfirmDialog } from "./CommitActionDialogs";
import { ResetDialog } from "./ResetDialog";
import { useCommitActions } from "./useCommitActions";

const graph: CommitGraphData = { laneCount: 0, hasMore: false, commits: [], edges: [] };
const target = "1111111aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const context: CommitActionContext = {
  target: { hash: target, message: "base" },
  head: { hash: "2222222bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", message: "tip" },
  commits: 3,
  affected: [],
  affectedMore: 0,
};
const range = `${target}..2222222bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb`;
const wire = (over: object = {}) => ({
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: { after: "1111111", before: "2222222", branch: "main", commits: 3, mode: "mixed", target },
  command: "git reset",
  ...over,
});
const preflight = (pushed: number) => ({
  current_branch: "main",
  target,
  commits: 3,
  already_pushed_count: pushed,
  has_uncommitted_changes: false,
  changes_stamp: "stamp-0",
});

function setup(refreshed: CommitGraphData = graph) {
  const log: string[] = [];
  const ctx: OperationHookContext = {
    repo: { name: "r", path: "/repo", currentBranch: "main" },
    setBusy: vi.fn((key) => log.push(`busy:${key}`)),
    applyResult: vi.fn((kind, result) => {
      log.push(`explain:${kind}`);
      return { isError: !result.success } as never;
    }),
    refresh: vi.fn(async () => {
      log.push("refresh");
      return refreshed;
    }),
    pulseHead: vi.fn(() => log.push("pulse")),
    recordUndo: vi.fn((action) => log.push(`undo:${JSON.stringify(action)}`)),
    setLastAction: vi.fn(() => log.push("lastAction")),
    setPausedOp: vi.fn((op) => log.push(`paused:${op?.kind}:${op?.target}`)),
    loadPreviewFiles: vi.fn((_path, r) => log.push(`preview:${r === range}`)),
    setPreviewFiles: vi.fn((files) => log.push(`previewFiles:${files}`)),
  };
  return { hook: renderHook(() => useCommitActions(ctx)), log };
}

afterEach(() => setInvokeForTests(null));

describe("useCommitActions", () => {
  it("opens the reset at the picker in mixed mode, or at the warning when commits are pushed", async () => {
    for (const [pushed, step] of [
      [0, "picker"],
      [2, "warning"],
    ] as const) {
      backEnd({ reset_preflight: () => preflight(pushed) });
      const { hook, log } = setup();
      await act(() => hook.result.current.handlePickCommitAction("reset", context));
      expect(hook.result.current.resetFlow).toMatchObject({ step, mode: "mixed", context });
      expect(log).toEqual(["preview:true"]);
      act(() => hook.result.current.confirmResetWarning());
      expect(hook.result.current.resetFlow?.step).toBe("picker");
    }
  });

  it("runs a soft reset at once and records its undo with the mode; the dialog closes", async () => {
    const calls = backEnd({
      reset_preflight: () => preflight(0),
      reset_to_commit: () => wire({ data: { ...wire().data, mode: "soft" } }),
    });
    const { hook, log } = setup();
    await act(() => hook.result.current.handlePickCommitAction("reset", context));
    act(() => hook.result.current.setResetMode("soft"));
    await act(() => hook.result.current.confirmResetPicker());
    expect(calls.at(-1)).toEqual([
      "reset_to_commit",
      {
        repoPath: "/repo",
        targetHash: target,
        mode: "soft",
        expectedBranch: "main",
        expectedHead: null,
        expectedUncommitted: false,
        expectedChangesStamp: "stamp-0",
      },
    ]);
    expect(log.slice(1)).toEqual([
      "busy:reset",
      "explain:reset",
      'undo:{"kind":"reset","targetHash":"2222222","branch":"main","headAfter":"1111111","mode":"soft"}',
      "previewFiles:null",
      "refresh",
      "pulse",
      "busy:null",
    ]);
    expect(hook.result.current.resetFlow).toBeNull();
  });

  it("asks once more before a hard reset; a failed one closes the dialog without an undo entry", async () => {
    const calls = backEnd({
      reset_preflight: () => preflight(0),
      reset_to_commit: () => wire({ success: false, raw_stderr: "nope", data: {} }),
    });
    const { hook, log } = setup();
    await act(() => hook.result.current.handlePickCommitAction("reset", context));
    act(() => hook.result.current.setResetMode("hard"));
    await act(() => hook.result.current.confirmResetPicker());
    expect(hook.result.current.resetFlow?.step).toBe("confirmDiscard");
    expect(calls.map(([cmd]) => cmd)).toEqual(["reset_preflight"]);
    await act(() => hook.result.current.confirmResetDiscard());
    expect(calls.at(-1)?.[1]).toMatchObject({ mode: "hard" });
    expect(log.some((l) => l.startsWith("undo:"))).toBe(false);
    expect(hook.result.current.resetFlow).toBeNull();
  });

  it.each([
    {
      why: "the working directory became dirty",
      dirty: [false, true],
      stale:
        "your working directory has uncommitted changes that it didn't have when you confirmed, so nothing was reset. a hard reset would throw them away.",
    },
    {
      why: "the uncommitted changes changed",
      dirty: [true, true],
      stale:
        "your uncommitted changes changed since you confirmed, so nothing was reset. a hard reset would throw the newer work away.",
    },
  ])("sends the facts it was confirmed on; when $why, a hard reset asks again with the facts of now", async ({ dirty, stale }) => {
    // h0 is HEAD now; the picked commit h2 is two commits below it.
    const now = linear(4);
    const pickedContext = { ...context, target: { hash: "h2", message: "subject h2" } };
    let preflights = 0;
    const calls = backEnd({
      reset_preflight: () => {
        const n = preflights++;
        return { ...preflight(0), head: "h0", has_uncommitted_changes: dirty[n], changes_stamp: `stamp-${n}` };
      },
      reset_to_commit: () => wire({ success: false, raw_stderr: stale, data: { stale: true }, command: "" }),
    });
    const { hook, log } = setup(now);
    await act(() => hook.result.current.handlePickCommitAction("reset", pickedContext));
    act(() => hook.result.current.setResetMode("hard"));
    await act(() => hook.result.current.confirmResetPicker());
    await act(() => hook.result.current.confirmResetDiscard());
    const sent = {
      repoPath: "/repo",
      targetHash: "h2",
      mode: "hard",
      expectedBranch: "main",
      expectedHead: "h0",
      expectedUncommitted: dirty[0],
      expectedChangesStamp: "stamp-0",
    };
    expect(calls.find(([cmd]) => cmd === "reset_to_commit")?.[1]).toEqual(sent);
    const flow = hook.result.current.resetFlow;
    expect(flow).toMatchObject({ step: "confirmDiscard", mode: "hard", notice: stale });
    expect(flow?.preflight.hasUncommittedChanges).toBe(true);
    expect(flow?.context).toMatchObject({ target: { hash: "h2" }, head: { hash: "h0" }, commits: 2 });
    // Nothing is explained or recorded: the dialog itself says what changed.
    expect(log.some((l) => l.startsWith("explain:") || l.startsWith("undo:"))).toBe(false);
    expect(log.at(-1)).toBe("busy:null");
    // Confirmed again, the reset is checked against the changes shown now.
    await act(() => hook.result.current.confirmResetDiscard());
    expect(calls.filter(([cmd]) => cmd === "reset_to_commit").at(-1)?.[1]).toEqual({
      ...sent,
      expectedUncommitted: true,
      expectedChangesStamp: "stamp-1",
    });
  });

  it("explains a refused mixed reset as a failure and closes the dialog", async () => {
    backEnd({
      reset_preflight: () => ({ ...preflight(0), head: "h0" }),
      reset_to_commit: () => wire({ success: false, raw_stderr: "main has moved", data: { stale: true }, command: "" }),
    });
    const { hook, log } = setup(linear(4));
    await act(() => hook.result.current.handlePickCommitAction("reset", context));
    await act(() => hook.result.current.confirmResetPicker());
    expect(log).toContain("explain:reset");
    expect(log.some((l) => l.startsWith("undo:"))).toBe(false);
    expect(hook.result.current.resetFlow).toBeNull();
  });

  it("keeps the dialog open after a rejected reset", async () => {
    backEnd({ reset_preflight: () => preflight(0), reset_to_commit: () => Promise.reject("failed to run git: x") });
    const { hook, log } = setup();
    await act(() => hook.result.current.handlePickCommitAction("reset", context));
    await act(async () => {
      await expect(hook.result.current.confirmResetPicker()).rejects.toBe("failed to run git: x");
    });
    expect(hook.result.current.resetFlow?.step).toBe("picker");
    expect(log.at(-1)).toBe("busy:null");
  });

  it("reverts after the confirmation; a conflict pauses the revert without an undo entry", async () => {
    backEnd({
      range_merges: () => [],
      revert_to_commit: () =>
        wire({ success: false, conflict: true, data: { branch: "main", files: ["a.txt"], target }, command: "git revert" }),
    });
    const { hook, log } = setup();
    await act(() => hook.result.current.handlePickCommitAction("revert", context));
    expect(hook.result.current.revertTarget).toBe(context);
    await act(() => hook.result.current.confirmRevert());
    expect(hook.result.current.revertTarget).toBeNull();
    expect(log).toEqual([
      "preview:true",
      "previewFiles:null",
      "busy:revert",
      `paused:revert:${target}`,
      "lastAction",
      "refresh",
      "busy:null",
    ]);
  });

  it("runs no revert over a range that holds a merge, nor before the merges are known", async () => {
    let answer: (merges: unknown) => void = () => {};
    const calls = backEnd({
      range_merges: () => new Promise((resolve) => (answer = resolve)),
      revert_to_commit: () => wire(),
    });
    const { hook, log } = setup();
    let picked: Promise<void> = Promise.resolve();
    act(() => {
      picked = hook.result.current.handlePickCommitAction("revert", context);
    });
    expect(hook.result.current.revertMerges).toBeNull();
    await act(() => hook.result.current.confirmRevert());
    await act(async () => {
      answer([{ hash: "3333333cccc", message: "Merge branch 'side'" }]);
      await picked;
    });
    expect(hook.result.current.revertMerges).toEqual([{ hash: "3333333cccc", message: "Merge branch 'side'" }]);
    await act(() => hook.result.current.confirmRevert());
    expect(calls.map(([cmd]) => cmd)).toEqual(["range_merges"]);
    expect(calls[0][1]).toEqual({ repoPath: "/repo", range });
    expect(hook.result.current.revertTarget).toBe(context);
    expect(log).toEqual(["preview:true"]);
  });

  it("records a finished revert's undo and pulses HEAD", async () => {
    backEnd({
      range_merges: () => [],
      revert_to_commit: () => wire({ data: { after: "3333333", before: "2222222", commits: 3, target } }),
    });
    const { hook, log } = setup();
    await act(() => hook.result.current.handlePickCommitAction("revert", context));
    await act(() => hook.result.current.confirmRevert());
    expect(log).toContain('undo:{"kind":"revert","targetHash":"2222222","headAfter":"3333333"}');
    expect(log.slice(-2)).toEqual(["pulse", "busy:null"]);
  });
});

describe("ResetDialog", () => {
  const props = {
    context,
    hasUncommittedChanges: true,
    previewFiles: null,
    previewFilesLoading: false,
    onModeChange: vi.fn(),
    onConfirmWarning: vi.fn(),
    onConfirmPicker: vi.fn(),
    onConfirmDiscard: vi.fn(),
    onCancel: vi.fn(),
    busy: false,
  };

  it("moves the changes chip with the mode and names the mode on its button", () => {
    const { rerender } = render(<ResetDialog {...props} step="picker" mode="soft" />);
    expect(screen.getByText("reset to this commit?")).toBeTruthy();
    expect(screen.getByText("3 commits away. pick what happens to their changes.")).toBeTruthy();
    expect(screen.getByTestId("diagram-staging").textContent).toContain("your changes");
    expect(screen.getByTestId("diagram-working").textContent).toContain("untouched");
    rerender(<ResetDialog {...props} step="picker" mode="mixed" />);
    expect(screen.getByTestId("diagram-working").textContent).toContain("your changes");
    rerender(<ResetDialog {...props} step="picker" mode="hard" />);
    expect(screen.getByTestId("diagram-staging").textContent).toContain("clean");
    expect(screen.getByTestId("diagram-working").textContent).toContain("clean");
    expect(screen.getByText("reset (hard)")).toBeTruthy();
    fireEvent.click(screen.getByDisplayValue("soft"));
    expect(props.onModeChange).toHaveBeenCalledWith("soft");
  });

  it("shows no changes left behind when the commits cancel out", () => {
    const picker = "3 commits away. pick what happens to their changes.";
    const nothing = " together they change nothing, so no file is left changed whichever mode you pick.";
    for (const c of [
      { stagedAfterSoft: false, changedAfterMixed: false, soft: false, mixed: false, note: true },
      { stagedAfterSoft: false, changedAfterMixed: true, soft: false, mixed: true, note: false },
      { stagedAfterSoft: true, changedAfterMixed: true, soft: true, mixed: true, note: false },
    ]) {
      const { rerender, unmount } = render(<ResetDialog {...props} {...c} step="picker" mode="soft" />);
      expect(screen.getByText(/pick what happens to their changes/).textContent).toBe(c.note ? picker + nothing : picker);
      expect(screen.getByTestId("diagram-staging").textContent).toContain(c.soft ? "your changes" : "clean");
      rerender(<ResetDialog {...props} {...c} step="picker" mode="mixed" />);
      expect(screen.getByTestId("diagram-working").textContent).toContain(c.mixed ? "your changes" : "clean");
      expect(screen.getByTestId("diagram-staging").textContent).toContain("clean");
      unmount();
    }
  });

  it("shows the warning and the last confirmation with their texts", () => {
    const { rerender } = render(<ResetDialog {...props} step="warning" mode="mixed" />);
    expect(screen.getByText("these commits are already on your remote")).toBeTruthy();
    fireEvent.click(screen.getByText("continue anyway"));
    expect(props.onConfirmWarning).toHaveBeenCalled();
    rerender(<ResetDialog {...props} step="confirmDiscard" mode="hard" />);
    expect(screen.getByText("this can't be recovered")).toBeTruthy();
    expect(screen.getByText(/this also throws away the uncommitted changes you have right now\.$/)).toBeTruthy();
    fireEvent.click(screen.getByText("yes, discard and reset"));
    expect(props.onConfirmDiscard).toHaveBeenCalled();
    fireEvent.click(screen.getByTestId("reset-backdrop"));
    expect(props.onCancel).toHaveBeenCalled();
  });
});

describe("RevertConfirmDialog", () => {
  const props = { context, busy: false, preview: (commits: ReactNode) => commits, onConfirm: vi.fn(), onCancel: vi.fn() };
  const buttons = () => screen.getAllByRole("button").map((b) => [b.textContent, (b as HTMLButtonElement).disabled]);

  it("offers the revert once the range is known to hold no merge", () => {
    const { rerender } = render(<RevertConfirmDialog {...props} merges={null} />);
    expect(buttons()).toEqual([
      ["cancel", false],
      ["revert 3 commits", true],
    ]);
    rerender(<RevertConfirmDialog {...props} merges={[]} />);
    expect(screen.getByText("revert to this commit?")).toBeTruthy();
    expect(screen.getByTestId("revert-confirm-text").textContent).toBe(
      "this adds new commits that undo the 3 commits after 1111111. none of them are deleted, and this is safe even if they've been pushed. continue?",
    );
    fireEvent.click(screen.getByText("revert 3 commits"));
    expect(props.onConfirm).toHaveBeenCalled();
  });

  it("says a merge in the range can't be reverted and offers only to close", () => {
    render(<RevertConfirmDialog {...props} merges={[{ hash: "3333333cccc", message: "Merge branch 'side'" }]} />);
    expect(screen.getByText("can't revert to this commit")).toBeTruthy();
    expect(screen.getByText("commits after it, newest first:")).toBeTruthy();
    expect(screen.getByTestId("revert-confirm-text").textContent).toBe(
      `the commits after 1111111 include a merge commit, 3333333 "Merge branch 'side'", which revert to here can't undo. nothing will run.`,
    );
    expect(screen.queryByText(/safe/)).toBeNull();
    expect(buttons()).toEqual([["close", false]]);
    fireEvent.click(screen.getByText("close"));
    expect(props.onCancel).toHaveBeenCalled();
  });
});
