import { describe, expect, it } from "vitest";
import {
  canCommit,
  canDiscard,
  checkboxAction,
  commitButtonLabel,
  isPartlyStaged,
  stagedCount,
  statusLabelColor,
} from "./stagingModel";

const file = (path: string, staged: boolean, statusLabel = staged ? "staged" : "modified") => ({ path, staged, statusLabel });

describe("staging model", () => {
  it.each([
    ["untracked", "var(--lane-4)"],
    ["staged", "var(--lane-3)"],
    ["modified", "var(--lane-2)"],
    ["deleted", "var(--lane-8)"],
    ["modified (+ more unstaged)", "var(--lane-2)"],
    ["changed", "var(--lane-2)"],
    ["toString", "var(--lane-2)"],
  ])("colours %j with %s", (label, colour) => {
    expect(statusLabelColor(label)).toBe(colour);
  });

  it.each([
    [0, "commit "],
    [1, "commit 1 file"],
    [2, "commit 2 files"],
  ])("labels the button for %i staged files", (n, label) => {
    expect(commitButtonLabel(n)).toBe(label);
  });

  it.each([
    ["staged", true, false, "unstage"],
    ["modified (+ more unstaged)", true, true, "stage"],
    ["modified", false, false, "stage"],
    ["untracked", false, false, "stage"],
    ["deleted", false, false, "stage"],
  ] as const)("a %s file: partly staged %s, its checkbox will %s", (label, staged, partly, action) => {
    expect(isPartlyStaged(file("x", staged, label))).toBe(partly);
    expect(checkboxAction(file("x", staged, label))).toBe(action);
  });

  it("counts the staged files", () => {
    expect(stagedCount([file("a", true), file("b", false), file("c", true, "modified (+ more unstaged)")])).toBe(2);
  });

  it.each([
    [1, "fix", false, true],
    [0, "fix", false, false],
    [1, " \n\u00a0\u2003", false, false],
    [1, "fix", true, false],
  ])("commit with %i staged, message %j, busy %s: %s", (staged, message, busy, expected) => {
    expect(canCommit(staged, message, busy)).toBe(expected);
  });

  it("offers no discard for a file whose changes are all staged", () => {
    expect(canDiscard(file("a", true))).toBe(false);
    expect(canDiscard(file("a", true, "modified (+ more unstaged)"))).toBe(true);
    expect(canDiscard(file("a", false, "untracked"))).toBe(true);
  });
});
