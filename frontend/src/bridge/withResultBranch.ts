import type { CommandResult } from "./types";

// A copy of the result whose data names the branch the window shows as
// current, for results that do not name it (or name it as an empty text):
// the explanation texts and the diagram read `branch` from data. A detached
// HEAD ("HEAD") or an unknown branch names nothing.
export function withResultBranch(result: CommandResult, knownBranch: string | null | undefined): CommandResult {
  const named = result.data.branch;
  if (named !== undefined && named !== null && named !== "") return result;
  if (!knownBranch || knownBranch === "HEAD") return result;
  return { ...result, data: { ...result.data, branch: knownBranch } };
}
