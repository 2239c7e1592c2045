import { useEffect, useMemo, useRef } from "react";
import type { CommitGraphData } from "../bridge/types";
import { edgeKey } from "./geometry";
import { ancestorsOf, childrenOf, findHeadHash, indexCommits } from "./lineage";
import { refLegend } from "./refs";

// Everything the view needs that depends on the graph alone, computed once per graph.
export function useGraphDerived(graph: CommitGraphData) {
  return useMemo(() => {
    const commitsByHash = indexCommits(graph.commits);
    const headHash = findHeadHash(graph.commits);
    return {
      commitsByHash,
      childrenOf: childrenOf(graph.edges),
      headHash,
      refLegend: refLegend(graph.commits),
      headAncestors: headHash === null ? new Set<string>() : ancestorsOf(headHash, commitsByHash),
      anyUnpushed: graph.commits.some((c) => !c.onRemote),
    };
  }, [graph]);
}

function keysOf(graph: CommitGraphData): Set<string> {
  const keys = new Set<string>();
  for (const commit of graph.commits) keys.add(commit.hash);
  for (const edge of graph.edges) keys.add(edgeKey(edge));
  return keys;
}

// Rows and edges that a graph brings for the first time. They animate their
// entrance only in the render that brings them: a row that reaches the drawn
// range later, by scrolling, has long been there as far as the user can tell.
export function useFreshKeys(graph: CommitGraphData): (key: string) => boolean {
  const drawnKeys = useRef<Set<string>>(new Set());
  const settled = useRef<CommitGraphData | null>(null);
  const { keys, fresh } = useMemo(() => {
    const keys = keysOf(graph);
    const fresh = new Set<string>();
    for (const key of keys) if (!drawnKeys.current.has(key)) fresh.add(key);
    return { keys, fresh };
  }, [graph]);
  useEffect(() => {
    drawnKeys.current = keys;
    settled.current = graph;
  }, [graph, keys]);
  const firstRender = settled.current !== graph;
  return (key) => firstRender && fresh.has(key);
}
