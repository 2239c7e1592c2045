// The texts of the branch status pills, from the current branch's sync counts
// and the number of changed files.

import type { BranchInfo } from "../bridge/types";

export interface PillSpec {
  label: string;
  title: string;
  muted: boolean;
  dotColor?: string;
}

const plural = (n: number) => (n === 1 ? "" : "s");

export function syncPills(branch: Pick<BranchInfo, "upstream" | "ahead" | "behind">): PillSpec[] {
  const { upstream, ahead, behind } = branch;
  if (!upstream) {
    return [{ label: "no upstream", title: "this branch hasn't been pushed anywhere yet", muted: true }];
  }
  if (ahead === 0 && behind === 0) {
    return [{ label: "up to date", title: `in sync with ${upstream}`, muted: false }];
  }
  const pills: PillSpec[] = [];
  if (ahead > 0) {
    pills.push({ label: `↑${ahead}`, title: `${ahead} commit${plural(ahead)} not pushed to ${upstream} yet`, muted: false });
  }
  if (behind > 0) {
    pills.push({
      label: `↓${behind}`,
      title: `${behind} commit${plural(behind)} on ${upstream} you don't have yet, pull to catch up`,
      muted: false,
    });
  }
  return pills;
}

export function workingTreePill(changedFiles: number): PillSpec {
  if (changedFiles === 0) {
    return {
      label: "clean",
      title: "working directory matches the last commit, nothing to commit",
      muted: false,
      dotColor: "var(--lane-3)",
    };
  }
  return {
    label: `${changedFiles} uncommitted`,
    title: `${changedFiles} file${plural(changedFiles)} changed since the last commit`,
    muted: false,
    dotColor: "var(--lane-2)",
  };
}
