// Small graphs for the tests of this folder.
import type { CommitGraphData, GraphCommit, GraphEdge } from "../bridge/types";

export function commit(hash: string, parents: string[], lane: number, row: number, extra: Partial<GraphCommit> = {}): GraphCommit {
  return { hash, parents, author: "Ann", date: "2 days ago", message: `subject ${hash}`, refs: [], lane, row, onRemote: true, ...extra };
}

// Edges between loaded commits, as the back end lists them.
export function graphOf(commits: GraphCommit[]): CommitGraphData {
  const byHash = new Map(commits.map((c) => [c.hash, c]));
  const edges: GraphEdge[] = [];
  for (const c of commits)
    for (const p of c.parents) {
      const parent = byHash.get(p);
      if (parent) edges.push({ from: c.hash, to: p, fromLane: c.lane, fromRow: c.row, toLane: parent.lane, toRow: parent.row });
    }
  const laneCount = commits.length ? Math.max(...commits.map((c) => c.lane)) + 1 : 0;
  return { commits, edges, laneCount, hasMore: false };
}

// h0 (HEAD -> main) … h{n-1}, one lane, newest first.
export function linear(n: number): CommitGraphData {
  const commits = Array.from({ length: n }, (_, i) =>
    commit(`h${i}`, i + 1 < n ? [`h${i + 1}`] : [], 0, i, i === 0 ? { refs: ["HEAD -> main"] } : {}),
  );
  return graphOf(commits);
}

// main: m0 (HEAD) - m1 - base;  side: s0 - base  (s0 is in lane 1)
export function branched(): CommitGraphData {
  return graphOf([
    commit("m0", ["m1"], 0, 0, { refs: ["HEAD -> main"], onRemote: false }),
    commit("s0", ["base"], 1, 1, { refs: ["side"] }),
    commit("m1", ["base"], 0, 2, { refs: ["origin/main"] }),
    commit("base", [], 0, 3),
  ]);
}
