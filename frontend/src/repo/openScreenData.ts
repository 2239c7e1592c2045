// The fixed pictures of the open screen: background glows, feature lines and
// the welcome drawing of a small branching history.

export interface OpenScreenGlow {
  color: string;
  size: number;
  top: string;
  left: string;
  period: number;
}

export const openScreenGlows: OpenScreenGlow[] = [
  { color: "var(--lane-3)", size: 420, top: "-10%", left: "-8%", period: 22 },
  { color: "var(--lane-1)", size: 460, top: "40%", left: "70%", period: 26 },
  { color: "var(--lane-7)", size: 320, top: "70%", left: "5%", period: 19 },
];

// Only promises the program keeps: initialising, cloning, the identity form,
// line staging and the console are not explained, and merges and rebases
// record no undo.
export const openScreenFeatures: { color: string; text: string }[] = [
  { color: "var(--lane-1)", text: "commits, branches, merges, pushes and pulls explained in plain language" },
  { color: "var(--lane-3)", text: "many steps can be undone; discards, hard resets and force pushes ask first" },
  { color: "var(--lane-2)", text: "stage changes file-by-file, even piece-by-piece" },
  { color: "var(--lane-7)", text: "every branch visible, one click to switch" },
];

export type ArtNodeId = "root" | "fork" | "midL" | "tipL" | "midR" | "tipR" | "twigL" | "twigR";

export interface ArtNode {
  id: ArtNodeId;
  x: number;
  y: number;
  r: number;
  color: string;
}

export const welcomeArtNodes: ArtNode[] = [
  { id: "root", x: 150, y: 415, r: 10, color: "var(--lane-1)" },
  { id: "fork", x: 150, y: 275, r: 8, color: "var(--lane-1)" },
  { id: "midL", x: 82, y: 195, r: 7, color: "var(--lane-3)" },
  { id: "tipL", x: 52, y: 78, r: 8, color: "var(--lane-3)" },
  { id: "midR", x: 216, y: 200, r: 7, color: "var(--lane-2)" },
  { id: "tipR", x: 246, y: 84, r: 8, color: "var(--lane-2)" },
  { id: "twigL", x: 24, y: 148, r: 5.5, color: "var(--lane-7)" },
  { id: "twigR", x: 279, y: 158, r: 5.5, color: "var(--lane-5)" },
];

type Point = [number, number];

export interface ArtEdge {
  from: ArtNodeId;
  to: ArtNodeId;
  start: Point;
  c1: Point;
  c2: Point;
  end: Point;
  color: string;
}

export const welcomeArtEdges: ArtEdge[] = [
  { from: "root", to: "fork", start: [150, 415], c1: [148, 360], c2: [152, 330], end: [150, 275], color: "var(--lane-1)" },
  { from: "fork", to: "midL", start: [150, 275], c1: [120, 250], c2: [95, 230], end: [82, 195], color: "var(--lane-3)" },
  { from: "midL", to: "tipL", start: [82, 195], c1: [65, 150], c2: [48, 118], end: [52, 78], color: "var(--lane-3)" },
  { from: "fork", to: "midR", start: [150, 275], c1: [182, 250], c2: [205, 230], end: [216, 200], color: "var(--lane-2)" },
  { from: "midR", to: "tipR", start: [216, 200], c1: [232, 155], c2: [242, 118], end: [246, 84], color: "var(--lane-2)" },
  { from: "midL", to: "twigL", start: [82, 195], c1: [60, 178], c2: [36, 163], end: [24, 148], color: "var(--lane-7)" },
  { from: "midR", to: "twigR", start: [216, 200], c1: [240, 185], c2: [267, 170], end: [279, 158], color: "var(--lane-5)" },
];

export const artEdgeDrawDuration = 0.65;
export const artEdgeStagger = 0.16;

export function artEdgeDelay(index: number): number {
  return 0.15 + artEdgeStagger * index;
}

// A node shows up when its incoming edge is seven tenths drawn; the root at once.
export function artNodeDelay(id: ArtNodeId): number {
  const incoming = welcomeArtEdges.findIndex((edge) => edge.to === id);
  return incoming < 0 ? 0.1 : artEdgeDelay(incoming) + artEdgeDrawDuration * 0.7;
}

export function edgePathData(edge: ArtEdge): string {
  const [s, c1, c2, e] = [edge.start, edge.c1, edge.c2, edge.end];
  return `M ${s[0]} ${s[1]} C ${c1[0]} ${c1[1]}, ${c2[0]} ${c2[1]}, ${e[0]} ${e[1]}`;
}
