import { AnimatePresence } from "framer-motion";
import { type ReactNode, useEffect, useState } from "react";
import { BranchesPanel } from "../branches/BranchesPanel";
import { MergeConfirmDialog, RebasePlanDialog, RebaseWarningDialog, type PreviewFrame } from "../branches/MergeRebaseDialogs";
import { FileChangesPreview } from "../branches/FileChangesPreview";
import { PreviewTabs } from "../branches/PreviewTabs";
import { useBranchActions } from "../branches/useBranchActions";
import { useMergeRebaseFlow } from "../branches/useMergeRebaseFlow";
import { ActionDetailsPanel, rebaseProgressText } from "../explain";
import type { MainTabKey } from "../frame/mainTabs";
import { TabBar } from "../frame/TabBar";
import { UpdateDialog } from "../frame/update/UpdateDialog";
import { useUpdater } from "../frame/update/useUpdater";
import { VersionBadge } from "../frame/update/VersionBadge";
import { ConflictResolutionPanel } from "../branches/ConflictResolutionPanel";
import { usePausedOperation } from "../branches/usePausedOperation";
import { usePreviewFiles } from "../branches/usePreviewFiles";
import { GitIdentityForm } from "../repo/GitIdentityForm";
import { GitMissingScreen } from "../repo/GitMissingScreen";
import { OpenRepoScreen } from "../repo/OpenRepoScreen";
import type { GitIdentity } from "../bridge/types";
import { HunkLineEditor } from "../staging/HunkLineEditor";
import { CommitGraphView, commitOfRef } from "../graph";
import { RevertConfirmDialog, UndoConfirmDialog } from "../reset/CommitActionDialogs";
import { ResetDialog } from "../reset/ResetDialog";
import { UndoControls } from "../reset/UndoControls";
import { useCommitActions } from "../reset/useCommitActions";
import { useUndoHistory } from "../reset/useUndoHistory";
import { GitConsole } from "../tour/GitConsole";
import { AreaBoundary } from "../frame/AreaBoundary";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import { CommandSidebar } from "../remote/CommandSidebar";
import { ForcePushMessage } from "../remote/ForcePushMessage";
import { StashDialog } from "../remote/StashDialog";
import { StashPanel } from "../remote/StashPanel";
import { dropStashMessage } from "../remote/stashTexts";
import { useStashActions } from "../remote/useStashActions";
import { StagingPanel } from "../staging/StagingPanel";
import { Header } from "./Header";
import { MainScreen } from "./MainScreen";
import { OperationNotice } from "./OperationNotice";
import { RunningNotice } from "./RunningNotice";
import { RunningSinceContext } from "./runningTimeText";
import { TourOverlay } from "../tour/TourOverlay";
import { TourSampleGraph } from "../tour/tourSampleGraph";
import { tourSteps } from "../tour/tourSteps";
import { TourButton } from "../tour/TourButton";
import { WelcomeTourOffer } from "../tour/WelcomeTourOffer";
import { tourStepTarget } from "./tourNavigation";
import { useOpenScreen } from "./useOpenScreen";
import type { OperationHookContext } from "./operations";
import { useChangePolling } from "./useChangePolling";
import { useOperationNotice } from "./useOperationNotice";
import { useOperations } from "./useOperations";
import { useRemoteOperations } from "./useRemoteOperations";
import { useRepository } from "./useRepository";
import { useStagingActions } from "./useStagingActions";
import { useStartup } from "./useStartup";

