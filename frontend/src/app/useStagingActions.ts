import { ipcApi } from "../bridge/ipcApi";
import type { FileStatus } from "../bridge/types";
import type { MainTabKey } from "../frame/mainTabs";
import { checkboxAction } from "../staging/stagingModel";
import { runExplainedOperation, type OperationHookContext } from "./operations";

export interface StagingActionsInput {
  ctx: OperationHookContext;
  commitMessage: string;
  setCommitMessage: (message: string) => void;
  setActiveTab: (tab: MainTabKey) => void;
  // Reads the file list of a path again, for the repository still current.
  reloadStatus: (path: string) => Promise<void>;
}

// App's commit and the staging panel's whole-file actions.
export function useStagingActions({ ctx, commitMessage, setCommitMessage, setActiveTab, reloadStatus }: StagingActionsInput) {
  // The message goes to git exactly as typed; a failed commit keeps it and the tab.
  function commitStaged() {
    const message = commitMessage;
    return runExplainedOperation(ctx, {
      kind: "commit",
      run: (path) => ipcApi.commit(path, message),
      onDetails: (details) => {
        if (details.isError) return;
        setCommitMessage("");
        setActiveTab("graph");
      },
    });
  }

  // No busy key and no explanation: only the file list is read again.
  async function toggleStaged(file: FileStatus) {
    const repo = ctx.repo;
    if (!repo) return;
    if (checkboxAction(file) === "unstage") await ipcApi.unstageFile(repo.path, file.path);
    else await ipcApi.stageFile(repo.path, file.path);
    await reloadStatus(repo.path);
  }

  // Confirmed by the panel; a rejection reaches the panel, which shows it.
  async function discardFile(file: FileStatus) {
    const repo = ctx.repo;
    if (!repo) return;
    await ipcApi.discardFile(repo.path, file.path);
    await reloadStatus(repo.path);
  }

  return { commitStaged, toggleStaged, discardFile };
}
