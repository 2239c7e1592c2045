// Every history answer repeats all earlier pages. Holding on to the records
// already kept for commits and links that did not change lets the new
// answer's copies die young. Otherwise each page leaves a whole copy of the
// loaded history to the engine's old generation, which gives it back late,
// and the window's memory grows with every page loaded.

import type { CommitGraphData, GraphCommit, GraphEdge } from "../bridge/types";

const sameList = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x, i) => x === b[i]);

function sameCommit(a: GraphCommit, b: GraphCommit): boolean {
  return (
    a.hash === b.hash &&
    a.row === b.row &&
    a.lane === b.lane &&
    a.onRemote === b.onRemote &&
    a.date === b.date &&
    a.message === b.message &&
    a.author === b.author &&
    sameList(a.parents, b.parents) &&
    sameList(a.refs, b.refs)
  );
}

function sameEdge(a: GraphEdge, b: GraphEdge): boolean {
  return (
    a.from === b.from &&
    a.to === b.to &&
    a.fromLane === b.fromLane &&
    a.fromRow === b.fromRow &&
    a.toLane === b.toLane &&
    a.toRow === b.toRow
  );
}

// `next` with each commit and link that equals one of `previous` replaced by
// that earlier record. When nothing changed at all, `previous` itself.
export function reuseUnchanged(previous: CommitGraphData, next: CommitGraphData): CommitGraphData {
  if (previous.commits.length === 0 || next.commits.length === 0) return next;
  const commitsByHash = new Map(previous.commits.map((c) => [c.hash, c]));
  const edgesByChild = new Map<string, GraphEdge[]>();
  for (const edge of previous.edges) {
    const list = edgesByChild.get(edge.from);
    if (list) list.push(edge);
    else edgesByChild.set(edge.from, [edge]);
  }
  let changed =
    next.laneCount !== previous.laneCount ||
    next.hasMore !== previous.hasMore ||
    next.commits.length !== previous.commits.length ||
    next.edges.length !== previous.edges.length;
  const commits = next.commits.map((commit, i) => {
    const kept = commitsByHash.get(commit.hash);
    const reused = kept && sameCommit(kept, commit) ? kept : commit;
    if (reused !== previous.commits[i]) changed = true;
    return reused;
  });
  const edges = next.edges.map((edge, i) => {
    const kept = edgesByChild.get(edge.from)?.find((e) => sameEdge(e, edge));
    const reused = kept ?? edge;
    if (reused !== previous.edges[i]) changed = true;
    return reused;
  });
  return changed ? { ...next, commits, edges } : previous;
}
