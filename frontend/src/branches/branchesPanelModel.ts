import type { BranchInfo } from "../bridge/types";
import { trimWhiteSpace } from "../repo/inputs";
import { validateBranchName } from "./validateBranchName";

export const BRANCH_ROW_HEIGHT = 41;
export const VISIBLE_BRANCH_ROWS = 5;

// The current branch's name; with a detached HEAD the first branch stands in.
export function currentBranchName(branches: readonly BranchInfo[]): string {
  return (branches.find((b) => b.isCurrent) ?? branches[0])?.name ?? "";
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
