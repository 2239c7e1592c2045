import { ipcApi } from "../bridge/ipcApi";
import { withResultBranch } from "../bridge/withResultBranch";
import { buildActionDetails } from "../explain";
import { forcePushOfferFrom, type ForcePushOffer } from "../remote/forcePushOffer";
import type { SidebarCommandKey } from "../remote/sidebarCommands";
import { withStashMessage } from "../reset/stashMessage";
import { undoActionFor } from "../reset/undoModel";
import { runExplainedOperation, type OperationHookContext } from "./operations";

interface RemoteDialogs {
  setStashDialogOpen: (open: boolean) => void;
  setForcePushOffer: (offer: ForcePushOffer | null) => void;
}

const textOr = (value: unknown, fallback: string) => (value === undefined || value === null ? fallback : String(value));

// App's own remote operations: the sidebar's pull and push (and the stash
// dialog it opens), the stash itself, and the force push offered after a
// push was refused over commits the branch no longer has.
export function useRemoteOperations(ctx: OperationHookContext, dialogs: RemoteDialogs) {
  async function runSidebarCommand(key: SidebarCommandKey) {
    const repo = ctx.repo;
    if (!repo) return;
    if (key === "stash") {
      dialogs.setStashDialogOpen(true);
      return;
    }
    ctx.setBusy(key);
    try {
      const answer = await (key === "pull" ? ipcApi.pull(repo.path) : ipcApi.push(repo.path));
      const result = withResultBranch(answer, repo.currentBranch);
      if (result.conflict) {
        // A pull that stopped on conflicts is continued as a merge and
        // explained with the merge texts; nothing to undo, nothing to pulse.
        ctx.setPausedOp({ kind: "merge", target: textOr(result.data.target, "the remote") });
        ctx.setLastAction(buildActionDetails("merge", result));
        await ctx.refresh(repo.path);
        return;
      }
      const details = ctx.applyResult(key, result);
      if (key === "push" && result.nonFastForward && result.data.rewound === true) {
        dialogs.setForcePushOffer(forcePushOfferFrom(result.data));
      }
      if (!details.isError) ctx.recordUndo(undoActionFor(key, result), repo);
      const graph = await ctx.refresh(repo.path);
      if (!details.isError) ctx.pulseHead(graph);
    } finally {
      ctx.setBusy(null);
    }
  }

  async function confirmStash(label: string, paths: string[] | null, includeUntracked = false) {
    if (!ctx.repo) return;
    dialogs.setStashDialogOpen(false);
    await runExplainedOperation(ctx, {
      kind: "stash",
      run: async (path) => withStashMessage(path, await ipcApi.stash(path, label, paths, includeUntracked)),
      pulse: false,
    });
  }

  // `expectedHash`: where the graph shows the upstream, the value the lease holds the remote to.
  async function confirmForcePush(expectedHash: string | null = null) {
    if (!ctx.repo) return;
    dialogs.setForcePushOffer(null);
    // Recorded under "push"; a force push carries no commit count, so the
    // undo model makes no entry for it.
    await runExplainedOperation(ctx, {
      kind: "forcePush",
      undoKind: "push",
      run: async (path) => withResultBranch(await ipcApi.forcePush(path, expectedHash), ctx.repo?.currentBranch),
    });
  }

  return { runSidebarCommand, confirmStash, confirmForcePush };
}
