import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { CommitGraphData, GraphCommit } from "../bridge/types";
import { buildCommitActionContext, type CommitActionContext, type CommitActionKind, menuAllowed } from "./commitActions";
import { CommitRow, LeavingRow } from "./CommitRow";
import { canvasHeight, canvasWidth, edgeInRange, edgeKey, rowsNear, textColumnWidth, textColumnX } from "./geometry";
import { GraphBackdrop } from "./GraphBackdrop";
import { type DrawnEdge, GraphEdges } from "./GraphEdges";
import { GraphHeader } from "./GraphHeader";
import { edgeInLineage, inLineage, lineageOf } from "./lineage";
import { isHeadCommit } from "./refs";
import { graphKeys, useFreshKeys, useGraphDerived } from "./useGraphDerived";
import { useLeavingRows } from "./useLeavingRows";
import { useLoadMoreObserver } from "./useLoadMoreObserver";
import { usePrefersReducedMotion } from "./usePrefersReducedMotion";
import { useRowWindow } from "./useRowWindow";

export interface CommitGraphViewProps {
  graph: CommitGraphData;
  pulseHash?: string | null;
  hasMore?: boolean;
  loadingMore?: boolean;
  // The first answer has not come yet: an empty graph is not yet known empty.
  loading?: boolean;
  onLoadMore?: () => void;
  onCommitAction?: (kind: CommitActionKind, context: CommitActionContext) => void;
}

const mutedCentred = { textAlign: "center", fontSize: 12, color: "var(--text-muted)" } as const;

function GraphFooter({ loadingMore, hasMore }: { loadingMore: boolean; hasMore: boolean }) {
  if (loadingMore) return <>loading more history…</>;
  if (hasMore) return null;
  return <>beginning of history</>;
}

export function CommitGraphView({
  graph,
  pulseHash = null,
  hasMore = false,
  loadingMore = false,
  loading = false,
  onLoadMore,
  onCommitAction,
}: CommitGraphViewProps) {
  const [hoveredHash, setHoveredHash] = useState<string | null>(null);
  const [menuHash, setMenuHash] = useState<string | null>(null);
  const reducedMotion = usePrefersReducedMotion();
  const derived = useGraphDerived(graph);
  const isFresh = useFreshKeys(graph, graphKeys);
  const canvasRef = useRef<HTMLDivElement>(null);
  const footerRef = useRef<HTMLDivElement>(null);
  const commitCount = graph.commits.length;
  const near = useCallback(
    (top: number, bottom: number, overscan: number) => rowsNear(top, bottom, commitCount, overscan),
    [commitCount],
  );
  const range = useRowWindow(canvasRef, near);
  const rows = graph.commits.slice(range.first, range.end);
  const { leaving, left } = useLeavingRows(derived.commitsByHash, rows);
  useLoadMoreObserver(footerRef, hasMore, onLoadMore);

  const focusHash = hoveredHash ?? pulseHash;
  const lineage = useMemo(
    () => lineageOf(focusHash, derived.commitsByHash, derived.childrenOf),
    [focusHash, derived],
  );

  const rules = { hasAction: !!onCommitAction, headHash: derived.headHash, headAncestors: derived.headAncestors };
  const canOpenMenu = (commit: GraphCommit) => menuAllowed(commit, rules);

  // A press anywhere but on the open row closes its menu.
  useEffect(() => {
    if (menuHash === null) return;
    const close = (event: MouseEvent) => {
      const row = canvasRef.current?.querySelector(`[data-hash="${menuHash}"]`);
      if (row && event.target instanceof Node && row.contains(event.target)) return;
      setMenuHash(null);
    };
    document.addEventListener("mousedown", close);
    return () => document.removeEventListener("mousedown", close);
  }, [menuHash]);

  const onEnter = useCallback((hash: string) => setHoveredHash(hash), []);
  const onLeave = useCallback((hash: string) => setHoveredHash((current) => (current === hash ? null : current)), []);
  const onToggleMenu = useCallback((hash: string) => setMenuHash((current) => (current === hash ? null : hash)), []);
  // Read through a ref so that the rows' callbacks stay the same from render
  // to render, and rows that only scroll along are not drawn again.
  const pickContext = useRef({ graph, derived, onCommitAction });
  pickContext.current = { graph, derived, onCommitAction };
  const onPick = useCallback((kind: CommitActionKind, commit: GraphCommit) => {
    setMenuHash(null);
    const { graph, derived, onCommitAction } = pickContext.current;
    const context = buildCommitActionContext(
      commit,
      graph.commits,
      derived.commitsByHash,
      derived.headHash,
      derived.headAncestors,
    );
    if (context && onCommitAction) onCommitAction(kind, context);
  }, []);

  if (graph.commits.length === 0) {
    return (
      <div style={{ ...mutedCentred, padding: "40px 0" }}>{loading ? "loading history…" : "no commits yet."}</div>
    );
  }

  const width = canvasWidth(graph.laneCount);
  const height = canvasHeight(graph.commits.length);
  const textX = textColumnX(graph.laneCount);
  const textWidth = textColumnWidth(graph.laneCount);
  const edges: DrawnEdge[] = [];
  for (const edge of graph.edges) {
    if (!edgeInRange(edge, range)) continue;
    const onRemote = derived.commitsByHash.get(edge.from)?.onRemote ?? true;
    const inIt = edgeInLineage(lineage, edge);
    edges.push({
      edge,
      onRemote,
      inLineage: inIt,
      sparks: lineage !== null && inIt && onRemote && !reducedMotion,
      fresh: isFresh(edgeKey(edge)),
    });
  }

  return (
    <div>
      <GraphHeader legend={derived.refLegend} anyUnpushed={derived.anyUnpushed} />
      <div ref={canvasRef} data-testid="graph-canvas" style={{ position: "relative", width, height }}>
        <svg width={width} height={height} style={{ position: "absolute", left: 0, top: 0, overflow: "visible" }}>
          <GraphBackdrop laneCount={graph.laneCount} height={height} />
          <GraphEdges edges={edges} />
        </svg>
        {rows.map((commit) => {
          const allowed = canOpenMenu(commit);
          return (
            <CommitRow
              key={commit.hash}
              commit={commit}
              width={width}
              textX={textX}
              textWidth={textWidth}
              isHead={isHeadCommit(commit)}
              focused={focusHash === commit.hash}
              inLineage={inLineage(lineage, commit.hash)}
              hovered={hoveredHash === commit.hash}
              menuAllowed={allowed}
              menuOpen={allowed && menuHash === commit.hash}
              fresh={isFresh(commit.hash)}
              reducedMotion={reducedMotion}
              onEnter={onEnter}
              onLeave={onLeave}
              onToggleMenu={onToggleMenu}
              onPick={onPick}
            />
          );
        })}
        {leaving.map((commit) => (
          <LeavingRow
            key={commit.hash}
            commit={commit}
            width={width}
            textX={textX}
            textWidth={textWidth}
            reducedMotion={reducedMotion}
            onLeft={left}
          />
        ))}
      </div>
      <div ref={footerRef} data-testid="graph-footer" style={{ ...mutedCentred, padding: "14px 0", minHeight: 16 }}>
        <GraphFooter loadingMore={loadingMore} hasMore={hasMore} />
      </div>
    </div>
  );
}
