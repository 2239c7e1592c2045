// Reference names as the graph shows them.

import type { GraphCommit } from "../bridge/types";
import { GRAPH_LEGEND_MAX_REFS, laneColor } from "./geometry";

const HEAD_PREFIX = "HEAD -> ";

export interface RefLabel {
  label: string;
  head: boolean;
}

export function parseRefLabel(ref: string): RefLabel {
  if (ref === "HEAD") return { label: "HEAD (detached)", head: true };
  if (ref.startsWith(HEAD_PREFIX)) return { label: ref.slice(HEAD_PREFIX.length), head: true };
  return { label: ref, head: false };
}

export function isHeadCommit(commit: Pick<GraphCommit, "refs">): boolean {
  return commit.refs.some((ref) => ref === "HEAD" || ref.startsWith(HEAD_PREFIX));
}

// The hash of the commit that the graph shows `label` on (a branch or a
// remote-tracking branch such as "origin/main"), or null when no loaded row carries it.
export function commitOfRef(commits: GraphCommit[], label: string): string | null {
  return commits.find((commit) => commit.refs.some((ref) => parseRefLabel(ref).label === label))?.hash ?? null;
}

export interface LegendEntry extends RefLabel {
  color: string;
}

// Every label once, in the colour and with the head flag of the first commit
// that carries it.
export function refLegend(commits: GraphCommit[]): LegendEntry[] {
  const seen = new Set<string>();
  const legend: LegendEntry[] = [];
  for (const commit of commits) {
    for (const ref of commit.refs) {
      const parsed = parseRefLabel(ref);
      if (seen.has(parsed.label)) continue;
      seen.add(parsed.label);
      legend.push({ ...parsed, color: laneColor(commit.lane) });
    }
  }
  return legend;
}

export interface Overflow<T> {
  shown: T[];
  hidden: T[];
}

export function splitOverflow<T>(items: T[], max: number = GRAPH_LEGEND_MAX_REFS): Overflow<T> {
  return { shown: items.slice(0, max), hidden: items.slice(max) };
}
