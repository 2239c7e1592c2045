import { describe, expect, it } from "vitest";
import { buildCommitActionContext, menuAllowed } from "./commitActions";
import { ancestorsOf, childrenOf, findHeadHash, indexCommits, lineageOf } from "./lineage";
import { branched, linear } from "./testGraphs";
import type { CommitGraphData } from "../bridge/types";

function derive(graph: CommitGraphData) {
  const index = indexCommits(graph.commits);
  const headHash = findHeadHash(graph.commits);
  const headAncestors = headHash ? ancestorsOf(headHash, index) : new Set<string>();
  return { index, headHash, headAncestors };
}

function contextFor(graph: CommitGraphData, hash: string) {
  const { index, headHash, headAncestors } = derive(graph);
  return buildCommitActionContext(index.get(hash)!, graph.commits, index, headHash, headAncestors);
}

describe("buildCommitActionContext", () => {
  it("counts HEAD alone when the parent of HEAD is picked", () => {
    const ctx = contextFor(linear(10), "h1");
    expect(ctx).toEqual({
      target: { hash: "h1", message: "subject h1" },
      head: { hash: "h0", message: "subject h0" },
      commits: 1,
      affected: [{ hash: "h0", message: "subject h0" }],
      affectedMore: 0,
    });
  });

  it("lists the first five of nine commits and counts the rest", () => {
    const ctx = contextFor(linear(12), "h9")!;
    expect(ctx.commits).toBe(9);
    expect(ctx.affected.map((c) => c.hash)).toEqual(["h0", "h1", "h2", "h3", "h4"]);
    expect(ctx.affectedMore).toBe(4);
  });

  it("leaves out commits of other branches and answers null without HEAD", () => {
    expect(contextFor(branched(), "base")!.affected.map((c) => c.hash)).toEqual(["m0", "m1"]);
    const headless = linear(3);
    headless.commits[0] = { ...headless.commits[0], refs: ["main"] };
    expect(contextFor(headless, "h1")).toBeNull();
  });
});

describe("menuAllowed", () => {
  const graph = branched();
  const { headHash, headAncestors } = derive(graph);
  const rules = { hasAction: true, headHash, headAncestors };
  it.each([
    ["an ancestor of HEAD", "m1", rules, true],
    ["the root below HEAD", "base", rules, true],
    ["the HEAD commit itself", "m0", rules, false],
    ["a commit on another branch", "s0", rules, false],
    ["any commit without an action", "m1", { ...rules, hasAction: false }, false],
    ["any commit without HEAD", "m1", { hasAction: true, headHash: null, headAncestors: new Set<string>() }, false],
  ])("%s", (_, hash, r, allowed) => expect(menuAllowed({ hash }, r)).toBe(allowed));
});

describe("lineage", () => {
  it("holds the focus, its ancestors and its descendants, not its cousins", () => {
    const graph = branched();
    const index = indexCommits(graph.commits);
    const lineage = lineageOf("m1", index, childrenOf(graph.edges))!;
    expect([...lineage].sort()).toEqual(["base", "m0", "m1"]);
    expect(lineageOf(null, index, childrenOf(graph.edges))).toBeNull();
  });

  it("keeps a focus that is not shown, alone", () => {
    const graph = linear(3);
    expect([...lineageOf("gone", indexCommits(graph.commits), childrenOf(graph.edges))!]).toEqual(["gone"]);
  });
});
