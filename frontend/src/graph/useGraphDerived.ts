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

export function graphKeys(graph: CommitGraphData): Set<string> {
  const keys = new Set<string>();
  for (const commit of graph.commits) keys.add(commit.hash);
  for (const edge of graph.edges) keys.add(edgeKey(edge));
  return keys;
}

// Items (rows, edges, parts) that a new source brings for the first time.
// They animate their entrance only in the render that brings them: an item
// that reaches the drawn range later, by scrolling, has long been there as
// far as the user can tell. `keysOf` must not change from render to render.
export function useFreshKeys<T>(source: T, keysOf: (source: T) => ReadonlySet<string>): (key: string) => boolean {
  const drawnKeys = useRef<ReadonlySet<string>>(new Set());
  const settled = useRef<T | null>(null);
  const { keys, fresh } = useMemo(() => {
    const keys = keysOf(source);
    const fresh = new Set<string>();
    for (const key of keys) if (!drawnKeys.current.has(key)) fresh.add(key);
    return { keys, fresh };
  }, [source]);
  useEffect(() => {
    drawnKeys.current = keys;
    settled.current = source;
  }, [source, keys]);
  const firstRender = settled.current !== source;
  return (key) => firstRender && fresh.has(key);
}
