import { AnimatePresence } from "framer-motion";
import { type ReactNode, useEffect, useState } from "react";
import { ActionDetailsPanel } from "../explain";
import type { MainTabKey } from "../frame/mainTabs";
import { TabBar } from "../frame/TabBar";
import { UpdateDialog } from "../frame/update/UpdateDialog";
import { useUpdater } from "../frame/update/useUpdater";
import { VersionBadge } from "../frame/update/VersionBadge";
import { GitIdentityForm } from "../repo/GitIdentityForm";
import { GitMissingScreen } from "../repo/GitMissingScreen";
import { OpenRepoScreen } from "../repo/OpenRepoScreen";
import type { GitIdentity } from "../bridge/types";
import { CommitGraphView } from "../graph";
import { StagingPanel } from "../staging/StagingPanel";
import { Header } from "./Header";
import { MainScreen } from "./MainScreen";
import { OperationNotice } from "./OperationNotice";
import { tourStepTarget, type TourStepTab } from "./tourNavigation";
import { useOpenScreen } from "./useOpenScreen";
import type { OperationHookContext } from "./operations";
import { useChangePolling } from "./useChangePolling";
import { useOperationNotice } from "./useOperationNotice";
import { useOperations } from "./useOperations";
import { useRepository } from "./useRepository";
import { useStagingActions } from "./useStagingActions";
import { useStartup } from "./useStartup";

// The guided tour's steps; replaced by the tour's own list when it lands.
const tourSteps: readonly TourStepTab[] = [];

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
  const repository = useRepository({
    onEnter: () => {
      setActiveTab("graph");
      setOpenFilePath(null);
      // merge confirmation, rebase flow and progress, paused operation,
      // reset flow and preview files are cleared here as their hooks land
    },
    onTourOffer: () => setTourOfferOpen(true),
  });
  const open = useOpenScreen(repository.enterRepo);

  // The services every operation hook receives. The hooks are called in this
  // order: usePreviewFiles, useUndoHistory, useBranchActions,
  // usePausedOperation, useStashActions, useMergeRebaseFlow, useCommitActions;
  // then the change polling.
  const opContext: OperationHookContext = {
    repo: repository.repo,
    setBusy: ops.setBusy,
    applyResult: ops.applyResult,
    refresh: repository.refreshRepo,
    pulseHead: ops.pulseHead,
    recordUndo: () => {}, // useUndoHistory's recorder
    setLastAction: ops.setLastAction,
    setPausedOp: () => {}, // usePausedOperation's setter
    loadPreviewFiles: () => {}, // usePreviewFiles' loader
    setPreviewFiles: () => {}, // usePreviewFiles' setter
  };
  useChangePolling({ repo: repository.repo, busyRef: ops.busyRef, refreshRef: repository.refreshRef });
  const staging = useStagingActions({
    ctx: opContext,
    commitMessage: ops.commitMessage,
    setCommitMessage: ops.setCommitMessage,
    setActiveTab,
    reloadStatus: repository.reloadStatus,
  });
  const notice = useOperationNotice(ops.lastAction, ops.busy);

  const { repo, branches, statusFiles } = repository;
  const touring = tourStep !== null;
  const currentBranchInfo = branches.find((b) => b.isCurrent) ?? null;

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
  const forLaterPanels = { opContext, touring, goToTourStep, openFilePath, tourOfferOpen, setTourOfferOpen };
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
    <>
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
            // undoArea: the undo controls; tourButton: "?" → goToTourStep(0)
          />
        }
        // sidebar: <CommandSidebar …/>
        tabBar={<TabBar active={activeTab} onChange={setActiveTab} />}
        tabContent={
          <TabContent
            activeTab={activeTab}
            repoPath={repo.path}
            gitIdentity={repository.gitIdentity}
            onIdentitySaved={repository.reloadIdentity}
            staging={
              <StagingPanel
                files={statusFiles}
                // A rejected command shows nothing; the views keep what they had.
                onToggle={(file) => void staging.toggleStaged(file).catch(() => undefined)}
                onOpenFile={(file) => setOpenFilePath(file.path)}
                message={ops.commitMessage}
                onMessageChange={ops.setCommitMessage}
                onCommit={() => void staging.commitStaged().catch(() => undefined)}
                busy={ops.busy === "commit"}
                onDiscard={staging.discardFile}
              />
            }
            graph={
              <CommitGraphView
                graph={repository.graph}
                pulseHash={ops.pulseHash}
                hasMore={repository.graph.hasMore}
                loadingMore={repository.loadingMore}
                loading={!repository.graphLoaded}
                onLoadMore={repository.loadMoreCommits}
                // onCommitAction: handlePickCommitAction of useCommitActions, once the reset and revert flows land
              />
            }
          />
        }
        explanationPanel={
          startup.learningMode ? (
            // runningLabel: rebaseProgressText of the rebase progress while the busy key is "rebase",
            // once the merge and rebase flow lands
            <ActionDetailsPanel details={ops.lastAction} running={ops.busy} runningLabel={null} />
          ) : undefined
        }
        // console: <GitConsole repoPath={repo.path} onRan={() => void repository.refreshRepo(repo.path)} />
      />
      {/* With the learning mode off a failure still shows its result sentence. */}
      <AnimatePresence>
        {notice.failed && !startup.learningMode && (
          <OperationNotice key="notice" details={notice.failed} onDismiss={notice.dismiss} />
        )}
      </AnimatePresence>
      <AnimatePresence>
        {/* dialogs, in this order: revert, undo, merge, rebase warning, rebase plan, reset, stash, drop stash,
            force push, conflict, tour offer (tourOfferOpen) */}
      </AnimatePresence>
      {/* tour overlay while touring, then the update dialog */}
      {updateDialog}
    </>
  );
}

// The tab area's content; each tab's panel is placed here as it lands.
interface TabContentProps {
  activeTab: MainTabKey;
  graph: ReactNode;
  staging: ReactNode;
  repoPath: string;
  gitIdentity: GitIdentity | null;
  onIdentitySaved: () => void;
}

function TabContent({ activeTab, graph, staging, repoPath, gitIdentity, onIdentitySaved }: TabContentProps) {
  switch (activeTab) {
    case "commit":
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
      return null; // BranchesPanel
    case "stash":
      return null; // StashPanel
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
