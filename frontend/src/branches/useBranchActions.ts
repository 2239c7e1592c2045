import { ipcApi } from "../bridge/ipcApi";
import { runExplainedOperation, type OperationHookContext } from "../app/operations";

type BranchActionContext = Pick<
  OperationHookContext,
  "repo" | "setBusy" | "applyResult" | "refresh" | "pulseHead" | "recordUndo"
>;

// Switching and creating branches for the branches panel: each is explained,
// records its undo entry when it did not fail, reloads the views and pulses
// HEAD. A rejection clears the busy key and reaches the caller.
export function useBranchActions(ctx: BranchActionContext) {
  async function handleSwitchBranch(name: string): Promise<void> {
    await runExplainedOperation(ctx, {
      kind: "switchBranch",
      run: (repoPath) => ipcApi.switchBranch(repoPath, name),
    });
  }

  async function handleCreateBranch(name: string, startPoint: string): Promise<void> {
    await runExplainedOperation(ctx, {
      kind: "createBranch",
      run: (repoPath) => ipcApi.createBranch(repoPath, name, startPoint),
    });
  }

  return { handleSwitchBranch, handleCreateBranch };
}