export default function App() {
  const [activeTab, setActiveTab] = useState<MainTabKey>("graph");
  const [openFilePath, setOpenFilePath] = useState<string | null>(null);
  const [tourOfferOpen, setTourOfferOpen] = useState(false);
  const [tourStep, setTourStep] = useState<number | null>(null);
  const updater = useUpdater();
  // The silent update check starts with the git check, before it.
  useEffect(() => updater.checkSilently(), [updater.checkSilently]);
  const startup = useStartup();
  const ops = useOperations();
  const preview = usePreviewFiles();
  const repository = useRepository({
    onEnter: () => {
      setActiveTab("graph");
      setOpenFilePath(null);
      flow.setMergeConfirm(null);
      flow.setRebaseFlow(null);
      flow.setRebaseProgress(null);
      commitActions.setResetFlow(null);
      commitActions.setRevertTarget(null);
      paused.setPausedOp(null);
      preview.setPreviewFiles(null);
      // The last explanation belongs to the repository that was left.
      ops.setLastAction(null);
    },
    onTourOffer: () => setTourOfferOpen(true),
    onPausedState: (state) => paused.followRepository(state),
  });
  const open = useOpenScreen(repository.enterRepo);

  // The services every operation hook receives. The hooks are called in this
  // order: usePreviewFiles, useUndoHistory, useBranchActions,
  // usePausedOperation, useStashActions, useMergeRebaseFlow, useCommitActions;
  // then the change polling.
  const undo = useUndoHistory({
    repo: repository.repo,
    setBusy: ops.setBusy,
    applyResult: ops.applyResult,
    refresh: repository.refreshRepo,
    pulseHead: ops.pulseHead,
  });
  // The first seven services come first: usePausedOperation, which takes
  // them, gives the paused-operation setter of the whole context.
  const baseContext = {
    repo: repository.repo,
    setBusy: ops.setBusy,
    applyResult: ops.applyResult,
    refresh: repository.refreshRepo,
    pulseHead: ops.pulseHead,
    recordUndo: undo.recordUndo,
    setLastAction: ops.setLastAction,
  } satisfies Partial<OperationHookContext>;
  const paused = usePausedOperation(baseContext);
  const opContext: OperationHookContext = {
    ...baseContext,
    setPausedOp: paused.setPausedOp,
    loadPreviewFiles: preview.loadPreviewFiles,
    setPreviewFiles: preview.setPreviewFiles,
  };
  const branchActions = useBranchActions(opContext);
  const flow = useMergeRebaseFlow(opContext);
  const commitActions = useCommitActions(opContext);
  // The file preview beside a dialog's commits text.
  const previewFrame: PreviewFrame = (commits) => (
    <PreviewTabs
      commitsContent={commits}
      filesContent={
        <FileChangesPreview files={preview.previewFiles ?? []} loading={preview.previewFilesLoading} />
      }
      filesCount={preview.previewFiles?.length ?? 0}
    />
  );

  const stashActions = useStashActions(opContext);
  const remoteOps = useRemoteOperations(opContext, ops);
  const staging = useStagingActions({
    ctx: opContext,
    commitMessage: ops.commitMessage,
    setCommitMessage: ops.setCommitMessage,
    setActiveTab,
    reloadStatus: repository.reloadStatus,
  });
  const notice = useOperationNotice(ops.lastAction, ops.busy);
  useChangePolling({ repo: repository.repo, busyRef: ops.busyRef, refreshRef: repository.refreshRef });

  const { repo, branches, statusFiles } = repository;
  const touring = tourStep !== null;
  const currentBranchInfo = branches.find((b) => b.isCurrent) ?? null;
  // While touring an empty repository the tour's sample history takes the
  // graph's place, without the commit menu.
  const showsSample = touring && repository.graph.commits.length === 0;

  // Leaving the commit tab closes the hunk editor.
  useEffect(() => {
    if (activeTab !== "commit") setOpenFilePath(null);
  }, [activeTab]);

  function goToTourStep(index: number) {
    const target = tourStepTarget(index, tourSteps);
    if (!target) return;
    if (target.tab) setActiveTab(target.tab);
    setTourStep(target.step);
  }

  function leaveRepo() {
    open.abandonAttempt();
    repository.leaveRepo();
  }

  // Handed to the panels and dialogs that land on this frame.
  const forLaterPanels = { opContext, touring, openFilePath };
  void forLaterPanels;

  if (startup.gitAvailable === null) return null;

  if (startup.gitAvailable === false) return <GitMissingScreen onRetry={startup.retryGitCheck} />;

  const updateDialog = (
    <UpdateDialog
      update={updater.update}
      dismissed={updater.dismissed}
      installing={updater.installing}
      error={updater.error}
      onDismiss={updater.dismiss}
      onInstall={() => void updater.install()}
    />
  );

  if (!repo) {
    return (
      <>
        <OpenRepoScreen {...open.screenProps} />
        {updateDialog}
      </>
    );
  }

  return (
    <RunningSinceContext.Provider value={ops.busySince}>
      <MainScreen
        header={
          <Header
            repo={repo}
            currentBranchInfo={currentBranchInfo}
            changedFiles={statusFiles.length}
            learningMode={startup.learningMode}
            onLearningModeChange={startup.setLearningMode}
            onSwitchRepo={leaveRepo}
            versionBadge={
              <VersionBadge
                hasUpdate={updater.update !== null}
                checking={updater.checking}
                upToDateFlash={updater.upToDateFlash}
                error={updater.update === null ? updater.error : null}
                onCheck={() => void updater.checkNow()}
                onReopen={updater.reopen}
              />
            }
            undoArea={
              <UndoControls
                history={undo.undoHistory}
                busy={ops.busy !== null}
                touring={touring}
                open={undo.undoHistoryOpen}
                onToggleOpen={() => undo.setUndoHistoryOpen(!undo.undoHistoryOpen)}
                onAsk={(id) => {
                  undo.setUndoHistoryOpen(false);
                  undo.setUndoConfirmingId(id);
                }}
                containerRef={undo.undoHistoryRef}
                notice={undo.undoNotice}
                onDismissNotice={undo.dismissUndoNotice}
              />
            }
            tourButton={<TourButton onClick={() => goToTourStep(0)} />}
          />
        }
        sidebar={
          <CommandSidebar
            onRun={(key) => quietly(remoteOps.runSidebarCommand(key))}
            onOpenCommit={() => setActiveTab("commit")}
            commitOpen={activeTab === "commit"}
            busy={ops.busy}
            learningMode={startup.learningMode}
          />
        }
        tabBar={<TabBar active={activeTab} onChange={setActiveTab} />}
        tabContent={
          <TabContent
            activeTab={activeTab}
            repoPath={repo.path}
            gitIdentity={repository.gitIdentity}
            onIdentitySaved={repository.reloadIdentity}
            hunkEditor={
              openFilePath !== null && (
                // Re-reads its hunks on every reload of the views (a new status list).
                <HunkLineEditor
                  repoPath={repo.path}
                  filePath={openFilePath}
                  reloadKey={statusFiles}
                  onBack={() => setOpenFilePath(null)}
                  onChanged={() => void repository.reloadStatus(repo.path).catch(() => {})}
                />
              )
            }
            staging={
              <StagingPanel
                files={statusFiles}
                onToggle={(file) => quietly(staging.toggleStaged(file))}
                onOpenFile={(file) => setOpenFilePath(file.path)}
                message={ops.commitMessage}
                onMessageChange={ops.setCommitMessage}
                onCommit={() => quietly(staging.commitStaged())}
                busy={ops.busy === "commit"}
                onDiscard={staging.discardFile}
              />
            }
            stash={
              <StashPanel
                stashes={repository.stashes}
                busy={ops.busy !== null}
                onApply={(entry) => quietly(stashActions.handleApplyStash(entry))}
                onPop={(entry) => quietly(stashActions.handlePopStash(entry))}
                onRequestDrop={stashActions.setDropStashTarget}
              />
            }
            branchesPanel={
              <BranchesPanel
                branches={branches}
                onSwitch={(name) => quietly(branchActions.handleSwitchBranch(name))}
                onCreate={(name, start) => quietly(branchActions.handleCreateBranch(name, start))}
                busy={ops.busy !== null}
                mergeBusy={ops.busy !== null}
                rebaseBusy={ops.busy !== null}
                onPickMergeTarget={(target) => quietly(flow.handlePickMergeTarget(target))}
                onPickRebaseTarget={(target) => quietly(flow.handlePickRebaseTarget(target))}
                touring={touring}
                paused={paused.pausedOp}
              />
            }
            graph={
              <CommitGraphView
                graph={showsSample ? TourSampleGraph : repository.graph}
                pulseHash={ops.pulseHash}
                hasMore={showsSample ? false : repository.graph.hasMore}
                loadingMore={repository.loadingMore}
                loading={!showsSample && !repository.graphLoaded}
                onLoadMore={repository.loadMoreCommits}
                // The tour's sample history offers no commit menu.
                onCommitAction={
                  showsSample
                    ? undefined
                    : (kind, context) => quietly(commitActions.handlePickCommitAction(kind, context))
                }
              />
            }
          />
        }
        explanationPanel={
          startup.learningMode ? (
            <ActionDetailsPanel
              details={ops.lastAction}
              running={ops.busy}
              runningLabel={
                ops.busy === "rebase" && flow.rebaseProgress
                  ? rebaseProgressText(flow.rebaseProgress.current, flow.rebaseProgress.total)
                  : null
              }
            />
          ) : undefined
        }
        console={<GitConsole repoPath={repo.path} onRan={() => repository.refreshRepo(repo.path).catch(() => {})} />}
      />
      {/* With the learning mode off a long operation still shows that it runs. */}
      {!startup.learningMode && <RunningNotice />}
      {/* With the learning mode off a failure still shows its result sentence. */}
      <AnimatePresence>
        {notice.failed && !startup.learningMode && (
          <OperationNotice key="notice" details={notice.failed} onDismiss={notice.dismiss} />
        )}
      </AnimatePresence>
      <AreaBoundary area="dialog" fallbackStyle={dialogFaultStyle}>
      <AnimatePresence>
        {/* dialogs, in this order: revert, undo, merge, rebase warning, rebase plan, reset, stash, drop stash,
            force push, conflict, tour offer */}
        {commitActions.revertTarget && (
          <RevertConfirmDialog
            key="revert"
            context={commitActions.revertTarget}
            merges={commitActions.revertMerges}
            busy={ops.busy === "revert"}
            preview={previewFrame}
            onConfirm={() => quietly(commitActions.confirmRevert())}
            onCancel={() => {
              commitActions.setRevertTarget(null);
              opContext.setPreviewFiles(null);
            }}
          />
        )}
        {undo.undoConfirming && (
          <UndoConfirmDialog
            key="undo"
            entry={undo.undoConfirming}
            busy={ops.busy === "undo"}
            onConfirm={() => {
              const id = undo.undoConfirming?.id;
              undo.setUndoConfirmingId(null);
              if (id) quietly(undo.handleUndo(id));
            }}
            onCancel={() => undo.setUndoConfirmingId(null)}
          />
        )}
        {flow.mergeConfirm && (
          <MergeConfirmDialog
            key="merge"
            confirm={flow.mergeConfirm}
            busy={ops.busy === "merge"}
            preview={previewFrame}
            onConfirm={() => quietly(flow.confirmMerge())}
            onCancel={() => {
              flow.setMergeConfirm(null);
              opContext.setPreviewFiles(null);
            }}
          />
        )}
        {flow.rebaseFlow?.step === "warning" && (
          <RebaseWarningDialog
            key="rebase-warning"
            flow={flow.rebaseFlow}
            onConfirm={flow.confirmRebaseWarning}
            onCancel={() => {
              flow.setRebaseFlow(null);
              opContext.setPreviewFiles(null);
            }}
          />
        )}
        {flow.rebaseFlow?.step === "plan" && (
          <RebasePlanDialog
            key="rebase-plan"
            flow={flow.rebaseFlow}
            busy={ops.busy === "rebase"}
            preview={previewFrame}
            onConfirm={() => quietly(flow.confirmRebasePlan())}
            onCancel={() => {
              flow.setRebaseFlow(null);
              opContext.setPreviewFiles(null);
            }}
          />
        )}
        {commitActions.resetFlow && (
          <ResetDialog
            key="reset"
            context={commitActions.resetFlow.context}
            hasUncommittedChanges={commitActions.resetFlow.preflight.hasUncommittedChanges}
            stagedAfterSoft={commitActions.resetFlow.preflight.stagedAfterSoft}
            changedAfterMixed={commitActions.resetFlow.preflight.changedAfterMixed}
            notice={commitActions.resetFlow.notice}
            step={commitActions.resetFlow.step}
            mode={commitActions.resetFlow.mode}
            previewFiles={preview.previewFiles}
            previewFilesLoading={preview.previewFilesLoading}
            onModeChange={commitActions.setResetMode}
            onConfirmWarning={commitActions.confirmResetWarning}
            onConfirmPicker={() => quietly(commitActions.confirmResetPicker())}
            onConfirmDiscard={() => quietly(commitActions.confirmResetDiscard())}
            onCancel={() => {
              commitActions.setResetFlow(null);
              opContext.setPreviewFiles(null);
            }}
            busy={ops.busy === "reset"}
          />
        )}
        {ops.stashDialogOpen && (
          <StashDialog
            key="stash"
            files={statusFiles}
            busy={ops.busy === "stash"}
            onCancel={() => ops.setStashDialogOpen(false)}
            onConfirm={(label, paths, includeUntracked) =>
              quietly(remoteOps.confirmStash(label, paths, includeUntracked))
            }
          />
        )}
        {stashActions.dropStashTarget && (
          <ConfirmDialog
            key="drop-stash"
            title="drop this stash?"
            message={dropStashMessage(stashActions.dropStashTarget.message)}
            confirmLabel="drop stash"
            onConfirm={() => quietly(stashActions.confirmDropStash())}
            onCancel={() => stashActions.setDropStashTarget(null)}
            busy={ops.busy === "dropStash"}
          />
        )}
        {ops.forcePushOffer && (
          <ConfirmDialog
            key="force-push"
            title="force push instead?"
            message={<ForcePushMessage offer={ops.forcePushOffer} />}
            confirmLabel="force push"
            onConfirm={() =>
              quietly(remoteOps.confirmForcePush(commitOfRef(repository.graph.commits, ops.forcePushOffer?.remote ?? "")))
            }
            onCancel={() => ops.setForcePushOffer(null)}
            busy={ops.busy === "forcePush"}
          />
        )}
        {paused.pausedOp && (
          <ConflictResolutionPanel
            key="conflict"
            repoPath={repo.path}
            kind={paused.pausedOp.kind}
            target={paused.pausedOp.target}
            stoppedBy={paused.pausedOp.stoppedBy}
            found={paused.pausedOp.found}
            onContinue={paused.handleContinuePausedOp}
            onAbort={paused.handleAbortPausedOp}
            busy={ops.busy === "conflictContinue" || ops.busy === "conflictAbort"}
          />
        )}
        {tourOfferOpen && (
          <WelcomeTourOffer
            key="tour-offer"
            onStart={() => {
              setTourOfferOpen(false);
              goToTourStep(0);
            }}
            onSkip={() => setTourOfferOpen(false)}
          />
        )}
      </AnimatePresence>
      </AreaBoundary>
      {tourStep !== null && (
        <TourOverlay
          stepIndex={tourStep}
          onNext={() => goToTourStep(tourStep + 1)}
          onBack={() => goToTourStep(tourStep - 1)}
          onSkip={() => setTourStep(null)}
          onFinish={() => setTourStep(null)}
        />
      )}
      {updateDialog}
    </RunningSinceContext.Provider>
  );
}

