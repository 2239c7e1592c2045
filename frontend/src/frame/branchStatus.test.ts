import { describe, expect, it } from "vitest";
import { syncPills, workingTreePill } from "./branchStatus";

describe("syncPills", () => {
  it.each([
    [
      "two ahead",
      { upstream: "origin/main", ahead: 2, behind: 0 },
      [{ label: "↑2", title: "2 commits not pushed to origin/main yet", muted: false }],
    ],
    [
      "one ahead, one behind",
      { upstream: "origin/main", ahead: 1, behind: 1 },
      [
        { label: "↑1", title: "1 commit not pushed to origin/main yet", muted: false },
        { label: "↓1", title: "1 commit on origin/main you don't have yet, pull to catch up", muted: false },
      ],
    ],
    [
      "three behind",
      { upstream: "origin/dev", ahead: 0, behind: 3 },
      [{ label: "↓3", title: "3 commits on origin/dev you don't have yet, pull to catch up", muted: false }],
    ],
    ["in sync", { upstream: "origin/main", ahead: 0, behind: 0 }, [{ label: "up to date", title: "in sync with origin/main", muted: false }]],
    [
      "no upstream despite counts",
      { upstream: null, ahead: 4, behind: 1 },
      [{ label: "no upstream", title: "this branch hasn't been pushed anywhere yet", muted: true }],
    ],
    [
      "an empty upstream",
      { upstream: "", ahead: 0, behind: 0 },
      [{ label: "no upstream", title: "this branch hasn't been pushed anywhere yet", muted: true }],
    ],
  ])("%s", (_n, branch, expected) => {
    expect(syncPills(branch)).toEqual(expected);
  });
});

describe("workingTreePill", () => {
  it.each([
    [0, "clean", "working directory matches the last commit, nothing to commit", "var(--lane-3)"],
    [1, "1 uncommitted", "1 file changed since the last commit", "var(--lane-2)"],
    [5, "5 uncommitted", "5 files changed since the last commit", "var(--lane-2)"],
  ])("%i changed files", (n, label, title, dotColor) => {
    expect(workingTreePill(n)).toEqual({ label, title, muted: false, dotColor });
  });
});
