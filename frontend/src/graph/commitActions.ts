// The row menu's rules and what a picked commit hands to the commit actions.

import type { CommitGraphData, GraphCommit } from "../bridge/types";
import { GRAPH_AFFECTED_PREVIEW_MAX } from "./geometry";
import { ancestorsOf, findHeadHash, indexCommits, type CommitIndex } from "./lineage";

export type CommitActionKind = "reset" | "revert";

export interface CommitSummary {
  hash: string;
  message: string;
}

export interface CommitActionContext {
  target: CommitSummary;
  head: CommitSummary;
  commits: number; // shown commits between the target and HEAD, HEAD included
  affected: CommitSummary[];
  affectedMore: number;
}

export interface MenuRules {
  hasAction: boolean;
  headHash: string | null;
  headAncestors: Set<string>;
}

// Only an earlier commit on HEAD's own line can be reset or reverted to.
export function menuAllowed(commit: Pick<GraphCommit, "hash">, rules: MenuRules): boolean {
  return (
    rules.hasAction &&
    rules.headHash !== null &&
    commit.hash !== rules.headHash &&
    rules.headAncestors.has(commit.hash)
  );
}

const summary = (c: GraphCommit): CommitSummary => ({ hash: c.hash, message: c.message });

export function buildCommitActionContext(
  target: GraphCommit,
  commits: GraphCommit[],
  index: CommitIndex,
  headHash: string | null,
  headAncestors: Set<string>,
): CommitActionContext | null {
  const head = headHash === null ? undefined : index.get(headHash);
  if (!head) return null;
  const kept = ancestorsOf(target.hash, index);
  const between = commits.filter((c) => headAncestors.has(c.hash) && !kept.has(c.hash));
  return {
    target: summary(target),
    head: summary(head),
    commits: between.length,
    affected: between.slice(0, GRAPH_AFFECTED_PREVIEW_MAX).map(summary),
    affectedMore: Math.max(0, between.length - GRAPH_AFFECTED_PREVIEW_MAX),
  };
}

// The context of a commit picked earlier, read again from a newer graph;
// null when the graph no longer offers an action on it.
export function commitActionContextIn(graph: CommitGraphData, targetHash: string): CommitActionContext | null {
  const index = indexCommits(graph.commits);
  const headHash = findHeadHash(graph.commits);
  const target = index.get(targetHash);
  if (!target || headHash === null) return null;
  const headAncestors = ancestorsOf(headHash, index);
  if (!menuAllowed(target, { hasAction: true, headHash, headAncestors })) return null;
  return buildCommitActionContext(target, graph.commits, index, headHash, headAncestors);
}
