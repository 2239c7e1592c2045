// Walks through the shown graph: ancestors, descendants and the HEAD commit.

import type { GraphCommit, GraphEdge } from "../bridge/types";
import { isHeadCommit } from "./refs";

export type CommitIndex = Map<string, GraphCommit>;
export type ChildrenIndex = Map<string, string[]>;

export function indexCommits(commits: GraphCommit[]): CommitIndex {
  return new Map(commits.map((c) => [c.hash, c]));
}

export function childrenOf(edges: GraphEdge[]): ChildrenIndex {
  const children: ChildrenIndex = new Map();
  for (const edge of edges) {
    const list = children.get(edge.to);
    if (list) list.push(edge.from);
    else children.set(edge.to, [edge.from]);
  }
  return children;
}

export function findHeadHash(commits: GraphCommit[]): string | null {
  return commits.find(isHeadCommit)?.hash ?? null;
}

// Adds to `set` everything reached from `start` through `next`; hashes that
// are not shown enter the set but are not followed.
function walk(set: Set<string>, start: string, next: (hash: string) => string[] | undefined): void {
  const stack = [start];
  while (stack.length > 0) {
    const hash = stack.pop()!;
    const following = next(hash);
    if (!following) continue;
    for (const other of following) {
      if (set.has(other)) continue;
      set.add(other);
      stack.push(other);
    }
  }
}

export function ancestorsOf(hash: string, commits: CommitIndex): Set<string> {
  const set = new Set([hash]);
  walk(set, hash, (h) => commits.get(h)?.parents);
  return set;
}

// The focus, its ancestors and its descendants; null without a focus.
export function lineageOf(
  focus: string | null,
  commits: CommitIndex,
  children: ChildrenIndex,
): Set<string> | null {
  if (focus === null) return null;
  const set = ancestorsOf(focus, commits);
  walk(set, focus, (h) => children.get(h));
  return set;
}

export function inLineage(lineage: Set<string> | null, hash: string): boolean {
  return lineage === null || lineage.has(hash);
}

export function edgeInLineage(lineage: Set<string> | null, edge: Pick<GraphEdge, "from" | "to">): boolean {
  return lineage === null || (lineage.has(edge.from) && lineage.has(edge.to));
}
