import { describe, expect, it } from "vitest";
import { commitOfRef, isHeadCommit, parseRefLabel, refLegend, splitOverflow } from "./refs";
import { commit } from "./testGraphs";

describe("reference labels", () => {
  it.each([
    ["HEAD", { label: "HEAD (detached)", head: true }],
    ["HEAD -> main", { label: "main", head: true }],
    ["origin/main", { label: "origin/main", head: false }],
    ["tag: v1", { label: "tag: v1", head: false }],
    ["HEADLINE", { label: "HEADLINE", head: false }],
  ])("%s", (ref, expected) => expect(parseRefLabel(ref)).toEqual(expected));

  it("finds HEAD in either form", () => {
    expect(isHeadCommit({ refs: ["tag: v1", "HEAD"] })).toBe(true);
    expect(isHeadCommit({ refs: ["HEAD -> feature/x"] })).toBe(true);
    expect(isHeadCommit({ refs: ["origin/HEAD", "main"] })).toBe(false);
  });
});

describe("commitOfRef", () => {
  const commits = [
    commit("a", [], 1, 0, { refs: ["HEAD -> main"] }),
    commit("b", [], 9, 1, { refs: ["tag: v1", "origin/main"] }),
  ];
  it.each([
    ["origin/main", "b"],
    ["main", "a"],
    ["origin/feat", null],
  ])("%s is on %s", (label, hash) => expect(commitOfRef(commits, label)).toBe(hash));
});

describe("refLegend", () => {
  it("lists each label once with its first commit's colour and head flag", () => {
    const legend = refLegend([
      commit("a", [], 1, 0, { refs: ["HEAD -> main", "origin/main"] }),
      commit("b", [], 9, 1, { refs: ["main", "tag: v2"] }),
    ]);
    expect(legend).toEqual([
      { label: "main", head: true, color: "var(--lane-2)" },
      { label: "origin/main", head: false, color: "var(--lane-2)" },
      { label: "tag: v2", head: false, color: "var(--lane-2)" },
    ]);
  });

  it("shows six chips and folds the rest into the overflow", () => {
    const labels = ["a", "b", "c", "d", "e", "f", "g", "h"];
    const { shown, hidden } = splitOverflow(labels);
    expect(shown).toEqual(["a", "b", "c", "d", "e", "f"]);
    expect(hidden).toEqual(["g", "h"]);
    expect(splitOverflow(labels, 3).hidden).toHaveLength(5);
  });
});
