// The back-end commands that take one recorded action back.

import { ipcApi } from "../bridge/ipcApi";
import type { CommandResult } from "../bridge/types";
import type { UndoAction } from "./undoModel";

export function runUndo(repoPath: string, action: Exclude<UndoAction, { kind: "push" }>): Promise<CommandResult> {
  switch (action.kind) {
    case "pull":
      return ipcApi.hardResetTo(repoPath, action.targetHash);
    case "reset":
      // Back the same way it came: a soft or mixed reset keeps the work where
      // it put it; only a hard one needs the clean-tree guard.
      if (action.mode === "soft") return ipcApi.uncommitTo(repoPath, action.targetHash);
      if (action.mode === "mixed") return ipcApi.resetToCommit(repoPath, action.targetHash, "mixed");
      return ipcApi.hardResetTo(repoPath, action.targetHash);
    case "commit":
    case "revert":
      return ipcApi.uncommitTo(repoPath, action.targetHash);
    case "stash":
      return ipcApi.stashPop(repoPath, action.stashHash);
    case "switchBranch":
      return ipcApi.switchBranch(repoPath, action.targetBranch);
    case "createBranch":
      return ipcApi.undoCreateBranch(repoPath, action.name, action.startPoint);
  }
}

// The commit of the newest stash entry, or null when there is none.
export async function newestStashHash(repoPath: string): Promise<string | null> {
  const stashes = await ipcApi.listStashes(repoPath);
  return stashes[0]?.hash ?? null;
}

// A push is taken back by reverting its commits and pushing the revert; the
// revert's failure is the outcome, else the push's under both command lines.
// When the push fails after the revert was made, the outcome carries the
// revert (its commits, before and after) beside the push's refusal, so that
// it can say what was done here and what was not.
export async function runPushUndo(
  repoPath: string,
  action: Extract<UndoAction, { kind: "push" }>,
): Promise<CommandResult> {
  const reverted = await ipcApi.revertToCommit(repoPath, action.targetHash);
  if (!reverted.success) return reverted;
  const pushed = await ipcApi.push(repoPath).catch(
    (error: unknown): CommandResult => ({
      success: false,
      authError: false,
      networkError: false,
      conflict: false,
      nonFastForward: false,
      rawStderr: String(error),
      data: {},
      command: "git push",
    }),
  );
  const command = `${reverted.command} && ${pushed.command}`;
  if (pushed.success) return { ...pushed, command };
  const branch = action.branch ?? pushed.data.branch ?? reverted.data.branch;
  return {
    ...pushed,
    command,
    data: {
      ...pushed.data,
      ...(branch === undefined || branch === null ? {} : { branch }),
      before: reverted.data.before ?? null,
      after: reverted.data.after ?? null,
      revertedCommits: reverted.data.commits ?? 0,
    },
  };
}
