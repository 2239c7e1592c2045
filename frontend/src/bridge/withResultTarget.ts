import type { CommandResult } from "./types";

// A copy of the result whose data names the given target; the explanation
// texts read `target` from data. The given result is left as it was.
export function withResultTarget(result: CommandResult, target: string): CommandResult {
  return { ...result, data: { ...result.data, target } };
}