// A dialog that fails to draw leaves its message over the window's foot.
const dialogFaultStyle = {
  position: "fixed",
  left: 20,
  bottom: 20,
  zIndex: 100,
  borderRadius: 10,
  border: "1px solid var(--border)",
  background: "var(--surface-1)",
} as const;

// A rejected operation shows nothing: its busy key is already cleared and the
// last explanation stands.
function quietly(operation: Promise<unknown>) {
  operation.catch(() => {});
}

// The tab area's content; each tab's panel is placed here as it lands.
interface TabContentProps {
  activeTab: MainTabKey;
  graph: ReactNode;
  hunkEditor: ReactNode;
  branchesPanel: ReactNode;
  staging: ReactNode;
  stash: ReactNode;
  repoPath: string;
  gitIdentity: GitIdentity | null;
  onIdentitySaved: () => void;
}

function TabContent({
  activeTab,
  graph,
  hunkEditor,
  branchesPanel,
  staging,
  stash,
  repoPath,
  gitIdentity,
  onIdentitySaved,
}: TabContentProps) {
  switch (activeTab) {
    case "commit":
      if (hunkEditor) return hunkEditor;
      // the hunk editor while a file is open; otherwise the identity form
      // (while the identity lacks a name or e-mail) above the staging panel
      return (
        <div data-tour="staging">
          {gitIdentity && (!gitIdentity.name || !gitIdentity.email) && (
            <div style={{ padding: "20px 20px 0" }}>
              <GitIdentityForm repoPath={repoPath} onSaved={onIdentitySaved} />
            </div>
          )}
          {staging}
        </div>
      );
    case "branches":
      return branchesPanel;
    case "stash":
      return stash;
    default:
      // While touring an empty repository the tour's sample history takes the
      // graph's place, without the commit menu.
      return (
        <div data-tour="graph" style={{ padding: 20 }}>
          {graph}
        </div>
      );
  }
}
