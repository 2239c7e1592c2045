// Where things stand on the graph's canvas, and the shape of every edge.

import type { GraphEdge } from "../bridge/types";

export const GRAPH_ROW_HEIGHT = 60;
export const GRAPH_LANE_WIDTH = 32;
export const GRAPH_LANE_X0 = 24;
export const GRAPH_DOT_RADIUS = 7.5;
export const GRAPH_MERGE_DOT_SIZE = 15;
export const GRAPH_ROW_Y0 = 30;
export const GRAPH_LEGEND_MAX_REFS = 6;
export const GRAPH_AFFECTED_PREVIEW_MAX = 5;
export const GRAPH_ROW_MAX_REFS = 3;

// Room for a row's texts to the right of the lanes.
const TEXT_COLUMN_WIDTH = 420;
const TEXT_COLUMN_GAP = 20;
const TEXT_COLUMN_RIGHT_MARGIN = 8;
const MIN_CANVAS_HEIGHT = 120;

export const LANE_COLORS = [
  "var(--lane-1)",
  "var(--lane-2)",
  "var(--lane-3)",
  "var(--lane-4)",
  "var(--lane-5)",
  "var(--lane-6)",
  "var(--lane-7)",
  "var(--lane-8)",
] as const;

export function laneColor(lane: number): string {
  return LANE_COLORS[lane % LANE_COLORS.length];
}

export function laneX(lane: number): number {
  return GRAPH_LANE_X0 + lane * GRAPH_LANE_WIDTH;
}

export function rowY(row: number): number {
  return GRAPH_ROW_Y0 + row * GRAPH_ROW_HEIGHT;
}

export function canvasWidth(laneCount: number): number {
  return GRAPH_LANE_X0 + laneCount * GRAPH_LANE_WIDTH + TEXT_COLUMN_WIDTH;
}

export function canvasHeight(commitCount: number): number {
  return Math.max(MIN_CANVAS_HEIGHT, 2 * GRAPH_ROW_Y0 + commitCount * GRAPH_ROW_HEIGHT);
}

export function textColumnX(laneCount: number): number {
  return GRAPH_LANE_X0 + laneCount * GRAPH_LANE_WIDTH + TEXT_COLUMN_GAP;
}

export function textColumnWidth(laneCount: number): number {
  return canvasWidth(laneCount) - TEXT_COLUMN_RIGHT_MARGIN - textColumnX(laneCount);
}

// A stable number in [0, 0.999] from a text (32-bit FNV-1a over UTF-16 code
// units), so an edge bends the same way on every drawing.
export function edgeJitter(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return (hash >>> 0) % 1000 / 1000;
}

// Kept per link record: the graph keeps its records across answers, so each
// key is built once rather than on every render and every page.
const edgeKeys = new WeakMap<object, string>();

export function edgeKey(edge: Pick<GraphEdge, "from" | "to">): string {
  let key = edgeKeys.get(edge);
  if (key === undefined) {
    key = `${edge.from}->${edge.to}`;
    edgeKeys.set(edge, key);
  }
  return key;
}

// From the child's dot to the parent's: a quadratic curve within one lane,
// a cubic one with both control points at mid-height across lanes.
export function edgePath(edge: GraphEdge): string {
  const x1 = laneX(edge.fromLane);
  const y1 = rowY(edge.fromRow);
  const x2 = laneX(edge.toLane);
  const y2 = rowY(edge.toRow);
  const ym = (y1 + y2) / 2;
  const bend = (edgeJitter(edgeKey(edge)) - 0.5) * 9;
  if (x1 === x2) return `M ${x1} ${y1} Q ${x1 + bend} ${ym} ${x2} ${y2}`;
  return `M ${x1} ${y1} C ${x1 + bend * 0.5} ${ym}, ${x2 - bend * 0.5} ${ym}, ${x2} ${y2}`;
}

export interface RowRange {
  first: number; // first row drawn
  end: number; // one past the last row drawn
}

// Rows worth drawing: those within `overscan` pixels of the visible part of
// the canvas. `visibleTop` and `visibleBottom` are canvas coordinates. The
// range moves in blocks so that scrolling re-renders only now and then.
export function rowsNear(visibleTop: number, visibleBottom: number, rowCount: number, overscan: number): RowRange {
  const block = 8;
  const top = visibleTop - overscan - GRAPH_ROW_Y0;
  const bottom = visibleBottom + overscan - GRAPH_ROW_Y0;
  const first = Math.max(0, Math.floor(Math.floor(top / GRAPH_ROW_HEIGHT) / block) * block);
  const end = Math.min(rowCount, Math.ceil(Math.ceil(bottom / GRAPH_ROW_HEIGHT + 1) / block) * block);
  return { first: Math.min(first, rowCount), end: Math.max(end, Math.min(first, rowCount)) };
}

// An edge is drawn when its span of rows meets the drawn range.
export function edgeInRange(edge: GraphEdge, range: RowRange): boolean {
  return edge.toRow >= range.first && edge.fromRow < range.end;
}
