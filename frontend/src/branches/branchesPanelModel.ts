import type { PausedOperation } from "../app/operations";
import type { BranchInfo } from "../bridge/types";
import { trimWhiteSpace } from "../repo/inputs";
import { validateBranchName } from "./validateBranchName";

export const BRANCH_ROW_HEIGHT = 41;
export const VISIBLE_BRANCH_ROWS = 5;

// The current branch's name; with a detached HEAD the first branch stands in.
export function currentBranchName(branches: readonly BranchInfo[]): string {
  return (branches.find((b) => b.isCurrent) ?? branches[0])?.name ?? "";
}

// What a merge or rebase started from the pickers works on: the current
// branch, or HEAD itself when it is detached (no branch moves then).
export function integrationSubject(branches: readonly BranchInfo[]): string {
  return branches.find((b) => b.isCurrent)?.name ?? (branches.length > 0 ? "the detached HEAD" : "");
}

export function otherBranches(branches: readonly BranchInfo[]): BranchInfo[] {
  return branches.filter((b) => !b.isCurrent);
}

// The picked branch while it is still offered, else the first one offered.
export function effectiveTarget(picked: string, others: readonly BranchInfo[]): string {
  if (others.some((b) => b.name === picked)) return picked;
  return others[0]?.name ?? "";
}

// The message for the name field's text: none while the field is blank.
export function branchNameMessage(fieldText: string): string | null {
  const trimmed = trimWhiteSpace(fieldText);
  return trimmed ? validateBranchName(trimmed) : null;
}

export function canCreateBranch(fieldText: string, busy: boolean): boolean {
  return !busy && trimWhiteSpace(fieldText) !== "" && branchNameMessage(fieldText) === null;
}

// What stands in for the merge and rebase pickers while git holds an
// operation paused: git refuses to start another, and during a rebase HEAD is
// detached, so no branch in the list is the one being worked on.
export function pausedIntegrationLine(paused: PausedOperation | null, branches: readonly BranchInfo[]): string {
  if (!paused) return "";
  const part = (lead: string, name: string | undefined) => (name ? ` ${lead} ${name}` : "");
  const what =
    paused.kind === "rebase"
      ? `a rebase${part("of", paused.branch)}${part("onto", paused.target)}`
      : paused.kind === "merge"
        ? `a merge${part("of", paused.target)}${part("into", branches.find((b) => b.isCurrent)?.name)}`
        : "a revert";
  return `${what} is paused. continue or abort it before you start a merge or rebase.`;
}
