import { describe, expect, it } from "vitest";
import {
  DIAGRAM_NODE_TOP,
  DIAGRAM_RIGHT_X,
  diagramFor,
  flowDots,
  revertMadeText,
  revertRows,
  truncateLabel,
  type OperationDiagramInput,
} from "./diagramModel";
import type { OperationKind } from "./explanations";
import { diagramLabels } from "./testFixtures";

describe("truncateLabel", () => {
  it.each([
    ["feature/abcdefghijk", 13, "feature/abcd…"],
    ["feature/abcde", 13, "feature/abcde"],
    ["short", 13, "short"],
    ["", 13, ""],
    ["0123456789abcdefghijklmnopq", 24, "0123456789abcdefghijklm…"],
  ])("%s at %i", (text, max, cut) => {
    expect(truncateLabel(text, max)).toBe(cut);
  });

  it("defaults to 13 units", () => {
    expect(truncateLabel("a".repeat(20))).toBe(`${"a".repeat(12)}…`);
  });
});

describe("geometry", () => {
  it("centres the nodes and puts the right one against the edge", () => {
    expect(DIAGRAM_NODE_TOP).toBe(25);
    expect(DIAGRAM_RIGHT_X).toBe(150);
  });

  it.each([
    [0, 0],
    [1, 1],
    [5, 5],
    [12, 5],
  ])("%i moved items give %i dots", (count, dots) => {
    expect(flowDots(count, "leftToRight")).toHaveLength(dots);
  });

  it("spaces the dots evenly over one trip, along the direction", () => {
    const dots = flowDots(3, "rightToLeft");
    expect(dots.map((d) => d.delay)).toEqual([0, 0.5, 1]);
    expect(dots[0]).toMatchObject({ fromX: 150, toX: 82 });
    expect(flowDots(1, "leftToRight")[0]).toMatchObject({ fromX: 82, toX: 150 });
  });

  it.each([
    [0, [], null],
    [2, ["commit 1", "commit 2"], null],
    [4, ["commit 1", "commit 2", "commit 3", "commit 4"], null],
    [6, ["commit 1", "commit 2", "commit 3", "commit 4"], "+2 more"],
  ])("a revert of %i lists %j", (count, rows, more) => {
    expect(revertRows(count)).toEqual({ rows, more });
  });

  // git makes one revert commit per commit undone.
  it.each([
    [1, "1 new commit: undoes all of the above"],
    [3, "3 new commits: undo all of the above"],
  ])("a revert of %i says %j", (count, text) => {
    expect(revertMadeText(count)).toBe(text);
  });
});

describe("diagramFor", () => {
  const input = (kind: OperationKind, extra: Partial<OperationDiagramInput> = {}): OperationDiagramInput => ({
    kind,
    count: 2,
    ...diagramLabels,
    ...extra,
  });

  it.each<[OperationKind, unknown]>([
    [
      "pull",
      {
        type: "flow",
        direction: "rightToLeft",
        count: 2,
        left: { icon: "branch", title: "your branch", sublabel: "main", color: "var(--lane-1)" },
        right: { icon: "cloud", title: "remote", sublabel: "origin/main", color: "var(--lane-3)" },
      },
    ],
    ["push", { type: "flow", direction: "leftToRight", left: { title: "your branch" }, right: { title: "remote" } }],
    [
      "stash",
      {
        left: { icon: "file", title: "working dir", sublabel: "2 files", color: "var(--lane-2)" },
        right: { icon: "stash", title: "stash", sublabel: "tucked away", color: "var(--lane-4)" },
      },
    ],
    ["commit", { left: { title: "staged", sublabel: "2 files" }, right: { icon: "branch", title: "history", sublabel: "main", color: "var(--lane-3)" } }],
    ["switchBranch", { type: "branchMove", fromLabel: "previous branch", toLabel: "main", isNew: false }],
    ["createBranch", { type: "branchMove", fromLabel: "develop", toLabel: "main", isNew: true }],
    ["revert", { type: "revert", target: "abc1234", count: 2 }],
    ["undo", { type: "undo", beforeLabel: "before", afterLabel: "now" }],
    [
      "merge",
      {
        direction: "leftToRight",
        left: { title: "merging in", sublabel: "abc1234", color: "var(--lane-2)" },
        right: { title: "your branch", sublabel: "main", color: "var(--lane-1)" },
      },
    ],
    [
      "rebase",
      {
        direction: "leftToRight",
        left: { title: "replaying", sublabel: "main", color: "var(--lane-1)" },
        right: { title: "onto", sublabel: "abc1234", color: "var(--lane-4)" },
      },
    ],
  ])("%s", (kind, model) => {
    expect(diagramFor(input(kind))).toMatchObject(model as object);
  });

  it.each<OperationKind>(["forcePush", "applyStash", "popStash", "dropStash", "reset"])("%s has none", (kind) => {
    expect(diagramFor(input(kind))).toBeNull();
  });

  it("uses before and after when known and cuts node labels", () => {
    expect(diagramFor(input("switchBranch", { before: "main", after: "feature" }))).toMatchObject({ fromLabel: "main", toLabel: "feature" });
    expect(diagramFor(input("undo", { before: "abc1234", after: "def5678" }))).toMatchObject({ beforeLabel: "abc1234", afterLabel: "def5678" });
    expect(diagramFor(input("stash", { count: 1 }))).toMatchObject({ left: { sublabel: "1 file" } });
    expect(diagramFor(input("pull", { branch: "a-twenty-char-branch" }))).toMatchObject({
      left: { sublabel: "a-twenty-cha…", fullLabel: "a-twenty-char-branch" },
    });
    // a name that fits needs no second copy for its tooltip
    expect(diagramFor(input("pull", { branch: "feature-login" }))).toEqual(
      expect.objectContaining({ left: { icon: "branch", title: "your branch", sublabel: "feature-login", color: "var(--lane-1)" } }),
    );
  });
});
