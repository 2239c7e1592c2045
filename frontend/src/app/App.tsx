import { AnimatePresence } from "framer-motion";
import { useEffect, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { loadLearningMode, saveLearningMode } from "../bridge/learningMode";
import { pickRepositoryFolder } from "../bridge/shellPlugins";
import type { BranchInfo, CommitGraphData, FileStatus, GitIdentity, RepoInfo, StashInfo } from "../bridge/types";
import type { MainTabKey } from "../frame/mainTabs";
import { TabBar } from "../frame/TabBar";
import { emptyGraph, graphPageSize, retiredStorageKeys } from "./constants";
import { Header } from "./Header";
import { MainScreen } from "./MainScreen";
import { GitMissingScreen, OpenRepoScreen } from "./screenPlaceholders";
import { tourStepTarget, type TourStepTab } from "./tourNavigation";
import { useOpenScreenState } from "./useOpenScreenState";
import { useOperationState } from "./useOperationState";

// The guided tour's steps; replaced by the tour's own list when it lands.
const tourSteps: readonly TourStepTab[] = [];

const notARepositoryText = "that folder isn't a git repository.";

export default function App() {
  const [repo, setRepo] = useState<RepoInfo | null>(null);
  const [graph, setGraph] = useState<CommitGraphData>(emptyGraph);
  const [graphLimit, setGraphLimit] = useState(graphPageSize);
  const [loadingMore, setLoadingMore] = useState(false);
  const [statusFiles, setStatusFiles] = useState<FileStatus[]>([]);
  const [activeTab, setActiveTab] = useState<MainTabKey>("graph");
  const ops = useOperationState<unknown>(); // commitMessage, busy, pulseHash, lastAction, …
  const [learningMode, setLearningMode] = useState(loadLearningMode);
  const [branches, setBranches] = useState<BranchInfo[]>([]);
  const [stashes, setStashes] = useState<StashInfo[]>([]);
  const [openFilePath, setOpenFilePath] = useState<string | null>(null);
  const [gitAvailable, setGitAvailable] = useState<boolean | null>(null);
  const [gitIdentity, setGitIdentity] = useState<GitIdentity | null>(null);
  const [tourOfferOpen, setTourOfferOpen] = useState(false);
  const [tourStep, setTourStep] = useState<number | null>(null);
  const open = useOpenScreenState();

  const touring = tourStep !== null;
  const currentBranchInfo = branches.find((b) => b.isCurrent) ?? null;

  // Which repository answers belong to. Bumped whenever the current
  // repository changes, so an answer for one that was left (or left and
  // re-entered) is dropped instead of written into the new one's lists.
  const repoEpoch = useRef(0);
  const repoPathRef = useRef<string | null>(null);
  const loadingMoreRef = useRef(false);
  // The latest opening, initialising or cloning; leaving the repository also
  // ends it, so an abandoned attempt neither keeps the open screen disabled
  // nor reports its late failure there.
  const openAttempt = useRef(0);
  function beginAttempt() {
    const id = ++openAttempt.current;
    return () => openAttempt.current === id;
  }

  function makeCurrent(info: RepoInfo | null) {
    repoEpoch.current += 1;
    repoPathRef.current = info?.path ?? null;
    setRepo(info);
  }
  const stillCurrent = (epoch: number, path: string) => repoEpoch.current === epoch && repoPathRef.current === path;

  // --- start-up -----------------------------------------------------------

  function checkGit() {
    setGitAvailable(null);
    ipcApi.checkGitAvailable().then(
      (answer) => setGitAvailable(answer.available === true),
      () => setGitAvailable(false),
    );
  }

  useEffect(() => {
    // updater: start the silent update check here (useUpdater's checkSilently).
    checkGit();
    for (const key of retiredStorageKeys) window.localStorage.removeItem(key);
  }, []);

  useEffect(() => {
    saveLearningMode(learningMode);
  }, [learningMode]);

  // Leaving the commit tab closes the hunk editor.
  useEffect(() => {
    if (activeTab !== "commit") setOpenFilePath(null);
  }, [activeTab]);

  // --- loading the repository ---------------------------------------------

  async function refreshRepo(path: string, limit: number = graphLimit): Promise<CommitGraphData> {
    const epoch = repoEpoch.current;
    const [loadedGraph, files, branchList, stashList] = await Promise.all([
      ipcApi.commitGraph(path, limit),
      ipcApi.status(path),
      ipcApi.listBranches(path),
      ipcApi.listStashes(path),
    ]);
    if (!stillCurrent(epoch, path)) return loadedGraph;
    setGraph(loadedGraph);
    setStatusFiles(files);
    setBranches(branchList);
    setStashes(stashList);
    const current = branchList.find((b) => b.isCurrent);
    if (current) {
      setRepo((r) => (r && r.path === path && r.currentBranch !== current.name ? { ...r, currentBranch: current.name } : r));
    }
    return loadedGraph;
  }
  // The latest refreshRepo, for the change polling armed in an earlier render.
  const refreshRef = useRef(refreshRepo);
  refreshRef.current = refreshRepo;

  async function loadMoreCommits() {
    if (!repo || loadingMoreRef.current || !graph.hasMore) return;
    const path = repo.path;
    const epoch = repoEpoch.current;
    const limit = graphLimit + graphPageSize;
    loadingMoreRef.current = true;
    setLoadingMore(true);
    try {
      const more = await ipcApi.commitGraph(path, limit);
      if (stillCurrent(epoch, path)) {
        setGraph(more);
        setGraphLimit(limit);
      }
    } finally {
      loadingMoreRef.current = false;
      setLoadingMore(false);
    }
  }

  function loadIdentity(path: string) {
    const epoch = repoEpoch.current;
    ipcApi.checkGitIdentity(path).then(
      (identity) => stillCurrent(epoch, path) && setGitIdentity(identity),
      () => stillCurrent(epoch, path) && setGitIdentity(null),
    );
  }

  async function enterRepo(info: RepoInfo) {
    makeCurrent(info);
    setGraphLimit(graphPageSize);
    setActiveTab("graph");
    setOpenFilePath(null);
    // merge/rebase flow, rebase progress, paused operation, reset flow and
    // preview files are cleared here once their hooks land.
    const epoch = repoEpoch.current;
    try {
      await refreshRepo(info.path, graphPageSize);
    } catch (e) {
      // Nothing of this repository could be read: go back to the open screen,
      // which shows the reason, rather than a main screen with stale lists.
      if (!stillCurrent(epoch, info.path)) return;
      makeCurrent(null);
      throw e;
    }
    if (!stillCurrent(epoch, info.path)) return;
    loadIdentity(info.path);
    try {
      if (!(await ipcApi.checkTourOffered())) {
        await ipcApi.markTourOffered();
        if (stillCurrent(epoch, info.path)) setTourOfferOpen(true);
      }
    } catch {
      // The tour is simply not offered; the repository itself is fine.
    }
  }

  // --- the open screen ----------------------------------------------------

  async function openRepoAt(path: string) {
    const latest = beginAttempt();
    open.setOpenError(null);
    open.setNotGitFolderPath(null);
    open.setOpening(true);
    try {
      const info = await ipcApi.openRepo(path);
      if (latest()) await enterRepo(info);
    } catch (e) {
      if (!latest()) return;
      const text = String(e);
      if (text === notARepositoryText) open.setNotGitFolderPath(path);
      else open.setOpenError(text);
    } finally {
      if (latest()) open.setOpening(false);
    }
  }

  async function browseForRepo() {
    const folder = await pickRepositoryFolder();
    if (folder !== null) await openRepoAt(folder);
  }

  async function initRepoHere() {
    const path = open.notGitFolderPath;
    if (!path) return;
    const latest = beginAttempt();
    open.setOpening(true);
    open.setOpenError(null);
    try {
      const remote = open.initRemoteUrl.trim();
      const info = await ipcApi.initRepo(path, remote === "" ? null : remote);
      if (!latest()) return;
      open.setNotGitFolderPath(null);
      open.setInitRemoteUrl("");
      await enterRepo(info);
    } catch (e) {
      if (latest()) open.setOpenError(String(e));
    } finally {
      if (latest()) open.setOpening(false);
    }
  }

  async function cloneFromUrl() {
    const url = open.cloneUrl.trim();
    if (url === "") return;
    const destination = await pickRepositoryFolder();
    if (destination === null) return;
    const latest = beginAttempt();
    open.setOpenError(null);
    open.setCloning(true);
    try {
      const info = await ipcApi.cloneRepo(url, destination);
      if (!latest()) return;
      open.setShowCloneInput(false);
      open.setCloneUrl("");
      await enterRepo(info);
    } catch (e) {
      if (latest()) open.setOpenError(String(e));
    } finally {
      if (latest()) open.setCloning(false);
    }
  }

  // Called by the identity form once it has saved.
  function reloadIdentity() {
    if (repo) loadIdentity(repo.path);
  }

  function goToTourStep(index: number) {
    const target = tourStepTarget(index, tourSteps);
    if (!target) return;
    if (target.tab) setActiveTab(target.tab);
    setTourStep(target.step);
  }

  function leaveRepo() {
    beginAttempt();
    open.setOpening(false);
    open.setCloning(false);
    makeCurrent(null);
  }

  // Wired by the features that land on this frame; listed so each can be
  // dropped in with a few lines.
  const forLaterPanels = {
    loadMoreCommits,
    loadingMore,
    reloadIdentity,
    goToTourStep,
    touring,
    gitIdentity,
    stashes,
    openFilePath,
    setOpenFilePath,
    setStatusFiles,
    tourOfferOpen,
    setTourOfferOpen,
    setTourStep,
    refreshRef,
    ops,
  };
  void forLaterPanels;

  // --- screens ------------------------------------------------------------

  if (gitAvailable === null) return null;

  if (gitAvailable === false) return <GitMissingScreen onRetry={checkGit} />;

  if (!repo) {
    return (
      <>
        <OpenRepoScreen
          opening={open.opening}
          openError={open.openError}
          showManualInput={open.showManualInput}
          pathInput={open.pathInput}
          onBrowse={browseForRepo}
          onToggleManualInput={() => open.setShowManualInput((v) => !v)}
          onPathInputChange={open.setPathInput}
          onManualOpen={() => openRepoAt(open.pathInput.trim())}
          notGitFolderPath={open.notGitFolderPath}
          initRemoteUrl={open.initRemoteUrl}
          onInitRemoteUrlChange={open.setInitRemoteUrl}
          onInit={initRepoHere}
          onCancelInit={() => {
            open.setNotGitFolderPath(null);
            open.setInitRemoteUrl("");
          }}
          showCloneInput={open.showCloneInput}
          onToggleCloneInput={() => open.setShowCloneInput((v) => !v)}
          cloneUrl={open.cloneUrl}
          onCloneUrlChange={open.setCloneUrl}
          onClone={cloneFromUrl}
          cloning={open.cloning}
        />
        {/* updater: <UpdateDialog …/> */}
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
            learningMode={learningMode}
            onLearningModeChange={setLearningMode}
            onSwitchRepo={leaveRepo}
            // versionBadge: <VersionBadge …/>  undoArea: the undo controls  tourButton: "?" → goToTourStep(0)
          />
        }
        // sidebar: <CommandSidebar …/>
        tabBar={<TabBar active={activeTab} onChange={setActiveTab} />}
        tabContent={<TabContent activeTab={activeTab} />}
        // explanationPanel (learning mode only): <ActionDetailsPanel details={ops.lastAction} running={ops.busy} …/>
        // console: <GitConsole repoPath={repo.path} onRan={() => void refreshRepo(repo.path)} />
      />
      <AnimatePresence>{/* dialogs, in order: revert, undo, merge, rebase warning, rebase plan, reset, stash, drop stash, force push, conflict, tour offer */}</AnimatePresence>
      {/* tour overlay while touring, then the update dialog */}
    </>
  );
}

// The tab area's content. Each tab's panel is placed here as it lands.
function TabContent({ activeTab }: { activeTab: MainTabKey }) {
  switch (activeTab) {
    case "commit":
      // the hunk editor while a file is open; else the identity form (when the
      // identity is incomplete) above the staging panel
      return <div data-tour="staging" />;
    case "branches":
      return null; // BranchesPanel
    case "stash":
      return null; // StashPanel
    default:
      // CommitGraphView (or the tour's sample history while touring an empty repository)
      return <div data-tour="graph" style={{ padding: 20 }} />;
  }
}
