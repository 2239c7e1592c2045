import type { OperationKind } from "./explanations";

export const DIAGRAM_WIDTH = 232;
export const DIAGRAM_HEIGHT = 104;
export const DIAGRAM_NODE_WIDTH = 82;
export const DIAGRAM_NODE_HEIGHT = 54;
export const DIAGRAM_NODE_TOP = (DIAGRAM_HEIGHT - DIAGRAM_NODE_HEIGHT) / 2;
export const DIAGRAM_LEFT_X = 0;
export const DIAGRAM_RIGHT_X = DIAGRAM_WIDTH - DIAGRAM_NODE_WIDTH;

export const FLOW_TRACK_Y = DIAGRAM_HEIGHT / 2;
export const FLOW_MAX_DOTS = 5;
export const FLOW_TRIP_SECONDS = 1.5;
export const REVERT_MAX_ROWS = 4;

// Cuts a label to max UTF-16 units, the last of them the ellipsis.
export function truncateLabel(text: string, max = 13): string {
  return text.length > max ? `${text.slice(0, max - 1)}…` : text;
}

export type FlowDirection = "leftToRight" | "rightToLeft";

export interface FlowDot {
  fromX: number;
  toX: number;
  delay: number;
  // where the dot rests when motion is reduced
  restX: number;
}

// Dots of a flow, evenly spaced in time along the track between the two nodes.
export function flowDots(count: number, direction: FlowDirection): FlowDot[] {
  const dots = Math.max(0, Math.min(Math.floor(count), FLOW_MAX_DOTS));
  const leftEdge = DIAGRAM_LEFT_X + DIAGRAM_NODE_WIDTH;
  const [fromX, toX] = direction === "leftToRight" ? [leftEdge, DIAGRAM_RIGHT_X] : [DIAGRAM_RIGHT_X, leftEdge];
  return Array.from({ length: dots }, (_, i) => ({
    fromX,
    toX,
    delay: (i * FLOW_TRIP_SECONDS) / dots,
    restX: fromX + ((toX - fromX) * (i + 0.5)) / dots,
  }));
}

export function revertRows(count: number): { rows: string[]; more: string | null } {
  const shown = Math.max(0, Math.min(count, REVERT_MAX_ROWS));
  return {
    rows: Array.from({ length: shown }, (_, i) => `commit ${i + 1}`),
    more: count > REVERT_MAX_ROWS ? `+${count - REVERT_MAX_ROWS} more` : null,
  };
}

// git makes one revert commit per commit it undoes.
export function revertMadeText(count: number): string {
  return count === 1 ? "1 new commit: undoes all of the above" : `${count} new commits: undo all of the above`;
}

export type DiagramIcon = "cloud" | "branch" | "file" | "stash";

export interface FlowNodeModel {
  icon: DiagramIcon;
  title: string;
  sublabel: string;
  color: string;
  // the whole text of a sublabel that was cut, for its tooltip
  fullLabel?: string;
}

export type DiagramModel =
  | { type: "flow"; direction: FlowDirection; count: number; left: FlowNodeModel; right: FlowNodeModel }
  | { type: "branchMove"; fromLabel: string; toLabel: string; isNew: boolean }
  | { type: "revert"; target: string; count: number }
  | { type: "undo"; beforeLabel: string; afterLabel: string };

export interface OperationDiagramInput {
  kind: OperationKind;
  count: number;
  branch: string;
  remote: string;
  from: string;
  target: string;
  before: string | null;
  after: string | null;
}

const fileCount = (count: number) => `${count} file${count === 1 ? "" : "s"}`;

// A name as a node's sublabel: cut to what the node holds, whole on hover.
function named(text: string): Pick<FlowNodeModel, "sublabel" | "fullLabel"> {
  const sublabel = truncateLabel(text);
  return sublabel === text ? { sublabel } : { sublabel, fullLabel: text };
}

// Which picture explains each kind; kinds without one get none.
export function diagramFor(input: OperationDiagramInput): DiagramModel | null {
  const { kind, count, branch, remote, from, target, before, after } = input;
  const flow = (direction: FlowDirection, left: FlowNodeModel, right: FlowNodeModel): DiagramModel => ({
    type: "flow",
    direction,
    count,
    left,
    right,
  });
  const yourBranch: FlowNodeModel = { icon: "branch", title: "your branch", ...named(branch), color: "var(--lane-1)" };
  const theRemote: FlowNodeModel = { icon: "cloud", title: "remote", ...named(remote), color: "var(--lane-3)" };
  switch (kind) {
    case "pull":
      return flow("rightToLeft", yourBranch, theRemote);
    case "push":
      return flow("leftToRight", yourBranch, theRemote);
    case "stash":
      return flow(
        "leftToRight",
        { icon: "file", title: "working dir", sublabel: fileCount(count), color: "var(--lane-2)" },
        { icon: "stash", title: "stash", sublabel: "tucked away", color: "var(--lane-4)" },
      );
    case "commit":
      return flow(
        "leftToRight",
        { icon: "file", title: "staged", sublabel: fileCount(count), color: "var(--lane-2)" },
        { icon: "branch", title: "history", ...named(branch), color: "var(--lane-3)" },
      );
    case "switchBranch":
      return { type: "branchMove", fromLabel: before ?? "previous branch", toLabel: after ?? branch, isNew: false };
    case "createBranch":
      return { type: "branchMove", fromLabel: from, toLabel: branch, isNew: true };
    case "revert":
      return { type: "revert", target, count };
    case "undo":
      return { type: "undo", beforeLabel: before ?? "before", afterLabel: after ?? "now" };
    case "merge":
      return flow(
        "leftToRight",
        { icon: "branch", title: "merging in", ...named(target), color: "var(--lane-2)" },
        yourBranch,
      );
    case "rebase":
      return flow(
        "leftToRight",
        { icon: "branch", title: "replaying", ...named(branch), color: "var(--lane-1)" },
        { icon: "branch", title: "onto", ...named(target), color: "var(--lane-4)" },
      );
    default:
      return null;
  }
}
