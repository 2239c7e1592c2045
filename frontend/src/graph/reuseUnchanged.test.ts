import { describe, expect, it } from "vitest";
import type { CommitGraphData } from "../bridge/types";
import { reuseUnchanged } from "./reuseUnchanged";
import { commit, graphOf, linear } from "./testGraphs";

// A fresh copy, as a new answer from the back end would be.
const answer = (graph: CommitGraphData): CommitGraphData => JSON.parse(JSON.stringify(graph));

describe("reuseUnchanged", () => {
  it("keeps the shown graph itself when an answer brings nothing new", () => {
    const shown = linear(5);
    expect(reuseUnchanged(shown, answer(shown))).toBe(shown);
  });

  it("keeps the earlier pages' records and takes the new page's", () => {
    const shown = { ...linear(3), hasMore: true };
    const next = answer(linear(6));
    const merged = reuseUnchanged(shown, next);
    expect(merged).toEqual(next);
    expect(merged.commits.slice(0, 2)).toEqual(shown.commits.slice(0, 2));
    merged.commits.slice(0, 2).forEach((c, i) => expect(c).toBe(shown.commits[i]));
    merged.edges.slice(0, 2).forEach((e, i) => expect(e).toBe(shown.edges[i]));
    // The old page's last commit lists a parent now (the test graphs leave
    // out parents that are not loaded), and its link to it is new.
    expect(merged.commits[2]).toBe(next.commits[2]);
    expect(merged.edges[2]).toBe(next.edges[2]);
    expect(merged.commits.slice(3)).toEqual(next.commits.slice(3));
    merged.commits.slice(3).forEach((c, i) => expect(c).toBe(next.commits[3 + i]));
  });

  it.each([
    ["refs", { refs: ["HEAD -> main", "origin/main"] }],
    ["remote reachability", { onRemote: false }],
    ["relative date", { date: "3 days ago" }],
    ["lane", { lane: 1 }],
  ])("takes the new record of a commit whose %s changed", (_, change) => {
    const shown = linear(3);
    const next = answer(graphOf([commit("h0", ["h1"], 0, 0, { refs: ["HEAD -> main"], ...change }), ...answer(shown).commits.slice(1)]));
    const merged = reuseUnchanged(shown, next);
    expect(merged).toEqual(next);
    expect(merged.commits[0]).toBe(next.commits[0]);
    expect(merged.commits[1]).toBe(shown.commits[1]);
  });

  it("drops commits the answer no longer holds", () => {
    const shown = linear(4);
    const next = answer(graphOf(linear(4).commits.slice(1).map((c, row) => ({ ...c, row, refs: row === 0 ? ["HEAD -> main"] : [] }))));
    const merged = reuseUnchanged(shown, next);
    expect(merged).toEqual(next);
    expect(merged.commits.map((c) => c.hash)).toEqual(["h1", "h2", "h3"]);
  });

  it("takes an answer as it is when nothing was shown", () => {
    const next = linear(2);
    expect(reuseUnchanged({ laneCount: 0, hasMore: false, commits: [], edges: [] }, next)).toBe(next);
  });
});
