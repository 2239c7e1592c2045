// The text git's stash list gives the entry a stash just made, kept in its
// result so that the undo entry can name that stash.

import { ipcApi } from "../bridge/ipcApi";
import type { CommandResult } from "../bridge/types";

export async function withStashMessage(repoPath: string, result: CommandResult): Promise<CommandResult> {
  const made = result.data.stashHash;
  if (!result.success || typeof made !== "string" || made === "") return result;
  // Only a label: without the list the entry still works, unnamed.
  const stashes = await ipcApi.listStashes(repoPath).catch(() => []);
  const entry = stashes.find((s) => s.hash === made);
  return entry ? { ...result, data: { ...result.data, stashMessage: entry.message } } : result;
}
