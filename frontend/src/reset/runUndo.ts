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
export async function runPushUndo(repoPath: string, targetHash: string): Promise<CommandResult> {
  const reverted = await ipcApi.revertToCommit(repoPath, targetHash);
  if (!reverted.success) return reverted;
  const pushed = await ipcApi.push(repoPath);
  return { ...pushed, command: `${reverted.command} && ${pushed.command}` };
}
